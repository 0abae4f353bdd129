#pragma once

// Top-level widgets that are windows to assistive technology.
//
// Needed with Qt 6 (seen with 6.4 over AT-SPI on Linux): a top-level window
// that is a plain QWidget, not a QMainWindow or a QDialog, is a "filler" to
// assistive technology, which screen readers do not announce when it gets
// the focus. What would let it go: a Qt that gives every top-level widget
// the role of a window.

// Makes every top-level widget of the class named ClassName (or of a class
// derived from it) a window to assistive technology, named by its title.
void AccessibleAsWindows(const char* ClassName);
