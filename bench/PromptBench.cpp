// How soon each element the user watches grow is on the screen: in the real
// window on an X server, the time from an element's painting to the server
// showing its pixels (Promptness.h), at a pause of 0, 1 and 10 ms, beside a
// plain xcb client without Qt that paints the same elements, waits the same
// pause and puts the changed boxes with at most one put per round trip
// (bench_floor_x11). The tree (100,500)-(200,500): whole at pause 0, its
// first 300 elements at 1 ms and its first 100 at 10 ms. Rounds of the
// program and the plain client take turns; the times of all rounds are
// pooled. Prints the median and the 90th percentile of each, and with
// --figures FILE writes them as "prompt_PAUSE_median US" and the like.
// On Wayland, with --watch and the X window of a compositor's output in the
// same X server (weston's X11 back end), the same from painting to the
// compositor's frame showing it, beside the plain wl_shm client
// (bench_floor_wayland), which commits what it gathered when a buffer is
// free and no frame is pending.
//   bench_prompt [--figures FILE]   (on an X server: DISPLAY)
//   bench_prompt --watch XID [--figures FILE]
//       (QT_QPA_PLATFORM=wayland, on a compositor inside the X server)
//
// The benchmark grows the tree itself, through the program's DrawElement,
// to know when each element is painted: the press handler does no more
// than that around it (the paper benchmark finds presses from the server
// cost nothing measurable).

#include "FloorPaint.h"
#include "Growth.h"
#include "Main.h"
#include "Promptness.h"
#include "Trees.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The compositor's output window, on Wayland; 0 on X11, where the program's
// own window is watched.
std::uint32_t Output = 0;

// The samples of the program's paper: its drawing repeated in an image of
// the paper's size, as its canvas paints.
std::vector<TScreenSample> ProgramSamples(int Elements) {
    QImage Paper(frmMain->imgPaper->Bitmap()->size(), QImage::Format_RGB32);
    Paper.fill(Qt::white);
    TCanvas Canvas(Paper, {});
    TOnceChanged Changes(Paper.width(), Paper.height());
    const TFloorImage Bounds(Paper.width(), Paper.height()); // for its boxes
    const auto Pixel = [&](int X, int Y) { return Paper.pixel(X, Y) & 0xFFFFFF; };
    int Index = 0;
    GrowTree(TreeA, TreeB, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        if (Index >= Elements)
            return;
        const TRect On = Bounds.Box(A, B, C, D, E);
        Changes.Before(On, Pixel);
        PaintElement(Canvas, A, B, C, D, E);
        Changes.After(Index++, On, Pixel);
    });
    // Where the field and its caption lie over the paper, the window shows
    // them.
    QRegion Covered;
    for (const QWidget* Control : frmMain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Control != frmMain->imgPaper && Control->isVisible())
            Covered += Control->geometry();
    // On Wayland the compositor places the window: the offset is found on
    // its output (Promptness.h's FindOffset).
    const QPoint Offset = Output ? QPoint(0, 0) : frmMain->imgPaper->mapTo(frmMain, QPoint(0, 0));
    return Changes.Samples(Elements, Offset.x(), Offset.y(),
                           [&](int X, int Y) { return Covered.contains(Offset + QPoint(X, Y)); });
}

