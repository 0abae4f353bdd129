#pragma once

// Leaves out a pass through Qt's events that would find nothing to do, on
// Wayland.
//
// Needed for Qt 6.4's Wayland client on Qt's own event dispatcher (seen
// with 6.4.2 under weston, mutter, KWin and sway). The program lets the
// events through after every element it paints, and there a pass costs
// about 1.5 us even when nothing waits: the dispatcher wakes the Wayland
// connection (dispatching and flushing it under its mutex), sends the
// posted events, polls, looks at its timers and at the window system's
// queue. On a tree of small elements that is a third of the drawing.
//
// In that dispatcher, what a pass handles reaches it in one of these ways:
// an event posted to the main thread (Qt's Wayland client posts one for
// what its reading thread has read, and its frame callbacks and update
// requests come as posted calls), a wake-up from another thread, an event
// in the window system's queue, a timer that is due, or a socket of the
// main thread. When none of them is there, the pass would only flush the
// requests the program has made of the compositor; so a pass that found
// something is always followed by one more, which sends what the first
// one's work asked for. Presses, edits and close requests are handled at
// the same element as with every pass made.
//
// Chosen when Qt has started: only on Wayland with the dispatcher whose
// pass this follows (Qt's own, not GLib's), and only for the Qt release it
// was checked with; elsewhere every pass is made. What would let it go: a
// dispatcher whose pass with nothing to do costs about what these checks
// do (a few atomic loads and two uncontended locks).

class QAbstractEventDispatcher;

class TIdleEventPasses {
public:
    TIdleEventPasses();
    TIdleEventPasses(const TIdleEventPasses&) = delete;
    TIdleEventPasses& operator=(const TIdleEventPasses&) = delete;

    // Whether the pass asked for now may be left out. Asked once for each
    // pass, just before it.
    bool Skip();

private:
    // The main thread's dispatcher, where passes may be left out.
    QAbstractEventDispatcher* FDispatcher = nullptr;
    // The last pass found something: the next one is made.
    bool FFollowUp = true;
};
