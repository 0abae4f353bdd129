#pragma once

// The module Main: the program's window and what a press on its paper does.

#include "Controls.h"
#include "Forms.h"
#include "Types.h"

#include "ui_Main.h"

// The main window: the paper imgPaper and the pause field lbledtSpeed, laid
// out by its form description, and the paper's press handler.
class TfrmMain : public TForm {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* Parent = nullptr);

    Ui::TfrmMain ui;

    void imgPaperMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TfrmMain* frmMain;
