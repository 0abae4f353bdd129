// The drawing as a user gets it on an X server: the real window, presses that
// come through the X server (XTest), every element painted, repainted, paced
// and followed by a pass of the event loop. Each round of the program is set
// beside a round of its true floor, a plain xcb client without Qt that
// paints the same elements and puts each one's box into its window
// (bench_floor_x11): the medians of each, as ratios. Also a full repaint of
// a window of 3840 x 2160, exposed after being covered. Prints the ratios at
// the end.
//   bench_paper [GOOGLE BENCHMARK OPTIONS] [--figures FILE]
//     (on an X server: DISPLAY, a screen of at least 3840 x 2160)

#include "Element.h"
#include "FloorPaint.h"
#include "Growth.h"
#include "Main.h"
#include "Measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>
#undef Expose // Xlib's event number, not Qt's event type

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

Display* Dpy = nullptr; // the benchmark's own connection, for XTest and covering
std::map<std::string, double> NsPerElement;
std::map<std::string, double> Milliseconds;

// Waits, handling events, until the condition holds (at most 10 minutes).
template <class TCondition> bool WaitFor(TCondition Condition) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A press and release of the left button at a point of the paper, through
// the X server, as a user's.
void Click(TPoint At) {
    const QPoint Global =
        frmMain->imgPaper->mapToGlobal(QPoint(At.X, At.Y) / frmMain->imgPaper->devicePixelRatioF());
    XTestFakeMotionEvent(Dpy, -1, Global.x(), Global.y(), CurrentTime);
    XTestFakeButtonEvent(Dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(Dpy, 1, False, CurrentTime);
    XFlush(Dpy);
}

// The box of the last element whose painting changes a pixel of the paper:
// once the X server shows it as the paper has it at the end, it shows the
// whole tree (each repaint sends everything changed before it).
QRect LastChangingBox(TPoint A, TPoint B) {
    QImage Paper(800, 600, QImage::Format_RGB32);
    Paper.fill(Qt::white);
    TCanvas Canvas(Paper, {});
    const TFloorImage Bounds(800, 600);
    QRect Last;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        const TRect Box = Bounds.Box(A, B, C, D, E);
        const QRect Rect(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
        const QImage Before = Rect.isEmpty() ? QImage() : Paper.copy(Rect);
        PaintElement(Canvas, A, B, C, D, E);
        if (!Rect.isEmpty() && Paper.copy(Rect) != Before)
            Last = Rect;
    });
    return Last;
}

// Whether the X server shows Box of the paper as the paper's bitmap has it.
bool ServerShows(const QRect& Box) {
    const QPoint At = frmMain->imgPaper->mapTo(frmMain, Box.topLeft());
    XImage* Shown = XGetImage(Dpy, frmMain->winId(), At.x(), At.y(), Box.width(), Box.height(),
                              AllPlanes, ZPixmap);
    if (!Shown)
        return false;
    const QImage& Paper = *frmMain->imgPaper->Bitmap();
    // Where the field and its caption lie over the paper, the server shows
    // them.
    QRegion Covered;
    for (const QWidget* Control : frmMain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Control != frmMain->imgPaper && Control->isVisible())
            Covered += Control->geometry();
    bool Same = true;
    for (int Y = 0; Same && Y < Box.height(); ++Y)
        for (int X = 0; Same && X < Box.width(); ++X)
            Same =
                Covered.contains(frmMain->imgPaper->mapTo(frmMain, Box.topLeft() + QPoint(X, Y))) ||
                (XGetPixel(Shown, X, Y) & 0xFFFFFF) ==
                    (Paper.pixel(Box.left() + X, Box.top() + Y) & 0xFFFFFF);
    XDestroyImage(Shown);
    return Same;
}

// The tree on A-B grown in the program's window from two real clicks at
// pause 0, each round beside a round of the plain client: from the second
// click to the end of the drawing (the loop), and, where asked, on to the X
// server showing the last change (to the screen).
void BM_AgainstFloor(benchmark::State& State, const std::string& Name, TPoint A, TPoint B,
                     bool ToScreen) {
    frmMain->lbledtSpeed->setText(QStringLiteral("0"));
    const std::int64_t Elements = CountElements(A, B);
    const QRect Last = ToScreen ? LastChangingBox(A, B) : QRect();
    const QPoint FloorAt = frmMain->geometry().topRight() + QPoint(100, 0);
    const QStringList FloorPlace{QString::number(FloorAt.x()), QString::number(FloorAt.y())};
    TSeries Screen, FloorLoop, FloorScreen;
    const TSeries Loop = Measure(State, Elements, [&]() -> std::optional<double> {
        ClickCount = 0;
        Click(A);
        if (!WaitFor([] { return ClickCount == 1; }))
            return std::nullopt;
        QElapsedTimer Clock;
        Clock.start();
        Click(B);
        if (!WaitFor([] { return ClickCount == 0 && ActiveDrawings == 0; }))
            return std::nullopt;
        const double Looped = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
        while (!Last.isEmpty() && !ServerShows(Last))
            QCoreApplication::processEvents();
        Screen.Add(static_cast<double>(Clock.nsecsElapsed()) / 1e9);
        State.PauseTiming();
        const std::optional<TFloorRound> Round = RunFloor(QStringLiteral("x11"), A, B, FloorPlace);
        State.ResumeTiming();
        if (!Round)
            return std::nullopt;
        FloorLoop.Add(Round->LoopNs);
        FloorScreen.Add(Round->ScreenNs);
        return Looped;
    });
    if (Loop.Empty() || FloorLoop.Empty())
        return;
    const double N = static_cast<double>(Elements);
    NsPerElement[Name + "_loop"] = Loop.Median() * 1e9 / N;
    if (ToScreen)
        NsPerElement[Name + "_screen"] = Screen.Median() * 1e9 / N;
    NsPerElement[Name + "_floor_loop"] = FloorLoop.Median();
    NsPerElement[Name + "_floor_screen"] = FloorScreen.Median();
    State.counters["us_per_element"] = NsPerElement[Name + "_loop"] / 1e3;
    State.counters["floor_us_per_element"] = NsPerElement[Name + "_floor_loop"] / 1e3;
}

