#pragma once

// What a control's event handler is told about a mouse press.

#include <QObject>

#include <functional>

using TObject = QObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The modifier keys and mouse buttons held at the event, as a set of flags;
// ssDouble marks the second press of a double click. Every press handler is
// told them, as its signature promises; the program's own handler takes any
// press alike, and the flags tell the truth to a handler that does not.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// A mouse press in the control's pixels. The platform calls it through the
// application's standard error handling, so it may throw.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
