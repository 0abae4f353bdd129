#include "Main.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* Parent) : TForm(Parent) {
    ui.setupUi(this);
    // Called through the platform, never from inside a Qt signal, so that an
    // error from the handler reaches the standard error box.
    ui.imgPaper->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift,
                                      int X, int Y) {
        imgPaperMouseDown(Sender, Button, Shift, X, Y);
    };
}

void TfrmMain::imgPaperMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
