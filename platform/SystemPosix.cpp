// What the POSIX systems (Linux, macOS and the rest) do their own way: the
// standard streams, the help for Qt's options, the answer to the command
// line, and the pause, for which their sleep is fine-grained.

#include "SysUtils.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void OpenStandardStreams() {
    // open() takes the lowest free number, so the closed ones fill up in order.
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int Opened = open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Opened != Fd && Opened >= 0) {
            dup2(Opened, Fd);
            close(Opened);
        }
    }
}

std::string_view QtCommandLineHelp() {
#if defined(__APPLE__)
    return "Every other option is Qt's, such as -style NAME.\n"
           "\n"
           "Environment: QT_SCALE_FACTOR.\n";
#else
    return "Every other option is Qt's, such as -platform NAME (xcb, wayland) or\n"
           "-display DISPLAY.\n"
           "\n"
           "Environment: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, QT_SCALE_FACTOR,\n"
           "QT_XCB_NO_MITSHM; see orvane_tree(1).\n";
#endif
}

bool ShowCommandLineAnswer(std::string_view Text) {
    return WriteStandardOutput(Text);
}

void Sleep(std::int32_t Milliseconds) {
    using namespace std::chrono;
    // A negative count would mean days or for ever on the platform this
    // program comes from; here it waits nothing, as 0 does.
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
