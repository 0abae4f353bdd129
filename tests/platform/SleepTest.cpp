// The pause: never shorter than asked, also where the system's own sleep
// can end early or the pause learns to sleep less than asked, and on
// average close to it (within a bound that a wait in whole timer ticks of
// Windows' 15.6 ms, or one cut to whole milliseconds, cannot meet). The
// figures go to the log; the pace of a drawing is measured by the
// benchmarks.

#include "SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

TEST(Sleep, NeverShorterThanAskedAndCloseOnAverage) {
    using namespace std::chrono;
    for (const int Pause : {1, 2, 10}) {
        SCOPED_TRACE(Pause);
        const int Count = 1000 / Pause;
        Sleep(Pause); // the first wait learns how late the system wakes
        double Shortest = 1e9;
        double Total = 0;
        for (int I = 0; I < Count; ++I) {
            const auto Start = steady_clock::now();
            Sleep(Pause);
            const double Ms = duration<double, std::milli>(steady_clock::now() - Start).count();
            Shortest = std::min(Shortest, Ms);
            Total += Ms;
        }
        const double Mean = Total / Count;
        std::printf("Sleep(%d): %d waits, mean %.4f ms (%.3f of the pause), shortest %.4f ms\n",
                    Pause, Count, Mean, Mean / Pause, Shortest);
        EXPECT_GE(Shortest, Pause);
        EXPECT_LT(Mean, 1.5 * Pause + 1);
    }
}

} // namespace
