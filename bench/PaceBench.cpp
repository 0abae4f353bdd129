// The pace of a drawing as the user sets it: the tree (100,500)-(200,500)
// grown in the real window from two presses at a pause of 1 ms and of 10 ms,
// the time per element divided by the pause. It needs no benchmark library,
// so that it runs wherever the program does, Windows included. Beside it,
// the pause alone: a loop of the program's waits (Sleep), each timed. Prints
// for each pause the lines "pace_PAUSE RATIO", "element_PAUSE MS" (the time
// per element), "wait_mean_PAUSE MS" and "wait_shortest_PAUSE MS". Then
// two parts of an element's time that no way of showing it can save, each
// after a wait of the pause, as in a drawing: the painting of an element by
// the paper's canvas, and a pass of the events with none pending
// ("paint_after_wait_PAUSE US", "pass_after_wait_PAUSE US").
//   bench_pace   (on any Qt platform)

#include "Main.h"
#include "PaperPress.h"
#include "SysUtils.h"
#include "Trees.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    frmMain->show();
    if (!QTest::qWaitForWindowExposed(frmMain))
        return 1;
    const double Elements = static_cast<double>(CountElements(TreeA, TreeB));
    using Ms = std::chrono::duration<double, std::milli>;
    using Us = std::chrono::duration<double, std::micro>;
    for (const int Pause : {1, 10}) {
        // The waits alone, as many as last about half a second.
        double Total = 0, Shortest = 1e300;
        const int Waits = 500 / Pause;
        for (int I = 0; I < Waits; ++I) {
            const auto Before = std::chrono::steady_clock::now();
            Sleep(Pause);
            const double Took = Ms(std::chrono::steady_clock::now() - Before).count();
            Total += Took;
            Shortest = std::min(Shortest, Took);
        }

        frmMain->lbledtSpeed->setText(QString::number(Pause));
        ClickCount = 0;
        PressPaper(TreeA);
        const auto Start = std::chrono::steady_clock::now();
        PressPaper(TreeB);
        const Ms Took = std::chrono::steady_clock::now() - Start;
        std::printf("pace_%d %.3f\n", Pause, Took.count() / Elements / Pause);
        std::printf("element_%d %.4f\n", Pause, Took.count() / Elements);
        std::printf("wait_mean_%d %.4f\n", Pause, Total / Waits);
        std::printf("wait_shortest_%d %.4f\n", Pause, Shortest);

        // The tree's elements painted anew over the drawn tree, each after a
        // wait; the pass comes only once all are painted, so that none of
        // the passes timed next has a repaint to make.
        double Painting = 0;
        int Painted = 0;
        GrowTree(TreeA, TreeB, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            if (Painted == Waits)
                return;
            Sleep(Pause);
            const auto Before = std::chrono::steady_clock::now();
            PaintElement(*frmMain->imgPaper->Canvas(), A, B, C, D, E);
            Painting += Us(std::chrono::steady_clock::now() - Before).count();
            ++Painted;
        });
        QTest::qWait(100);
        double Passing = 0;
        for (int I = 0; I < Waits; ++I) {
            Sleep(Pause);
            const auto Before = std::chrono::steady_clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Passing += Us(std::chrono::steady_clock::now() - Before).count();
        }
        std::printf("paint_after_wait_%d %.2f\n", Pause, Painting / Painted);
        std::printf("pass_after_wait_%d %.2f\n", Pause, Passing / Waits);
        std::fflush(stdout);
    }
    Application->Finalize();
    return 0;
}