// A window of 3840 x 2160 with a tree on its paper, covered by another window
// and uncovered again: the time until the whole window is painted anew and
// the X server has it.
void BM_LargeExpose(benchmark::State& State) {
    TForm Big;
    Big.setGeometry(0, 0, 3840, 2160);
    auto* Paper = new TImage(&Big);
    Paper->setAlign(TImage::alClient);
    Big.show();
    if (!QTest::qWaitForWindowExposed(&Big)) {
        State.SkipWithError("the big window did not show");
        return;
    }
    TCanvas* Canvas = Paper->Canvas();
    GrowTree({1800, 2000}, {2100, 2000}, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        PaintElement(*Canvas, A, B, C, D, E);
    });
    QCoreApplication::processEvents();
    // Qt answers an expose by sending its backing store, painted or not.
    int Exposes = 0;
    struct TCount : QObject {
        int& N;
        explicit TCount(int& Count) : N(Count) {}
        bool eventFilter(QObject*, QEvent* Event) override {
            N += Event->type() == QEvent::Expose ? 1 : 0;
            return false;
        }
    } Counter(Exposes);
    Big.windowHandle()->installEventFilter(&Counter);
    xcb_connection_t* Connection =
        qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();

    XSetWindowAttributes Attributes{};
    Attributes.override_redirect = True;
    Attributes.background_pixel = BlackPixel(Dpy, DefaultScreen(Dpy));
    const Window Cover =
        XCreateWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 3840, 2160, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &Attributes);
    double Fastest = 1e300;
    for (auto _ : State) {
        XMapRaised(Dpy, Cover);
        XSync(Dpy, False);
        QCoreApplication::processEvents();
        const int Before = Exposes;
        QElapsedTimer Clock;
        Clock.start();
        XUnmapWindow(Dpy, Cover);
        XSync(Dpy, False);
        WaitFor([&] { return Exposes > Before; });
        // A round trip on the program's own connection after the flush:
        // the server has taken the whole picture.
        free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
        const double Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
        State.SetIterationTime(Seconds);
        Fastest = std::min(Fastest, Seconds);
    }
    XDestroyWindow(Dpy, Cover);
    XSync(Dpy, False);
    Milliseconds["large_expose"] = Fastest * 1e3;
    State.counters["fastest_ms"] = Fastest * 1e3;

    // And the whole window painted anew, as after a change of its size.
    Fastest = 1e300;
    for (int I = 0; I < 20; ++I) {
        QElapsedTimer Clock;
        Clock.start();
        Big.repaint();
        free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
        Fastest = std::min(Fastest, static_cast<double>(Clock.nsecsElapsed()) / 1e9);
    }
    Milliseconds["large_repaint"] = Fastest * 1e3;
    State.counters["repaint_ms"] = Fastest * 1e3;
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    const char* Figures = TakeFiguresOption(argc, argv);
    Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "%s: no X server (DISPLAY)\n", argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    frmMain->move(100, 100);
    frmMain->show();
    if (!QTest::qWaitForWindowExposed(frmMain))
        return 1;

    auto Register = [](const char* Name, auto Function, int Iterations, auto... Args) {
        benchmark::RegisterBenchmark(Name, Function, Args...)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    Register("tree_on_paper/against_floor", BM_AgainstFloor, 15, "tree", TreeA, TreeB, true);
    Register("diagonal/against_floor", BM_AgainstFloor, 5, "diagonal", DiagonalA, DiagonalB, false);
    Register("large_expose/3840x2160", BM_LargeExpose, 20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The goal for each: at most 1.5 times the floor.
    auto Ratio = [](const char* What, const std::string& Program, const std::string& Floor) {
        if (NsPerElement.count(Program) && NsPerElement.count(Floor))
            std::printf("%-52s %8.2f  (%.2f / %.2f us)\n", What,
                        NsPerElement[Program] / NsPerElement[Floor], NsPerElement[Program] / 1e3,
                        NsPerElement[Floor] / 1e3);
    };
    std::printf("\nRatios on the X server, program / plain xcb client, medians per element"
                " (QT_XCB_NO_MITSHM %s):\n",
                qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") ? "set" : "not set");
    Ratio("tree (100,500)-(200,500), pause 0, to the screen", "tree_screen", "tree_floor_screen");
    Ratio("tree (100,500)-(200,500), pause 0, loop", "tree_loop", "tree_floor_loop");
    Ratio("diagonal (0,0)-(799,599), pause 0, loop", "diagonal_loop", "diagonal_floor_loop");
    if (Milliseconds.count("large_repaint"))
        std::printf("%-52s %8.2f\n", "whole window of 3840 x 2160 painted anew, ms",
                    Milliseconds["large_repaint"]);
    if (Milliseconds.count("large_expose"))
        std::printf("%-52s %8.2f\n", "full repaint of 3840 x 2160 after an expose, ms",
                    Milliseconds["large_expose"]);
    WriteFigures(Figures, NsPerElement);
    Application->Finalize();
    XCloseDisplay(Dpy);
    return 0;
}
