// The drawing as a user gets it on an X server: the real window, presses that
// come through the X server (XTest), every element painted, repainted, paced
// and followed by a pass of the event loop. Each figure is set against its
// floor, the leanest Qt code that does the same work per element:
//   - the floor replay paints the same elements into a bitmap of a plain
//     widget, repaints what each touched, yields and runs one pass of the
//     event loop, from a timer of the main loop;
//   - the system-call floor takes the yield and the event-loop pass alone,
//     with the growth, for trees whose elements mostly fall off the paper.
// Also a full repaint of a window of 3840 x 2160, exposed after being
// covered. Prints the ratios at the end.
//   bench_paper   (on an X server: DISPLAY, a screen of at least 3840 x 2160)

#include "Element.h"
#include "Growth.h"
#include "Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>
#undef Expose // Xlib's event number, not Qt's event type

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

Display* Dpy = nullptr; // the benchmark's own connection, for XTest and covering
std::map<std::string, double> NsPerElement;
std::map<std::string, double> Milliseconds;

std::int64_t CountElements(TPoint A, TPoint B) {
    std::int64_t Count = 0;
    GrowTree(A, B, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Count; });
    return Count;
}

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

// The tree on A-B grown in the program's window from two real clicks, at the
// given pause: from the second click to the end of the drawing.
void BM_Program(benchmark::State& State, std::string Name, TPoint A, TPoint B, std::string Pause) {
    frmMain->lbledtSpeed->setText(QString::fromStdString(Pause));
    const std::int64_t Elements = CountElements(A, B);
    double Fastest = 1e300;
    for (auto _ : State) {
        ClickCount = 0;
        Click(A);
        if (!WaitFor([] { return ClickCount == 1; })) {
            State.SkipWithError("the first click did not arrive");
            return;
        }
        QElapsedTimer Clock;
        Clock.start();
        Click(B);
        if (!WaitFor([] { return ClickCount == 0 && ActiveDrawings == 0; })) {
            State.SkipWithError("the drawing did not end");
            return;
        }
        const double Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
        State.SetIterationTime(Seconds);
        Fastest = std::min(Fastest, Seconds);
    }
    NsPerElement[Name] = Fastest * 1e9 / static_cast<double>(Elements);
    State.counters["us_per_element"] = NsPerElement[Name] / 1e3;
}

// The leanest program that shows the same elements: a widget with a bitmap,
// a painter kept open on it, a repaint of each element's box.
class TFloorPaper : public QWidget {
public:
    TFloorPaper() : Bitmap(800, 600, QImage::Format_RGB32) {
        resize(800, 600);
        setAttribute(Qt::WA_OpaquePaintEvent);
        Bitmap.fill(Qt::white);
    }
    QImage Bitmap;
    std::function<void()> OnPress;

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (OnPress)
            OnPress();
    }
    void paintEvent(QPaintEvent* Event) override {
        QPainter Painter(this);
        Painter.drawImage(Event->rect(), Bitmap, Event->rect());
    }
};

void BM_Floor(benchmark::State& State, std::string Name, TPoint A, TPoint B, bool InPress) {
    TFloorPaper Floor;
    Floor.move(frmMain->pos());
    Floor.show();
    if (!QTest::qWaitForWindowExposed(&Floor)) {
        State.SkipWithError("the floor's window did not show");
        return;
    }
    const std::int64_t Elements = CountElements(A, B);
    const QBrush Yellow(Qt::yellow);
    const QBrush Black(Qt::black);
    const QRect Paper = Floor.Bitmap.rect();
    double Fastest = 1e300;
    for (auto _ : State) {
        Floor.Bitmap.fill(Qt::white);
        Floor.update();
        QCoreApplication::processEvents();
        QElapsedTimer Clock;
        bool Done = false;
        // From the main loop, or from a press on the floor's window.
        auto Body = [&] {
            Clock.start();
            QPainter Painter(&Floor.Bitmap);
            Painter.setPen(Qt::black);
            GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
                const QRect Box = QRect(QPoint(std::min({A.X, B.X, C.X, D.X, E.X}),
                                               std::min({A.Y, B.Y, C.Y, D.Y, E.Y})),
                                        QPoint(std::max({A.X, B.X, C.X, D.X, E.X}),
                                               std::max({A.Y, B.Y, C.Y, D.Y, E.Y})))
                                      .adjusted(-1, -1, 1, 1);
                if (Box.intersects(Paper)) {
                    PaintElement(
                        [&](std::initializer_list<TPoint> Points, TColor Colour) {
                            QPoint Corners[4];
                            int Count = 0;
                            for (const TPoint& P : Points)
                                Corners[Count++] = {P.X, P.Y};
                            Painter.setBrush(Colour == clYellow ? Yellow : Black);
                            Painter.drawPolygon(Corners, Count);
                        },
                        A, B, C, D, E);
                    Floor.update(Box & Paper);
                }
                std::this_thread::yield();
                QCoreApplication::processEvents();
            });
            Done = true;
        };
        if (InPress) {
            Floor.OnPress = Body;
            const QPoint At = Floor.mapToGlobal(QPoint(790, 590));
            XTestFakeMotionEvent(Dpy, -1, At.x(), At.y(), CurrentTime);
            XTestFakeButtonEvent(Dpy, 1, True, CurrentTime);
            XTestFakeButtonEvent(Dpy, 1, False, CurrentTime);
            XFlush(Dpy);
        } else {
            QTimer::singleShot(0, Body);
        }
        WaitFor([&] { return Done; });
        const double Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
        State.SetIterationTime(Seconds);
        Fastest = std::min(Fastest, Seconds);
    }
    NsPerElement[Name] = Fastest * 1e9 / static_cast<double>(Elements);
    State.counters["us_per_element"] = NsPerElement[Name] / 1e3;
}

