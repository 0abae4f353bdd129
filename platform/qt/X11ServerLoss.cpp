/*
 * Swaps the process's SIGPIPE action for an empty handler in the constructor and puts the saved
 * one back in the destructor. FBefore is filled only once the swap has succeeded, so it also tells
 * the destructor whether there is anything to undo.
 */
#include "X11ServerLoss.h"

#include <QGuiApplication>

#if defined(ORVANE_HAVE_XCB)
#include <csignal>

struct TX11ServerLoss::TBefore {
    struct sigaction Action = {};
};

namespace {
void Unheeded(int) {}
} // namespace

TX11ServerLoss::TX11ServerLoss() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto Before = std::make_unique<TBefore>();
    if (sigaction(SIGPIPE, nullptr, &Before->Action) != 0 || Before->Action.sa_handler != SIG_DFL ||
        (Before->Action.sa_flags & SA_SIGINFO) != 0)
        return; // ignored or handled already, as whoever started the program chose
    struct sigaction Catch = {};
    Catch.sa_handler = Unheeded;
    sigemptyset(&Catch.sa_mask);
    // SA_RESTART has system calls the signal interrupts resume where they can, rather than fail
    // with EINTR.
    Catch.sa_flags = SA_RESTART;
    if (sigaction(SIGPIPE, &Catch, nullptr) == 0)
        FBefore = std::move(Before);
}

TX11ServerLoss::~TX11ServerLoss() {
    if (FBefore)
        sigaction(SIGPIPE, &FBefore->Action, nullptr);
}

#else

struct TX11ServerLoss::TBefore {};
TX11ServerLoss::TX11ServerLoss() = default;
TX11ServerLoss::~TX11ServerLoss() = default;

#endif
