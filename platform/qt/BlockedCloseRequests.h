#pragma once

// The window system's requests to close a window that a modal window
// blocks.
//
// Needed with Qt 6 (seen with 6.4.2 and 6.8.2 on X11 and Wayland, and with 6.4
// on Windows: without it the end-to-end tests' close requests made while the
// error box is up are lost on both releases): Qt drops a window system's
// request to close a window that a modal window blocks
// (QGuiApplicationPrivate::processCloseEvent), so that the window never hears
// of it: the window manager's close on X11, the close button of Qt's own window
// decoration on Wayland, a WM_CLOSE sent to it on Windows (whose own close
// button does nothing there: Qt disables a blocked window, as Windows programs
// do). A close the user asks for while a modal box is up, or just before it
// comes (the request then waits in the queue until the box's own event loop
// takes it), would be lost. Such a request is seen here as Qt takes it from the
// window system, before it is dropped. This takes Qt's private interface for
// the window system's events (Qt6::GuiPrivate), which holds within a Qt
// release, not between releases: the program is built for the Qt it runs with.
// What would let it go: a Qt that tells a blocked window of a close request.

#include <functional>
#include <memory>

class QWindow;

class TBlockedCloseRequests {
public:
    using TCloseRequested = std::function<void(QWindow* Window)>;

    // Watches the window system's events, after Qt has started, and calls
    // CloseRequested for each request to close a window that a modal window
    // blocks; Qt then goes on as before.
    explicit TBlockedCloseRequests(TCloseRequested CloseRequested);
    ~TBlockedCloseRequests();
    TBlockedCloseRequests(const TBlockedCloseRequests&) = delete;
    TBlockedCloseRequests& operator=(const TBlockedCloseRequests&) = delete;

private:
    class TWatch;
    std::unique_ptr<TWatch> FWatch;
};