// Lets the program's events through for a while: what it still has to
// repaint reaches the server.
void Settle(int Milliseconds) {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A round of the program: the first Elements elements at the pause Pause;
// adds the times to Us, and counts the samples never seen.
bool ProgramRound(const std::vector<TScreenSample>& Samples, int Pause, int Elements,
                  std::vector<double>& Us, int& Missed) {
    frmMain->lbledtSpeed->setText(QString::number(Pause));
    ClearPaper();
    Settle(50);
    TScreenWatcher Watcher(Output ? Output : static_cast<std::uint32_t>(frmMain->winId()), Samples);
    if (!Watcher.Start())
        return false;
    std::vector<TPromptClock::time_point> Painted(static_cast<std::size_t>(Elements));
    int Index = 0;
    GrowTree(TreeA, TreeB, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        if (Index >= Elements)
            return;
        Painted[std::size_t(Index++)] = TPromptClock::now();
        DrawElement(A, B, C, D, E);
    });
    QElapsedTimer Clock;
    Clock.start();
    while (!Watcher.AllSeen() && Clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const auto Seen = Watcher.Stop();
    const std::vector<double> Round = PromptnessUs(Watcher, Seen, Painted, Missed);
    Us.insert(Us.end(), Round.begin(), Round.end());
    return true;
}

// A round of the plain client, its window beside the program's.
bool FloorRound(int Pause, int Elements, std::vector<double>& Us, int& Missed) {
    const QPoint At = frmMain->geometry().topRight() + QPoint(100, 0);
    QProcess Floor;
    Floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList Base{QString::number(TreeA.X), QString::number(TreeA.Y),
                           QString::number(TreeB.X), QString::number(TreeB.Y), QStringLiteral("1")};
    const QStringList Prompt{QString::number(Pause), QString::number(Elements)};
    if (Output)
        Floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_floor_wayland"),
                    Base + Prompt + QStringList{QString::number(Output)});
    else
        Floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_floor_x11"),
                    Base + QStringList{QString::number(At.x()), QString::number(At.y())} + Prompt);
    if (!Floor.waitForFinished(120000) || Floor.exitStatus() != QProcess::NormalExit ||
        Floor.exitCode() != 0)
        return false;
    const QList<QByteArray> Words = Floor.readAllStandardOutput().simplified().split(' ');
    if (Words.size() < 2 || Words[0] != "prompt")
        return false;
    Missed += Words[1].toInt();
    for (qsizetype I = 2; I < Words.size(); ++I)
        Us.push_back(Words[I].toDouble());
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const char* FiguresPath = nullptr;
    for (int I = 1; I + 1 < argc; ++I)
        if (std::strcmp(argv[I], "--figures") == 0)
            FiguresPath = argv[I + 1];
        else if (std::strcmp(argv[I], "--watch") == 0) {
            Output = static_cast<std::uint32_t>(std::strtoul(argv[I + 1], nullptr, 0));
            if (Output == 0) {
                std::fprintf(stderr, "%s: --watch wants the output's X window\n", argv[0]);
                return 2;
            }
        }
    if (!Output)
        qputenv("QT_QPA_PLATFORM", "xcb");
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    frmMain->move(100, 100);
    frmMain->show();
    if (!QTest::qWaitForWindowExposed(frmMain))
        return 1;
    frmMain->imgPaper->Canvas(); // the paper's bitmap, at the control's size
    Settle(200);

    struct TCase {
        int Pause;
        int Elements;
        int Rounds;
    };
    const int All = static_cast<int>(CountElements(TreeA, TreeB));
    std::map<std::string, double> Figures;
    std::printf("From painting to the %s, us per element (median, 90th"
                " percentile),\nprogram and plain %s client, tree (100,500)-(200,500):\n",
                Output ? "compositor's output showing it" : "X server showing it",
                Output ? "wl_shm" : "xcb");
    std::printf("%-28s %9s %9s %9s %9s %9s\n", "", "program", "p90", "floor", "p90", "difference");
    for (const TCase Case : {TCase{0, All, 7}, TCase{1, 300, 5}, TCase{10, 100, 3}}) {
        std::vector<TScreenSample> Samples = ProgramSamples(Case.Elements);
        if (Output) {
            // The prefix drawn whole, for its place on the output.
            frmMain->lbledtSpeed->setText(QStringLiteral("0"));
            ClearPaper();
            int Index = 0;
            GrowTree(TreeA, TreeB, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
                if (Index++ < Case.Elements)
                    DrawElement(A, B, C, D, E);
            });
            Settle(300);
            const std::optional<std::pair<int, int>> At = FindOffset(Output, Samples);
            if (!At) {
                std::fprintf(stderr, "%s: the paper is not on the compositor's output\n", argv[0]);
                return 1;
            }
            Samples = Moved(Samples, *At);
        }
        std::vector<double> Program, Floor;
        int ProgramMissed = 0, FloorMissed = 0;
        for (int Round = 0; Round < Case.Rounds; ++Round)
            if (!ProgramRound(Samples, Case.Pause, Case.Elements, Program, ProgramMissed) ||
                !FloorRound(Case.Pause, Case.Elements, Floor, FloorMissed)) {
                std::fprintf(stderr, "%s: a round failed\n", argv[0]);
                return 1;
            }
        const std::string Key = "prompt_" + std::to_string(Case.Pause);
        Figures[Key + "_median"] = Quantile(Program, 0.5);
        Figures[Key + "_p90"] = Quantile(Program, 0.9);
        Figures[Key + "_floor_median"] = Quantile(Floor, 0.5);
        Figures[Key + "_floor_p90"] = Quantile(Floor, 0.9);
        char Label[64];
        std::snprintf(Label, sizeof Label, "pause %d ms, %d elements", Case.Pause, Case.Elements);
        std::printf("%-28s %9.1f %9.1f %9.1f %9.1f %9.1f\n", Label, Figures[Key + "_median"],
                    Figures[Key + "_p90"], Figures[Key + "_floor_median"],
                    Figures[Key + "_floor_p90"],
                    Figures[Key + "_median"] - Figures[Key + "_floor_median"]);
        std::printf("%-28s %zu and %zu samples of %d rounds each; never seen: %d and %d\n", "",
                    Program.size(), Floor.size(), Case.Rounds, ProgramMissed, FloorMissed);
        std::fflush(stdout);
    }
    if (FiguresPath)
        if (std::FILE* File = std::fopen(FiguresPath, "w")) {
            for (const auto& [Name, Value] : Figures)
                std::fprintf(File, "%s %.1f\n", Name.c_str(), Value);
            std::fclose(File);
        }
    Application->Finalize();
    return 0;
}
