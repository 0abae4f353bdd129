// The standard streams on the POSIX systems (Linux, macOS and the rest).

#include "StandardStreams.h"
#include "SysUtils.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes all of Text to a stream's file descriptor; returns the failure's
// number, or 0. Written past the buffers of the C library, so that nothing
// of a failed write is left for exit() to try again. A pipe whose reader is
// gone would end the process with SIGPIPE, silently; for the time of the
// write the signal is ignored, the write fails with EPIPE, and that is said.
int WriteAll(int Fd, std::string_view Text) {
    struct sigaction Ignore = {};
    struct sigaction Before = {};
    Ignore.sa_handler = SIG_IGN;
    sigemptyset(&Ignore.sa_mask);
    const bool Ignored = sigaction(SIGPIPE, &Ignore, &Before) == 0;
    int Error = 0;
    while (!Text.empty()) {
        const ssize_t Written = write(Fd, Text.data(), Text.size());
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0) {
            Error = Written < 0 ? errno : EIO;
            break;
        }
        Text.remove_prefix(static_cast<std::size_t>(Written));
    }
    if (Ignored)
        sigaction(SIGPIPE, &Before, nullptr);
    return Error;
}

} // namespace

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

std::string ShowCommandLineAnswer(std::string_view Text) {
    const int Error = WriteAll(STDOUT_FILENO, Text);
    return Error == 0 ? std::string() : std::string(std::strerror(Error));
}

void ShowFailure(std::string_view Text) {
    std::string Line(Text);
    Line += '\n';
    WriteAll(STDERR_FILENO, Line);
}
