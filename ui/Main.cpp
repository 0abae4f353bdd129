#include "Main.h"

#include "Element.h"
#include "Growth.h"
#include "SysUtils.h"
#include "ThreadStack.h"

#include "ui_Main.h"

#include <algorithm>
#include <cstddef>

TfrmMain* frmMain = nullptr;

int ClickCount = 0;
TPoint BaseStart;
TPoint BaseEnd;
int ActiveDrawings = 0;

TfrmMain::TfrmMain(QWidget* Parent) : TForm(Parent) {
    Ui::TfrmMain Form;
    Form.setupUi(this);
    imgPaper = Form.imgPaper;
    lbledtSpeed = Form.lbledtSpeed;
    // Called through the platform, never from inside a Qt signal, so that an
    // error from the handler reaches the standard error box.
    imgPaper->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                   int Y) { imgPaperMouseDown(Sender, Button, Shift, X, Y); };
    // Every change of the text, typed, pasted or set, is taken up by the
    // next element.
    connect(lbledtSpeed, &QLineEdit::textChanged, this, [this] { FPause.reset(); });
}

// A text that is no integer is converted again each time, so that the error
// comes with every element that asks, as the text says it.
std::int32_t TfrmMain::Pause() {
    if (!FPause)
        FPause = StrToInt(lbledtSpeed->Utf8Text());
    return *FPause;
}

namespace {

// Under the innermost drawing the stack must still hold what is done from
// inside it: the rest of its growth, a repaint, the error box with its own
// event loop. Measured here below the deepest press or repaint, with the
// error box: 38 KiB on X11 (36 KiB under AddressSanitizer), 37 KiB on
// Wayland. This allows twice as much.
constexpr std::size_t StackReserve = std::size_t{80} * 1024;

// What the levels take, measured at each press that starts a drawing: the
// stack left at the outermost one's press, and the most a level took on
// average between it and a nested press (3.3 KiB here on X11 and Wayland,
// 5.4 KiB under AddressSanitizer). A level is allowed twice that: its
// growth may go deeper than where the press that measured it came.
std::size_t StackAtOutermost = 0;
std::size_t StackPerLevel = 0;

void MeasureStack() {
    const std::size_t Left = StackLeft();
    if (ActiveDrawings == 0)
        StackAtOutermost = Left;
    else if (Left < StackAtOutermost)
        StackPerLevel = std::max(StackPerLevel, (StackAtOutermost - Left) / ActiveDrawings);
}

// Counts a drawing as active for as long as it runs, also when it ends in an
// error.
class TActiveDrawing {
public:
    TActiveDrawing() { ++ActiveDrawings; }
    ~TActiveDrawing() { --ActiveDrawings; }
    TActiveDrawing(const TActiveDrawing&) = delete;
    TActiveDrawing& operator=(const TActiveDrawing&) = delete;
};
} // namespace

int MaxActiveDrawings() {
    if (StackPerLevel == 0)
        return NestingLimit; // nothing nested yet, or the system does not tell
    const std::size_t Room = StackAtOutermost > StackReserve ? StackAtOutermost - StackReserve : 0;
    // The outermost drawing runs in any case.
    return static_cast<int>(std::clamp<std::size_t>(Room / (2 * StackPerLevel), 1, NestingLimit));
}

// Any button counts, with any modifiers. The click state advances only when
// the press returns normally, after the whole tree: an error leaves it at 1,
// so that the next press again ends a base from the same start.
void TfrmMain::imgPaperMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    switch (ClickCount) {
    case 0:
        BaseStart = {X, Y};
        break;
    case 1: {
        MeasureStack();
        if (ActiveDrawings >= MaxActiveDrawings())
            return;
        const TActiveDrawing Active;
        BaseEnd = {X, Y};
        ClearPaper();
        GrowTree(BaseStart, BaseEnd, DrawElement);
        break;
    }
    default:
        break;
    }
    ClickCount = (ClickCount + 1) % 2;
}

void ClearPaper() {
    TCanvas* Canvas = frmMain->imgPaper->Canvas();
    Canvas->Brush.Style = bsSolid;
    Canvas->Brush.Color = clWhite;
    Canvas->FillRect(Canvas->ClipRect());
}

void PaintElement(TCanvas& Canvas, TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
    PaintElement(
        [&](std::initializer_list<TPoint> Points, TColor Colour) {
            Canvas.Brush.Style = bsSolid;
            Canvas.Brush.Color = Colour;
            Canvas.Polygon(Points);
        },
        A, B, C, D, E);
}

void DrawElement(TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
    PaintElement(*frmMain->imgPaper->Canvas(), A, B, C, D, E);
    // Asked for after every element, so that a new pause takes effect at once.
    Sleep(frmMain->Pause());
    Application->ProcessMessages();
}
