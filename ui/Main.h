#pragma once

// The module Main: the program's window and what a press on its paper does.

#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Types.h"

#include <cstdint>
#include <optional>

// The main window: the paper imgPaper and the pause field lbledtSpeed, laid
// out by its form description, and the paper's press handler.
class TfrmMain : public TForm {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* Parent = nullptr);

    // Made from the form description, and owned by the form.
    TImage* imgPaper = nullptr;
    TLabeledEdit* lbledtSpeed = nullptr;

    // Every second press completes a base and grows the tree over it.
    void imgPaperMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The pause typed into the pause field, in milliseconds, as it stands
    // now; an error where the text is no integer.
    std::int32_t Pause();

private:
    // The field's text converted, kept until the text changes: a drawing
    // asks for it after every element.
    std::optional<std::int32_t> FPause;
};

extern TfrmMain* frmMain;

// 0: the next press sets the start of a base; 1: it sets the end and draws.
extern int ClickCount;
extern TPoint BaseStart;
extern TPoint BaseEnd;

// Drawings nest when a press arrives while a tree grows. Each level holds a
// press handling and a growth on the stack; a press that would start more
// than MaxActiveDrawings() at once is ignored.
extern int ActiveDrawings;

// However much stack there is, no more drawings than this nest.
inline constexpr int NestingLimit = 64;

// The most drawings that may run at once: NestingLimit, or fewer where the
// main thread's stack would not hold as many. What a level takes is
// measured as the drawings nest; see Main.cpp.
int MaxActiveDrawings();

// Makes the whole paper white.
void ClearPaper();

// Paints one element on a canvas, with a solid brush and the canvas's pen.
void PaintElement(TCanvas& Canvas, TPoint A, TPoint B, TPoint C, TPoint D, TPoint E);

// Paints one element on the paper, waits the pause typed into the pause
// field, and lets the window handle what is pending.
void DrawElement(TPoint A, TPoint B, TPoint C, TPoint D, TPoint E);
