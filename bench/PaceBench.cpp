// The pace of a drawing as the user sets it: the tree (100,500)-(200,500)
// grown in the real window from two presses at a pause of 1 ms and of 10 ms,
// the time per element divided by the pause. It needs no benchmark library,
// so that it runs wherever the program does, Windows included. Prints a line
// "pace_PAUSE RATIO" for each pause.
//   bench_pace   (on any Qt platform)

#include "Main.h"
#include "PaperPress.h"
#include "Trees.h"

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
    const double Elements = static_cast<double>(CountElements(TreeA, TreeB));
    for (const int Pause : {1, 10}) {
        frmMain->lbledtSpeed->setText(QString::number(Pause));
        ClickCount = 0;
        PressPaper(TreeA);
        const auto Start = std::chrono::steady_clock::now();
        PressPaper(TreeB);
        const std::chrono::duration<double, std::milli> Took =
            std::chrono::steady_clock::now() - Start;
        std::printf("pace_%d %.3f\n", Pause, Took.count() / Elements / Pause);
        std::fflush(stdout);
    }
    Application->Finalize();
    return 0;
}
