// Which passes through Qt's events the program leaves out: on the unit
// tests' offscreen platform none; on X11 and Wayland (run there by
// e2e.units.*) only those that would find nothing, for each way in which
// something can wait for a pass.

#include "qt/IdleEventPasses.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

bool PassesLeftOut() {
    const QString Platform = QGuiApplication::platformName();
    return Platform == QLatin1String("xcb") || Platform.startsWith(QLatin1String("wayland"));
}

// Lets the events through until a pass may be left out: the compositor's
// answers to the window system's start may still come in.
testing::AssertionResult Settled(TIdleEventPasses& Passes) {
    for (int Round = 0; Round < 200; ++Round) {
        if (Passes.Skip())
            return testing::AssertionSuccess();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return testing::AssertionFailure() << "every pass was still made after a second";
}

TEST(IdleEventPassesTest, EveryPassIsMadeElsewhere) {
    if (PassesLeftOut())
        GTEST_SKIP() << "on X11 and Wayland passes are left out";
    TIdleEventPasses Passes;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_FALSE(Passes.Skip());
    EXPECT_FALSE(Passes.Skip());
}

// One way in which something waits for a pass; what it returns holds what
// must outlive the check.
struct TWaitingCase {
    const char* Name;
    std::function<std::shared_ptr<void>()> Make;
};

const TWaitingCase WaitingCases[] = {
    {"an event posted",
     [] {
         auto Receiver = std::make_shared<QObject>();
         QCoreApplication::postEvent(Receiver.get(), new QEvent(QEvent::User));
         return Receiver;
     }},
    {"a timer due now",
     [] {
         auto Timer = std::make_shared<QTimer>();
         Timer->setSingleShot(true);
         Timer->start(0);
         return Timer;
     }},
    {"a timer that has come due",
     [] {
         auto Timer = std::make_shared<QTimer>();
         Timer->setSingleShot(true);
         Timer->setTimerType(Qt::PreciseTimer);
         Timer->start(20);
         std::this_thread::sleep_for(std::chrono::milliseconds(40));
         return Timer;
     }},
    {"a wake-up from another thread",
     [] {
         std::thread([] { QAbstractEventDispatcher::instance(qApp->thread())->wakeUp(); }).join();
         return std::shared_ptr<void>();
     }},
    {"a socket of the main thread",
     [] {
         int Pipe[2];
         if (pipe(Pipe) != 0)
             return std::shared_ptr<void>();
         auto Notifier = std::make_shared<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
         return std::shared_ptr<void>(Notifier.get(), [Notifier, Pipe](void*) mutable {
             Notifier.reset();
             close(Pipe[0]);
             close(Pipe[1]);
         });
     }},
};

TEST(IdleEventPassesTest, OnlyPassesWithNothingWaitingAreLeftOut) {
    if (!PassesLeftOut())
        GTEST_SKIP() << "passes are left out on X11 and Wayland only";
    TIdleEventPasses Passes;
    ASSERT_TRUE(Settled(Passes));
    EXPECT_TRUE(Passes.Skip()) << "with nothing waiting";

    // A timer not yet due waits for no pass.
    {
        QTimer Later;
        Later.start(10000);
        EXPECT_TRUE(Passes.Skip()) << "with a timer due in 10 s";
    }

    for (const TWaitingCase& Case : WaitingCases) {
        SCOPED_TRACE(Case.Name);
        ASSERT_TRUE(Settled(Passes));
        {
            const std::shared_ptr<void> Held = Case.Make();
            EXPECT_FALSE(Passes.Skip());
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // The pass that found something is followed by one more.
            EXPECT_FALSE(Passes.Skip());
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace
