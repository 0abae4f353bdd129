#include "Main.h"

#include "Element.h"
#include "Growth.h"
#include "SysUtils.h"

#include "ui_Main.h"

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
}

namespace {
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

// Any button counts, with any modifiers. The click state advances only when
// the press returns normally, after the whole tree: an error leaves it at 1,
// so that the next press again ends a base from the same start.
void TfrmMain::imgPaperMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    switch (ClickCount) {
    case 0:
        BaseStart = {X, Y};
        break;
    case 1: {
        if (ActiveDrawings >= MaxActiveDrawings)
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
    // Read afresh for every element, so that a new pause takes effect at once.
    Sleep(StrToInt(frmMain->lbledtSpeed->Text()));
    Application->ProcessMessages();
}
