#pragma once

// Requests written to an X server that has stopped taking them.
//
// Needed for Qt 6's X11 platform (xcb; seen with Qt 6.4.2 and libxcb 1.15):
// libxcb writes requests with writev() and sendmsg() without MSG_NOSIGNAL,
// so a request written once the server has gone, before Qt's reading thread
// has seen the connection end, raises SIGPIPE. Its default action ends the
// program at once and without a word (status 141), where Qt would say "The
// X11 connection broke" and end with status 1. The race is narrow (a
// repaint or the field's blinking cursor just as the server ends); a run
// under emulation lost it. While Qt runs on X11, SIGPIPE is caught by a
// handler that does nothing: the write fails with EPIPE instead, libxcb
// marks the connection broken, and Qt says so and ends as when it reads the
// end. The handler is the whole process's: any other write to a pipe or
// socket whose reader has gone fails with EPIPE too, for its caller to
// report, where it would have ended the program unannounced. Unlike an
// ignored signal, a handler is not passed on to a program this one starts.
// Only where SIGPIPE was at its default action; the action found is put
// back when the object ends. What would let it go: a libxcb that writes
// with MSG_NOSIGNAL.

#include <memory>

class TX11ServerLoss {
public:
    // Acts if Qt has started on X11.
    TX11ServerLoss();
    ~TX11ServerLoss();
    TX11ServerLoss(const TX11ServerLoss&) = delete;
    TX11ServerLoss& operator=(const TX11ServerLoss&) = delete;

private:
    struct TBefore;
    std::unique_ptr<TBefore> FBefore; // set while the handler is in place
};
