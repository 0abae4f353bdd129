// The pause on the POSIX systems (Linux, macOS and the rest), whose sleep is
// fine-grained.

#include "SysUtils.h"

#include <algorithm>
#include <chrono>
#include <thread>

void Sleep(std::int32_t Milliseconds) {
    using namespace std::chrono;
    // A negative count waits nothing, as 0 does: it is never taken as a
    // wait of days, or for ever.
    if (Milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    // A sleep lasts longer than asked by the time the system takes to wake
    // the thread: 50 to 300 us here, 5 to 30 % of a pause of a millisecond.
    // Each sleep asks for that much less, as learnt from the ones before, so
    // that on average a wait lasts what was asked.
    static nanoseconds Late{0};
    const nanoseconds Wanted = milliseconds(Milliseconds);
    const auto Start = steady_clock::now();
    std::this_thread::sleep_for(Wanted - std::min(Late, Wanted / 2));
    const nanoseconds Error = steady_clock::now() - Start - Wanted;
    Late = std::clamp(Late + Error / 4, nanoseconds{0}, nanoseconds{milliseconds(1)});
}
