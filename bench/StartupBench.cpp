// Start-up: from starting a program to its window being mapped on the X
// server, and the process's peak memory by then. Measures this program and,
// in the same run, its reference, a plain Qt Widgets program with a window
// holding the same two controls, and that program with an empty window.
//   bench_startup ORVANE_TREE MINIMAL_WINDOW [--figures FILE]   (on an X server: DISPLAY)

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
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::vector<std::string>> Programs; // name -> command line
struct TFigures {
    double FastestMs = 0;
    double MedianMs = 0;
    double PeakMiB = 0;
};
std::map<std::string, TFigures> Figures;

struct Start {
    double Seconds = 0;
    long PeakKiB = 0;
};

// Starts the program and waits for the first window it maps; then ends it.
Display* Dpy = nullptr; // watching the root window for windows being mapped

Start StartOnce(const std::vector<std::string>& Command) {
    XSync(Dpy, True); // drops what is left from the start before
    const auto Begin = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        std::vector<char*> Argv;
        Argv.reserve(Command.size() + 1);
        for (const std::string& Word : Command)
            Argv.push_back(const_cast<char*>(Word.c_str()));
        Argv.push_back(nullptr);
        execv(Argv[0], Argv.data());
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

// Each round starts every program once, in turn, so that whatever else the
// machine does falls on all of them alike. The figures are the fastest start
// of each, the one least disturbed, and the median, with the largest peak;
// after one start of each to warm the caches of the system.
void BM_StartUp(benchmark::State& State) {
    std::map<std::string, std::vector<double>> Seconds;
    std::map<std::string, long> PeakKiB;
    for (const auto& [Name, Command] : Programs)
        StartOnce(Command);
    for (auto _ : State) {
        for (const auto& [Name, Command] : Programs) {
            const Start S = StartOnce(Command);
            if (Name == "orvane_tree")
                State.SetIterationTime(S.Seconds);
            Seconds[Name].push_back(S.Seconds);
            PeakKiB[Name] = std::max(PeakKiB[Name], S.PeakKiB);
        }
    }
    for (auto& [Name, Times] : Seconds) {
        std::sort(Times.begin(), Times.end());
        Figures[Name] = {Times.front() * 1e3, Times[Times.size() / 2] * 1e3,
                         static_cast<double>(PeakKiB[Name]) / 1024.0};
        State.counters[Name + "_fastest_ms"] = Times.front() * 1e3;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    const char* FiguresFile = nullptr;
    if (argc == 5 && std::strcmp(argv[3], "--figures") == 0) {
        FiguresFile = argv[4];
        argc = 3;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ORVANE_TREE MINIMAL_WINDOW\n", argv[0]);
        return 2;
    }
    Programs = {{"orvane_tree", {argv[1]}},
                {"qt_window_with_controls", {argv[2]}},
                {"qt_window_empty", {argv[2], "--empty"}}};
    Dpy = XOpenDisplay(nullptr);
    if (!Dpy) {
        std::fprintf(stderr, "%s: no X server to start on (DISPLAY)\n", argv[0]);
        return 1;
    }
    fcntl(ConnectionNumber(Dpy), F_SETFD, FD_CLOEXEC); // not for the programs started
    XSelectInput(Dpy, DefaultRootWindow(Dpy), SubstructureNotifyMask);
    benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const TFigures& App = Figures["orvane_tree"];
    std::printf("\nRatios to a plain Qt program (goal: start-up at most 1.1 times the window\n"
                "with the same controls), fastest start (median):\n");
    for (const char* Reference : {"qt_window_with_controls", "qt_window_empty"}) {
        const TFigures& Ref = Figures[Reference];
        std::printf("%-44s %8.2f (%.2f)  %.1f / %.1f ms\n",
                    ("start-up time, against " + std::string(Reference)).c_str(),
                    App.FastestMs / Ref.FastestMs, App.MedianMs / Ref.MedianMs, App.FastestMs,
                    Ref.FastestMs);
        std::printf("%-44s %8.2f\n", ("peak memory, against " + std::string(Reference)).c_str(),
                    App.PeakMiB / Ref.PeakMiB);
    }
    if (std::FILE* File = FiguresFile ? std::fopen(FiguresFile, "w") : nullptr) {
        for (const auto& [Name, F] : Figures)
            std::fprintf(File, "%s_fastest_ms %.2f\n%s_median_ms %.2f\n", Name.c_str(), F.FastestMs,
                         Name.c_str(), F.MedianMs);
        std::fclose(File);
    }
    return 0;
}