// The two system calls of every element (the yield of pause 0 and the poll
// of the event-loop pass) and the growth, with nothing painted.
void BM_SystemCallFloor(benchmark::State& State, std::string Name, TPoint A, TPoint B) {
    const std::int64_t Elements = CountElements(A, B);
    double Fastest = 1e300;
    for (auto _ : State) {
        QElapsedTimer Clock;
        Clock.start();
        GrowTree(A, B, [](TPoint, TPoint, TPoint, TPoint, TPoint) {
            std::this_thread::yield();
            QCoreApplication::processEvents();
        });
        const double Seconds = static_cast<double>(Clock.nsecsElapsed()) / 1e9;
        State.SetIterationTime(Seconds);
        Fastest = std::min(Fastest, Seconds);
    }
    NsPerElement[Name] = Fastest * 1e9 / static_cast<double>(Elements);
    State.counters["us_per_element"] = NsPerElement[Name] / 1e3;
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

    const TPoint TreeA{100, 500}, TreeB{200, 500};
    const TPoint DiagonalA{0, 0}, DiagonalB{799, 599};
    auto Register = [](const char* Name, auto Function, int Iterations, auto... Args) {
        benchmark::RegisterBenchmark(Name, Function, Args...)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    Register("tree_on_paper/program", BM_Program, 10, "tree", TreeA, TreeB, "0");
    Register("tree_on_paper/floor", BM_Floor, 10, "tree_floor", TreeA, TreeB, false);
    Register("tree_on_paper/floor_in_press", BM_Floor, 10, "tree_floor_in_press", TreeA, TreeB,
             true);
    Register("diagonal/program", BM_Program, 3, "diagonal", DiagonalA, DiagonalB, "0");
    Register("diagonal/system_calls", BM_SystemCallFloor, 3, "diagonal_floor", DiagonalA,
             DiagonalB);
    Register("pace/1ms", BM_Program, 1, "pace_1", TreeA, TreeB, "1");
    Register("pace/10ms", BM_Program, 1, "pace_10", TreeA, TreeB, "10");
    benchmark::RegisterBenchmark("large_expose/3840x2160", BM_LargeExpose)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto Ratio = [](const char* What, const char* Over, const char* Under) {
        if (NsPerElement.count(Over) && NsPerElement.count(Under))
            std::printf("%-52s %8.2f\n", What, NsPerElement[Over] / NsPerElement[Under]);
    };
    std::printf("\nRatios on the X server (QT_XCB_NO_MITSHM %s):\n",
                qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") ? "set" : "not set");
    Ratio("tree (100,500)-(200,500), pause 0: program / floor", "tree", "tree_floor");
    Ratio("diagonal, pause 0: program / system calls and growth", "diagonal", "diagonal_floor");
    for (const int Pause : {1, 10}) {
        const std::string Name = "pace_" + std::to_string(Pause);
        if (NsPerElement.count(Name))
            std::printf("%-52s %8.3f\n",
                        ("time per element / pause, at " + std::to_string(Pause) + " ms").c_str(),
                        NsPerElement[Name] / (Pause * 1e6));
    }
    if (NsPerElement.count("tree"))
        std::printf("%-52s %8.1f\n", "tree (100,500)-(200,500): us per element",
                    NsPerElement["tree"] / 1e3);
    if (Milliseconds.count("large_repaint"))
        std::printf("%-52s %8.2f\n", "whole window of 3840 x 2160 painted anew, ms",
                    Milliseconds["large_repaint"]);
    if (Milliseconds.count("large_expose"))
        std::printf("%-52s %8.2f\n", "full repaint of 3840 x 2160 after an expose, ms",
                    Milliseconds["large_expose"]);
    Application->Finalize();
    XCloseDisplay(Dpy);
    return 0;
}
