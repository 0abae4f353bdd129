// The program exactly as it starts, with a watch on how deep its drawings
// nest: it samples the number of active drawings at every press on the paper
// and every repaint of it, reports the deepest on exit, and fails if the bound
// was ever passed or a drawing was left active. It also reports what the
// start left of QT_XCB_NO_MITSHM in its environment, which processes it
// starts would inherit, and how much stack the drawings took: between the
// presses and repaints, and at the deepest point the program reached from
// the first press on (the stack is painted then to tell). Given --long-pause-text TEXT, F12
// in the window puts TEXT into the pause field, as a paste would, and says
// so on the standard output.

#include "Forms.h"
#include "Main.h"
#include "ThreadStack.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

#include <alloca.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned char Paint = 0xA5;

// The lowest address of the stack painted at the first press, and its end.
std::uintptr_t PaintedFrom = 0;
std::uintptr_t PaintedTo = 0;

// Fills the stack below the caller, down to near its end, with a pattern, so
// that the deepest the program goes from then on can be read at its end. Not checked by
// AddressSanitizer: it writes and reads below the frames in use.
__attribute__((noinline, no_sanitize("address"))) void PaintStack() {
    const std::size_t Left = StackLeft();
    if (Left == SIZE_MAX || Left < std::size_t{64} * 1024)
        return;
    const std::size_t Bytes = Left - std::size_t{32} * 1024;
    auto* Area = static_cast<volatile unsigned char*>(alloca(Bytes));
    for (std::size_t I = 0; I < Bytes; ++I)
        Area[I] = Paint;
    PaintedFrom = reinterpret_cast<std::uintptr_t>(Area);
    PaintedTo = PaintedFrom + Bytes;
}

// The stack left at the deepest point the program went to since PaintStack.
__attribute__((noinline, no_sanitize("address"))) std::size_t StackLeftAtDeepest() {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the painted area is kept as an address
    const auto* Byte = reinterpret_cast<const volatile unsigned char*>(PaintedFrom);
    std::uintptr_t Deepest = PaintedFrom;
    while (Deepest < PaintedTo && Byte[Deepest - PaintedFrom] == Paint)
        ++Deepest;
    // The stack's end lies as far below this frame as is left here.
    const auto Here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return Deepest - (Here - StackLeft());
}

class TNestingWatch : public QObject {
public:
    int Deepest = 0;
    // The stack left at a press with no drawing active, and the least left
    // at any press or repaint.
    std::size_t LeftAtRest = 0;
    std::size_t LeftLeast = SIZE_MAX;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Paint: {
            // From the first press on: the start goes deeper than the
            // drawings on some platforms (Wayland).
            if (PaintedFrom == 0 && Event->type() != QEvent::Paint)
                PaintStack();
            const std::size_t Left = StackLeft();
            Deepest = std::max(Deepest, ActiveDrawings);
            if (ActiveDrawings == 0)
                LeftAtRest = std::max(LeftAtRest, Left);
            LeftLeast = std::min(LeftLeast, Left);
            break;
        }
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
    for (const char* Variable : {"QT_XCB_NO_MITSHM", "QT_NO_GLIB"}) {
        const char* Value = std::getenv(Variable);
        std::printf("after the start: %s %s%s\n", Variable, Value ? "= " : "unset",
                    Value ? Value : "");
    }
    std::printf("event dispatcher: %s\n",
                QAbstractEventDispatcher::instance()->metaObject()->className());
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
    std::printf("deepest nesting: %d of at most %d (%d for this stack); active at the end: %d\n",
                Watch.Deepest, NestingLimit, MaxActiveDrawings(), ActiveDrawings);
    if (Watch.LeftAtRest > Watch.LeftLeast && Watch.LeftAtRest != SIZE_MAX)
        std::printf("stack taken by the nesting: %zu KiB of %zu KiB left at rest\n",
                    (Watch.LeftAtRest - Watch.LeftLeast) / 1024, Watch.LeftAtRest / 1024);
    if (PaintedFrom != 0 && Watch.LeftLeast != SIZE_MAX) {
        const std::size_t LeftAtDeepest = StackLeftAtDeepest();
        std::printf("stack taken below the deepest press or repaint: %zu KiB; left at the "
                    "deepest point: %zu KiB\n",
                    (Watch.LeftLeast - LeftAtDeepest) / 1024, LeftAtDeepest / 1024);
    }
    return Watch.Deepest <= NestingLimit && ActiveDrawings == 0 ? 0 : 3;
}
