// The program exactly as it starts, with a watch on how deep its drawings
// nest: it samples the number of active drawings at every press on the paper
// and every repaint of it, reports the deepest on exit, and fails if the bound
// was ever passed or a drawing was left active. It also reports what the
// start left of QT_XCB_NO_MITSHM in its environment, which processes it
// starts would inherit. Given --long-pause-text TEXT, F12 in the window puts
// TEXT into the pause field, as a paste would, and says so on the standard
// output.

#include "Forms.h"
#include "Main.h"

#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
class TNestingWatch : public QObject {
public:
    int Deepest = 0;
    // The stack at a press with no drawing active, and the deepest it went.
    std::uintptr_t StackTop = 0;
    std::uintptr_t StackLow = UINTPTR_MAX;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        const char Here = 0;
        const auto Address = reinterpret_cast<std::uintptr_t>(&Here);
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Paint:
            Deepest = std::max(Deepest, ActiveDrawings);
            if (ActiveDrawings == 0)
                StackTop = std::max(StackTop, Address);
            StackLow = std::min(StackLow, Address);
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    // The harness's own option, taken out before Qt sees the command line.
    std::string LongPauseText;
    for (int I = 1; I + 1 < argc; ++I)
        if (std::strcmp(argv[I], "--long-pause-text") == 0) {
            LongPauseText = argv[I + 1];
            for (int J = I; J + 2 <= argc; ++J)
                argv[J] = argv[J + 2];
            argc -= 2;
            break;
        }
    Application->Initialize(argc, argv);
    const char* SharedMemory = std::getenv("QT_XCB_NO_MITSHM");
    std::printf("after the start: QT_XCB_NO_MITSHM %s%s\n", SharedMemory ? "= " : "unset",
                SharedMemory ? SharedMemory : "");
    std::fflush(stdout);
    Application->MainFormOnTaskbar = true;
    Application->CreateForm(frmMain);
    TNestingWatch Watch;
    frmMain->imgPaper->installEventFilter(&Watch);
    // Owned by the form, which goes with the application's end.
    new QShortcut(QKeySequence(Qt::Key_F12), frmMain, [&] {
        frmMain->lbledtSpeed->selectAll();
        frmMain->lbledtSpeed->insert(QString::fromStdString(LongPauseText));
        std::printf("long pause text set: %zu characters\n", LongPauseText.size());
        std::fflush(stdout);
    });
    Application->Run();
    std::printf("deepest nesting: %d of at most %d; active at the end: %d\n", Watch.Deepest,
                MaxActiveDrawings, ActiveDrawings);
    if (Watch.StackTop > Watch.StackLow)
        std::printf("stack taken by the nesting: %zu KiB\n",
                    static_cast<std::size_t>((Watch.StackTop - Watch.StackLow) / 1024));
    return Watch.Deepest <= MaxActiveDrawings && ActiveDrawings == 0 ? 0 : 3;
}
