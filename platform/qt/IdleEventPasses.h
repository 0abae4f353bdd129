#pragma once

// Leaves out a pass through Qt's events that would find nothing to do, on
// Wayland and X11.
//
// Needed for Qt 6.4 on its own event dispatcher (seen with 6.4.2 on X11 and
// under weston, mutter, KWin and sway). The program lets the events
// through after every element it paints, and a pass costs about 1 us on
// X11 and 1.5 us on Wayland even when nothing waits: the dispatcher sends
// the posted events, polls, reads the clock for its timers and looks at the
// window system's queue; on X11 it takes the events the reading thread has
// queued and flushes the connection, on Wayland it wakes the connection
// (dispatching and flushing it under its mutex). On a tree of small
// elements that was a third of the drawing, and most of it on a tree whose
// elements fall off the paper.
//
// In these dispatchers, what a pass handles reaches it in one of these
// ways: an event posted to the main thread (Qt's Wayland client posts one
// for what its reading thread has read, and its frame callbacks and update
// requests come as posted calls; the program's X11 repaints are posted
// too), a wake-up from another thread (Qt's X11 reading thread wakes the
// dispatcher for every batch it queues), an event in the window system's
// queue, a timer that is due, or a socket of the main thread. When none of
// them is there, the pass would only flush the requests the program has
// made of the window system; so a pass that found something is always
// followed by one more, which sends what the first one's work asked for.
// Presses, edits and close requests are handled at the same element as
// with every pass made.
//
// Chosen when Qt has started: only with the dispatchers whose passes this
// follows (Qt's own for xcb and for Wayland, not GLib's, none on Windows or
// macOS), and only for the Qt release it was checked with; elsewhere every
// pass is made. What would let it go: a dispatcher whose pass with nothing
// to do costs about what these checks do (a few atomic loads and two
// uncontended locks).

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
