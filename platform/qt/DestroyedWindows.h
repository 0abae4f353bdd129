#pragma once

// The program's windows destroyed by another client.
//
// Needed with Qt 6 (seen with 6.4) on X11: any client of the X server may
// destroy any window on it (XDestroyWindow, as `xdotool windowclose` does).
// The server then tells the window's owner with a DestroyNotify event, which
// Qt's X11 platform takes (QXcbConnection::handleXcbEvent) and hands to the
// window's QXcbWindow, which does nothing with it: Qt goes on as if the
// window were there, so that a program whose main window is gone would
// live on with no window, for ever, and a modal box that is gone would wait
// for ever for its answer. The event is seen here as Qt takes it
// from the server, through Qt's public filter of native events. Wayland
// and Windows need nothing: no other client can destroy a window there.
// What would let it go: a Qt that tells a window destroyed from outside
// (a close event, say).

#include <functional>
#include <memory>

class QWindow;

class TDestroyedWindows {
public:
    using TDestroyed = std::function<void(QWindow* Window)>;

    // Watches the window system's events, after Qt has started, and calls
    // Destroyed for each of the program's windows that the window system
    // has destroyed without the program asking; Qt then goes on as before.
    explicit TDestroyedWindows(TDestroyed Destroyed);
    ~TDestroyedWindows();
    TDestroyedWindows(const TDestroyedWindows&) = delete;
    TDestroyedWindows& operator=(const TDestroyedWindows&) = delete;

private:
    class TFilter;
    std::unique_ptr<TFilter> FFilter;
};
