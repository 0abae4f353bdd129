#pragma once

// The standard error box, in which the application shows an error that
// escaped an event handler.

#include <QString>

#include <exception>

class QWidget;

// Shows the error in a modal box owned by Owner (none: owned by no window),
// with the error icon and an OK button, under Title; its text is the
// error's message with its full stop, shown as it stands. Returns once the
// box is answered.
void ShowErrorBox(const QString& Title, const std::exception& Error, QWidget* Owner);
