/*
 * On Wayland a watcher thread sleeps until the destructor sets FFinished or the limit passes; in
 * the second case it ends the whole process.
 */
#include "TeardownDeadline.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

TTeardownDeadline::TTeardownDeadline(std::chrono::seconds Limit) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The name is taken now: the application object is on its way out when
    // the limit passes.
    FWatch = std::thread([this, Limit, Name = QCoreApplication::applicationName().toStdString()] {
        std::unique_lock Lock(FMutex);
        // The predicate makes a finish that comes before the wait count, and ignores spurious
        // wakeups.
        if (!FDone.wait_for(Lock, Limit, [this] { return FFinished; })) {
            std::fprintf(stderr,
                         "%s: Qt's teardown did not end within %d s, so the program ends "
                         "without it (Qt 6.4's Wayland client can hang there)\n",
                         Name.c_str(), static_cast<int>(Limit.count()));
            std::fflush(stderr);
            // _Exit runs no static destructors or atexit handlers, which could otherwise wait on
            // the stuck teardown.
            std::_Exit(EXIT_SUCCESS);
        }
    });
}

TTeardownDeadline::~TTeardownDeadline() {
    // Off Wayland no thread was started.
    if (!FWatch.joinable())
        return;
    {
        const std::lock_guard Lock(FMutex);
        FFinished = true;
    }
    FDone.notify_one();
    FWatch.join();
}
