// The cost of drawing: painting elements on the paper's canvas alone, and the
// real window growing whole trees from two presses, with every repaint. Runs
// on whatever Qt platform it is given (offscreen unless QT_QPA_PLATFORM says
// otherwise); prints the ratios the figures are judged by at the end.

#include "Growth.h"
#include "Main.h"
#include "Measure.h"
#include "PaperPress.h"
#include "qt/SlowOutlines.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

// Nanoseconds per element of each run, for the ratios.
std::map<std::string, double> NsPerElement;

void Record(benchmark::State& State, const std::string& Name, std::int64_t Elements,
            double Seconds) {
    NsPerElement[Name] = Seconds * 1e9 / static_cast<double>(Elements);
    State.counters["ns_per_element"] = NsPerElement[Name];
}

// Painting alone: the two polygons of every element of the tree on A-B,
// Rounds times over, on an 800 x 600 bitmap, as the program paints them.
void MeasurePainting(benchmark::State& State, const std::string& Name, TPoint A, TPoint B,
                     int Rounds) {
    QImage Bitmap(800, 600, OutlinedBitmapFormat);
    Bitmap.fill(Qt::white);
    TCanvas Canvas(Bitmap, {});
    const std::int64_t Elements = CountElements(A, B) * Rounds;
    const TSeries Series = Measure(State, Elements, [&] {
        for (int Round = 0; Round < Rounds; ++Round)
            GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
                PaintElement(Canvas, A, B, C, D, E);
            });
    });
    Record(State, Name, Elements, Series.Fastest());
}

// The diagonal tree, most of it off the paper.
void BM_PaintElements(benchmark::State& State) {
    MeasurePainting(State, "paint", DiagonalA, DiagonalB, 1);
}
BENCHMARK(BM_PaintElements)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The tree (100,500)-(200,500), nearly all of it on the paper: what painting
// an element costs where it is seen.
void BM_PaintTreeElements(benchmark::State& State) {
    MeasurePainting(State, "paint_tree", TreeA, TreeB, 20);
}
BENCHMARK(BM_PaintTreeElements)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Marks the whole paper for repainting each time the events are processed,
// that is, after every element, also those that fall wholly off the paper:
// what painting that marks the whole paper costs. The benchmark's switch for
// comparison. Where the program leaves out the passes that would find
// nothing (X11, Wayland), a timer that is always due keeps every one.
class WholePaperRepaints {
public:
    WholePaperRepaints()
        : FConnection(QObject::connect(QAbstractEventDispatcher::instance(),
                                       &QAbstractEventDispatcher::awake,
                                       [] { frmMain->imgPaper->update(); })) {
        FEveryPass.start(0);
    }
    ~WholePaperRepaints() { QObject::disconnect(FConnection); }
    WholePaperRepaints(const WholePaperRepaints&) = delete;
    WholePaperRepaints& operator=(const WholePaperRepaints&) = delete;

private:
    QMetaObject::Connection FConnection;
    QTimer FEveryPass;
};

// Grows the tree on A-B in the real window from two presses at pause 0
// (the first press only stores the start): the median of the rounds. On
// Wayland, each round is set beside a round of the plain wl_shm client
// growing the same tree.
void MeasureInWindow(benchmark::State& State, const std::string& Name, TPoint A, TPoint B) {
    frmMain->lbledtSpeed->setText(QStringLiteral("0"));
    const bool WithFloor = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    TSeries Floor;
    const std::int64_t Elements = CountElements(A, B);
    const TSeries Series = Measure(State, Elements, [&]() -> std::optional<double> {
        ClickCount = 0;
        PressPaper(A);
        const auto Start = std::chrono::steady_clock::now();
        PressPaper(B);
        const double Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        if (WithFloor) {
            State.PauseTiming();
            const std::optional<TFloorRound> Round = RunFloor(QStringLiteral("wayland"), A, B);
            State.ResumeTiming();
            if (!Round)
                return std::nullopt;
            Floor.Add(Round->LoopNs * static_cast<double>(Elements) / 1e9);
        }
        return Seconds;
    });
    if (Series.Empty())
        return;
    Record(State, Name, Elements, Series.Median());
    if (!Floor.Empty())
        Record(State, Name + "_floor", Elements, Floor.Median());
}

// The diagonal tree at pause 0 with every repaint.
void BM_DiagonalTreeInWindow(benchmark::State& State) {
    MeasureInWindow(State, "window_region", DiagonalA, DiagonalB);
}
BENCHMARK(BM_DiagonalTreeInWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The tree (100,500)-(200,500) at pause 0, nearly all of it on the paper;
// arg 1 repaints the whole paper after each element instead of what the
// element touched. Not the diagonal for that: its 132,262 whole-paper
// repaints on X11 are 250 GB through the server's socket, over three
// minutes of Xvfb's time on an idle machine and over twenty on a busy one.
void BM_TreeInWindow(benchmark::State& State) {
    const bool Whole = State.range(0) == 1;
    std::optional<WholePaperRepaints> WholeRepaints;
    if (Whole)
        WholeRepaints.emplace();
    MeasureInWindow(State, Whole ? "tree_whole" : "tree", TreeA, TreeB);
}
BENCHMARK(BM_TreeInWindow)
    ->ArgName("whole")
    ->Arg(0)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeInWindow)
    ->ArgName("whole")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// bench_drawing [GOOGLE BENCHMARK OPTIONS] [--figures FILE]
int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    const char* Figures = TakeFiguresOption(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    frmMain->show();
    if (!QTest::qWaitForWindowExposed(frmMain))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto Ratio = [](const char* Name, const char* Over, const char* Under) {
        if (NsPerElement.count(Over) && NsPerElement.count(Under))
            std::printf("%-48s %8.2f  (%.3f / %.3f us)\n", Name,
                        NsPerElement[Over] / NsPerElement[Under], NsPerElement[Over] / 1e3,
                        NsPerElement[Under] / 1e3);
    };
    std::printf("\nRatios on the %s platform:\n", qPrintable(QGuiApplication::platformName()));
    Ratio("tree: whole-paper repaints / region repaints", "tree_whole", "tree");
    Ratio("window per element / painting alone", "window_region", "paint");
    Ratio("tree: window per element / painting alone", "tree", "paint_tree");
    // Against the plain client, where there is one (goal: at most 1.5).
    Ratio("tree (100,500)-(200,500), loop: program / floor", "tree", "tree_floor");
    Ratio("diagonal, loop: program / floor", "window_region", "window_region_floor");
    WriteFigures(Figures, NsPerElement);
    Application->Finalize();
    return 0;
}
