#pragma once

// Keeps Qt's single-line edit usable with a very long text.
//
// Needed for Qt's line edit (QLineEdit; seen with 6.4 on every platform):
// - It lays out and draws the whole of its text whenever it paints, also
//   when only the caret blinks: for a megabyte of text that keeps the program
//   half busy while nothing happens. With a long text the caret stays
//   steady. The flash time is the application's, so it is restored when no
//   edit has a long text any more.
// - It keeps every edit for undo, a long text's at many times its size
//   (about 32 MB for a paste over a text of a megabyte), and gives none of it
//   back: twelve such pastes grew the program by 400 MB. Once an edit leaves
//   the text long, its history is dropped, as setting the text drops it; the
//   caret and the selection stay.
// What would let it go: an edit that lays out only what it shows and keeps
// its undo steps as differences.

#include <QObject>

class QLineEdit;

class TLongTextField : public QObject {
public:
    // Watches Edit, whose child it becomes; a text of more than LongText
    // characters is long.
    TLongTextField(QLineEdit& Edit, qsizetype LongText);
    ~TLongTextField() override;

private:
    void SetSteadyCaret(bool Steady);
    // Drops the history of edits kept for undo.
    void ForgetEdits();

    QLineEdit& FEdit;
    const qsizetype FLongText;
    bool FSteadyCaret = false;
    bool FForgetPending = false;
};
