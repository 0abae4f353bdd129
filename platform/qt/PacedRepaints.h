#pragma once

#include <QElapsedTimer>

// The paced repaints of the paper (X11FlushPacing.h, WaylandFramePacing.h)
// at the start of each pass of the event loop that a drawing makes after an
// element's pause (Application->ProcessMessages()).
//
// Each pacing gathers changes and repaints them when the window system is
// ready for more: on X11 when the server has answered the last repaint, on
// Wayland when the compositor asks for the next frame. Qt hands on what
// says so only in the pass after the one that read it (seen with Qt 6.4.2
// on X11 and weston), so a change made before a pause would reach the
// screen only after the next element's pause, together with that element.
// And on Wayland Qt sends a repaint's requests to the compositor only from
// within a pass. So at the start of each pass each pacing repaints what is
// due by its own clock, once a pause has passed since the last change: on
// X11 a millisecond after its last repaint, on Wayland a frame's time after
// it. A pause is never shorter than a millisecond, so what was painted
// before it is due when it is over. At pause 0 the window system's word
// alone brings the repaints, as between drawings. What would let it go:
// the pacings themselves (a repaint path cheap enough to repaint each
// change as it comes).

class TPacedRepaints {
public:
    TPacedRepaints(const TPacedRepaints&) = delete;
    TPacedRepaints& operator=(const TPacedRepaints&) = delete;

    // Before a pass of the event loop: each pacing repaints what is due.
    static void BeforeEventPass();

protected:
    TPacedRepaints();
    // Never deleted as such: each pacing is deleted as the QObject it is.
    ~TPacedRepaints();

    // Repaints the changes gathered so far if they are due now.
    virtual void RepaintIfDue() = 0;

    // A change was made now.
    void Changed() { FSinceChange.start(); }
    // Whether a pause (a millisecond at least) has passed since the last
    // change: the drawing waited after it.
    bool PausedSinceChange() const {
        return FSinceChange.isValid() && FSinceChange.nsecsElapsed() >= qint64{1000} * 1000;
    }

private:
    // The pacings alive, in a list of their own: registering allocates
    // nothing, and a pass with one paper costs a call.
    static TPacedRepaints* First;
    TPacedRepaints* FNext = nullptr;
    QElapsedTimer FSinceChange;
};
