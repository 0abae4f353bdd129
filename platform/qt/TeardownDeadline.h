#pragma once

// A limit on the time Qt's teardown may take, when every window is gone and
// nothing is left to do.
//
// Needed for Qt 6.4's Wayland client (seen with 6.4.2 under weston): it can
// hang in its teardown for good, as one of its event threads waits for a
// read that the other, already stopped, prepared and never made. Armed only
// when Qt runs on Wayland, chosen from the platform Qt started: elsewhere
// the teardown is left its time, as on X11, where Qt hands the clipboard to
// a clipboard manager and allows it 5 s for that (Qt's Wayland client has
// no such hand-over). Not limited to Qt 6.4 at run time: which release mends
// the client is not known here. What would let it go: a Qt whose Wayland
// client ends its event threads together.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TTeardownDeadline {
public:
    // On Wayland, ends the process with status 0, saying so in one line on
    // the error stream, if it is still alive when Limit has passed and this
    // has not been destroyed. Elsewhere does nothing.
    explicit TTeardownDeadline(std::chrono::seconds Limit);
    ~TTeardownDeadline();
    TTeardownDeadline(const TTeardownDeadline&) = delete;
    TTeardownDeadline& operator=(const TTeardownDeadline&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FWatch;
};
