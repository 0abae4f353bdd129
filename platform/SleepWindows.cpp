// The pause on Windows. The system's plain sleep waits in whole timer ticks,
// 15.6 ms unless the program raises the resolution (since Windows 10 2004 a
// resolution raised by another program no longer applies to this one), and
// the C++ library's sleep (MinGW's winpthreads) cuts a request to whole
// milliseconds, so that one under a millisecond does not wait at all. A
// waitable timer of high resolution (Windows 10 1803 and later) waits in
// units of 100 ns; where the system refuses one (older systems), a plain
// waitable timer waits with the resolution raised to 1 ms for the time of
// the wait. (Wine 8 takes the flag, but its timers count whole
// milliseconds.)

#include "SysUtils.h"

#include <windows.h>

#include <timeapi.h>

#include <algorithm>
#include <chrono>
#include <thread>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using namespace std::chrono;

class TTimer {
public:
    TTimer()
        : FHandle(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS)),
          FHighResolution(FHandle != nullptr) {
        if (!FHandle)
            FHandle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    ~TTimer() {
        if (FHandle)
            CloseHandle(FHandle);
    }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // Waits about that long; false where the timer cannot be used.
    bool Wait(nanoseconds Time) const {
        if (!FHandle)
            return false;
        LARGE_INTEGER Due;
        Due.QuadPart = -static_cast<LONGLONG>((Time.count() + 99) / 100); // relative, 100 ns
        if (!FHighResolution)
            timeBeginPeriod(1);
        const bool Waited = SetWaitableTimer(FHandle, &Due, 0, nullptr, nullptr, FALSE) &&
                            WaitForSingleObject(FHandle, INFINITE) == WAIT_OBJECT_0;
        if (!FHighResolution)
            timeEndPeriod(1);
        return Waited;
    }

private:
    HANDLE FHandle;
    bool FHighResolution;
};

} // namespace

// Called from the user-interface thread only: the timer and what it learnt
// are the process's.
void Sleep(std::int32_t Milliseconds) {
    // A negative count would mean days or for ever to the system's sleep;
    // here it waits nothing, as 0 does.
    if (Milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    // A timer fires later than asked: by the time the system takes to wake
    // the thread, and on a system whose timers count whole milliseconds
    // (Wine's) by up to one more. Each wait asks the timer for that much
    // less, so that it wakes a little before the end of the pause, and the
    // rest passes in yields: never less than asked, and on average hardly
    // more. What it learns: a wake past the end adds all of its lateness, an
    // early one takes back a little of the time it left. Where the timer
    // counts whole milliseconds, the yields take the last one of a pause.
    static const TTimer Timer;
    static nanoseconds Late{0};
    const nanoseconds Wanted = milliseconds(Milliseconds);
    const auto Start = steady_clock::now();
    const nanoseconds Asked = Wanted - std::min(Late, Wanted);
    if (Asked > nanoseconds{0} && !Timer.Wait(Asked))
        std::this_thread::sleep_for(Asked);
    const nanoseconds Error = steady_clock::now() - Start - Wanted;
    Late = std::clamp(Late + (Error > nanoseconds{0} ? Error : Error / 16), nanoseconds{0},
                      nanoseconds{milliseconds(2)});
    while (steady_clock::now() - Start < Wanted)
        std::this_thread::yield();
}
