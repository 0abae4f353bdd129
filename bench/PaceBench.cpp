// The pace of a drawing as the user sets it: the tree (100,500)-(200,500)
// grown in the real window from two presses at a pause of 1 ms and of 10 ms,
// the time per element divided by the pause. It needs no benchmark library,
// so that it runs wherever the program does, Windows included. Prints a line
// "pace_PAUSE RATIO" for each pause.
//   bench_pace   (on any Qt platform)

#include "Growth.h"
#include "Main.h"
#include "PaperPress.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    frmMain->show();
    if (!QTest::qWaitForWindowExposed(frmMain))
        return 1;
    const TPoint A{100, 500};
    const TPoint B{200, 500};
    long Elements = 0;
    GrowTree(A, B, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Elements; });
    for (const int Pause : {1, 10}) {
        frmMain->lbledtSpeed->setText(QString::number(Pause));
        ClickCount = 0;
        PressPaper(A);
        const auto Start = std::chrono::steady_clock::now();
        PressPaper(B);
        const std::chrono::duration<double, std::milli> Took =
            std::chrono::steady_clock::now() - Start;
        std::printf("pace_%d %.3f\n", Pause, Took.count() / static_cast<double>(Elements) / Pause);
        std::fflush(stdout);
    }
    Application->Finalize();
    return 0;
}
