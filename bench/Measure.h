#pragma once

// What the benchmarks share: timing a body once per iteration, running a
// plain client (the true floor) for a round, and writing the figures.

#include "Trees.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The times of a benchmark's iterations, in seconds.
class TSeries {
public:
    void Add(double Seconds) { FSeconds.push_back(Seconds); }
    bool Empty() const { return FSeconds.empty(); }
    // The fastest: the iteration least disturbed by whatever else the
    // machine does.
    double Fastest() const { return *std::min_element(FSeconds.begin(), FSeconds.end()); }
    // The median: for rounds set side by side with another's.
    double Median() const {
        std::vector<double> Sorted = FSeconds;
        std::sort(Sorted.begin(), Sorted.end());
        const std::size_t N = Sorted.size();
        return N % 2 == 1 ? Sorted[N / 2] : (Sorted[N / 2 - 1] + Sorted[N / 2]) / 2;
    }

private:
    std::vector<double> FSeconds;
};

// Runs Body once per iteration, timing each; returns the times. Body may
// return the seconds to count itself (a std::optional<double>, empty when it
// failed: the benchmark is then skipped) or nothing, and is timed whole.
template <class TBody> TSeries Measure(benchmark::State& State, std::int64_t Elements, TBody Body) {
    using Clock = std::chrono::steady_clock;
    TSeries Series;
    for (auto _ : State) {
        const auto Start = Clock::now();
        double Seconds = 0;
        if constexpr (std::is_void_v<decltype(Body())>) {
            Body();
            Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
        } else {
            const std::optional<double> Took = Body();
            if (!Took) {
                State.SkipWithError("the drawing did not end");
                return Series;
            }
            Seconds = *Took;
        }
        State.SetIterationTime(Seconds);
        Series.Add(Seconds);
    }
    State.SetItemsProcessed(Elements * State.iterations());
    return Series;
}

// One round of a plain client beside the benchmark (bench_floor_NAME, found
// beside it): the nanoseconds per element of its loop and until the window
// system has the picture; empty when it fails.
struct TFloorRound {
    double LoopNs = 0;
    double ScreenNs = 0;
};
inline std::optional<TFloorRound> RunFloor(const QString& Name, TPoint A, TPoint B,
                                           const QStringList& Extra = {}) {
    QProcess Floor;
    Floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList Arguments{QString::number(A.X), QString::number(A.Y), QString::number(B.X),
                          QString::number(B.Y), QStringLiteral("1")};
    Floor.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_floor_") + Name,
                Arguments + Extra);
    if (!Floor.waitForFinished(600000) || Floor.exitStatus() != QProcess::NormalExit ||
        Floor.exitCode() != 0)
        return std::nullopt;
    TFloorRound Round;
    if (std::sscanf(Floor.readAllStandardOutput().constData(), "loop %lf screen %lf", &Round.LoopNs,
                    &Round.ScreenNs) != 2)
        return std::nullopt;
    return Round;
}

// The option --figures FILE, taken out of the command line (after Google
// Benchmark took its own); null where it is not given.
inline const char* TakeFiguresOption(int& Argc, char** Argv) {
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::strcmp(Argv[I], "--figures") == 0) {
            const char* File = Argv[I + 1];
            for (int J = I; J + 2 <= Argc; ++J)
                Argv[J] = Argv[J + 2];
            Argc -= 2;
            return File;
        }
    return nullptr;
}

// Writes each figure as a line "NAME VALUE": for setting the figures of one
// run or platform against another's.
inline void WriteFigures(const char* Path, const std::map<std::string, double>& Figures) {
    if (!Path)
        return;
    if (std::FILE* File = std::fopen(Path, "w")) {
        for (const auto& [Name, Value] : Figures)
            std::fprintf(File, "%s %.4f\n", Name.c_str(), Value);
        std::fclose(File);
    }
}
