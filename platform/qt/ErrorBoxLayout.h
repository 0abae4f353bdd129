#pragma once

// Puts a message into Qt's message box so that the box shows every character
// of it, in order, and stays on the screen.
//
// Needed for Qt's message box (QMessageBox, every Qt 6 and every platform),
// which shows its text in a label:
// - A label drops or acts on control characters (a NUL ends the text, a tab
//   or a line break moves it), and shows directional controls not at all,
//   while they reorder what follows. Each is shown in a form every font
//   draws: C0 controls and DEL in caret notation ("^@" for NUL, "^[" for
//   ESC, "^?" for DEL), the C1 controls, the directional marks, embeddings,
//   overrides and isolates, and the line and paragraph separators as "<U+XXXX>".
// - A label takes the direction of its paragraph from the text's first
//   strong character, so that a message quoting a right-to-left text first
//   would read from the right. The box lays out its text left to right,
//   which leaves a right-to-left text in it right to left, and adds nothing
//   to the text: what is copied from the box, and what assistive technology
//   reads, is the text shown.
// - A label does not break a word, and lays out all of a long text: a text
//   too long for the screen is shown shortened in its middle, so that the
//   box and its button stay on the screen; the details then hold it whole,
//   or, when it is very long, its beginning and its end.
// What would let it go: a box that shows a plain text of any length as it
// stands.

#include <QString>

class QMessageBox;

// The text as the box shows it, its control characters in their visible forms.
QString WithVisibleControls(const QString& Text);

// Sets Text as the box's text, shown as above on a screen Room pixels wide.
void SetErrorBoxText(QMessageBox& Box, const QString& Text, int Room);
