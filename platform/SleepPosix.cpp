// The pause on the POSIX systems (Linux, macOS and the rest): a wait to a
// deadline on the monotonic clock, so that it never ends before the pause
// is over, whatever wakes the thread meanwhile, and ends as soon after it
// as it can.

#include "SysUtils.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

#if defined(__linux__)
// Linux lets a timer of the thread fire up to the thread's slack late, 50
// us by default, so that it can merge wake-ups: 5 % of a pause of a
// millisecond. For the wait the slack is made as small as it goes, and put
// back after, so that nothing else the thread does changes.
class TTightTimers {
public:
    TTightTimers() : FSlack(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
        if (FSlack > 1)
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    }
    ~TTightTimers() {
        if (FSlack > 1)
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(FSlack), 0UL, 0UL, 0UL);
    }
    TTightTimers(const TTightTimers&) = delete;
    TTightTimers& operator=(const TTightTimers&) = delete;

private:
    int FSlack;
};
#else
struct TTightTimers {};
#endif

} // namespace

// Called from the user-interface thread only: what it learns is the
// process's.
void Sleep(std::int32_t Milliseconds) {
    using namespace std::chrono;
    // A negative count waits nothing, as 0 does: it is never taken as a
    // wait of days, or for ever.
    if (Milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    // The system wakes a sleeping thread some microseconds after its timer
    // (10 to 30 here, more after a longer sleep). So the sleep ends that
    // much before the deadline, as learnt from the waits before, and the
    // rest passes watching the clock: never less than the pause, and on
    // average a few microseconds more. What it learns: a wake past the
    // deadline adds a quarter of its lateness, an early one takes back a
    // sixteenth of the time it left. At most a tenth of a millisecond is
    // watched: a machine so busy that it wakes the thread later than that
    // would only have it spin longer.
    static nanoseconds Late{0};
    const auto Deadline = steady_clock::now() + milliseconds(Milliseconds);
    {
        const TTightTimers Tight;
        // Woken early (by a signal), it sleeps on to the same time.
        std::this_thread::sleep_until(Deadline - Late);
    }
    const nanoseconds Error = steady_clock::now() - Deadline;
    Late = std::clamp(Late + (Error > nanoseconds{0} ? Error / 4 : Error / 16), nanoseconds{0},
                      nanoseconds{microseconds(100)});
    while (steady_clock::now() < Deadline) {
    }
}
