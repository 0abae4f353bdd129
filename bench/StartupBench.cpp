// Start-up: from starting a program to its window being mapped on the X
// server, and the process's peak memory by then. Measures this program and a
// minimal Qt Widgets program with an empty window, the floor, in one run.
//   bench_startup ORVANE_TREE MINIMAL_WINDOW   (on an X server: DISPLAY)

#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> Programs;              // name -> path
std::map<std::string, std::pair<double, double>> Figures; // name -> (ms, peak MiB)

struct Start {
    double Seconds = 0;
    long PeakKiB = 0;
};

// Starts the program and waits for the first window it maps; then ends it.
Display* Dpy = nullptr; // watching the root window for windows being mapped

Start StartOnce(const std::string& Path) {
    XSync(Dpy, True); // drops what is left from the start before
    const auto Begin = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        execl(Path.c_str(), Path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first window mapped after the start; Qt maps only its main window.
    XEvent Event;
    do
        XNextEvent(Dpy, &Event);
    while (Event.type != MapNotify);

    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count();
    kill(Child, SIGKILL);
    int ExitStatus = 0;
    rusage Usage{};
    wait4(Child, &ExitStatus, 0, &Usage);
    return {Seconds, Usage.ru_maxrss};
}

// The figures are the fastest start of all and the largest peak: the start
// least disturbed by the rest of the machine, after one start to warm the
// caches of the system.
void BM_StartUp(benchmark::State& State, const std::string& Name) {
    StartOnce(Programs[Name]);
    double Fastest = 1e300;
    long PeakKiB = 0;
    for (auto _ : State) {
        const Start S = StartOnce(Programs[Name]);
        State.SetIterationTime(S.Seconds);
        Fastest = std::min(Fastest, S.Seconds);
        PeakKiB = std::max(PeakKiB, S.PeakKiB);
    }
    State.counters["fastest_ms"] = Fastest * 1e3;
    State.counters["peak_MiB"] = static_cast<double>(PeakKiB) / 1024.0;
    Figures[Name] = {Fastest * 1e3, static_cast<double>(PeakKiB) / 1024.0};
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ORVANE_TREE MINIMAL_WINDOW\n", argv[0]);
        return 2;
    }
    Programs = {{"orvane_tree", argv[1]}, {"minimal_qt_window", argv[2]}};
    Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "%s: no X server to start on (DISPLAY)\n", argv[0]);
        return 1;
    }
    fcntl(ConnectionNumber(Dpy), F_SETFD, FD_CLOEXEC); // not for the programs started
    XSelectInput(Dpy, DefaultRootWindow(Dpy), SubstructureNotifyMask);
    for (const auto& [Name, Path] : Programs)
        benchmark::RegisterBenchmark(("BM_StartUp/" + Name).c_str(), BM_StartUp, Name)
            ->Iterations(20)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& [AppMs, AppMiB] = Figures["orvane_tree"];
    const auto& [MinMs, MinMiB] = Figures["minimal_qt_window"];
    std::printf("\nRatios to the minimal Qt program:\n");
    std::printf("%-44s %8.2f\n", "start-up time", AppMs / MinMs);
    std::printf("%-44s %8.2f\n", "peak memory", AppMiB / MinMiB);
    return 0;
}
