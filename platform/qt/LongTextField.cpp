#include "LongTextField.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>

namespace {
// The edits whose text is too long for a blinking caret, and the caret's
// flash time from before the first of them.
int LongEdits = 0;
int SavedFlashTime = 0;
} // namespace

TLongTextField::TLongTextField(QLineEdit& Edit, qsizetype LongText)
    : QObject(&Edit), FEdit(Edit), FLongText(LongText) {
    connect(&Edit, &QLineEdit::textChanged, this,
            [this] { SetSteadyCaret(FEdit.text().size() > FLongText); });
    // Queued, so that the edit has finished when its text is set.
    connect(&Edit, &QLineEdit::textEdited, this, [this] {
        if (FEdit.text().size() > FLongText && !FForgetPending) {
            FForgetPending = true;
            QMetaObject::invokeMethod(this, &TLongTextField::ForgetEdits, Qt::QueuedConnection);
        }
    });
}

TLongTextField::~TLongTextField() {
    SetSteadyCaret(false);
}

void TLongTextField::SetSteadyCaret(bool Steady) {
    if (Steady == FSteadyCaret)
        return;
    FSteadyCaret = Steady;
    QStyleHints* Hints = QGuiApplication::styleHints();
    if (Steady && LongEdits++ == 0) {
        SavedFlashTime = Hints->cursorFlashTime();
        Hints->setCursorFlashTime(0);
    } else if (!Steady && --LongEdits == 0) {
        Hints->setCursorFlashTime(SavedFlashTime);
    }
}

void TLongTextField::ForgetEdits() {
    FForgetPending = false;
    if (!FEdit.isUndoAvailable() && !FEdit.isRedoAvailable())
        return;
    const int Start = FEdit.selectionStart();
    const int Length = FEdit.selectionLength();
    const int Caret = FEdit.cursorPosition();
    FEdit.setText(FEdit.text());
    if (Length > 0 && Start == Caret)
        FEdit.setSelection(Start + Length, -Length); // selected leftwards, the caret at its start
    else if (Length > 0)
        FEdit.setSelection(Start, Length);
    else
        FEdit.setCursorPosition(Caret);
}
