// The cost of the tree's geometry and growth alone: the whole diagonal tree
// of an 800 x 600 paper with a handler that only counts.

#include "Growth.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_GrowTreeDiagonal(benchmark::State& State) {
    std::int64_t Elements = 0;
    for (auto _ : State) {
        std::int64_t Count = 0;
        GrowTree({0, 0}, {799, 599}, [&](TPoint A, TPoint, TPoint, TPoint, TPoint E) {
            benchmark::DoNotOptimize(A);
            benchmark::DoNotOptimize(E);
            ++Count;
        });
        Elements += Count;
    }
    State.SetItemsProcessed(Elements);
    State.counters["ns_per_element"] = benchmark::Counter(
        static_cast<double>(Elements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GrowTreeDiagonal)->Unit(benchmark::kMillisecond);

} // namespace
