#include "IdleEventPasses.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstring>

// Qt's own dispatcher on the Unix systems, as 6.4 has it. Its private
// parts differ from release to release, so a later Qt makes every pass
// until this has been checked against its dispatcher.
#if defined(Q_OS_UNIX) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define ORVANE_IDLE_PASSES 1
#include <QtCore/private/qeventdispatcher_unix_p.h>
#include <QtCore/private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <ctime>
#endif

TIdleEventPasses::TIdleEventPasses() {
#ifdef ORVANE_IDLE_PASSES
    QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance();
    if (!Dispatcher)
        return;
    // The dispatchers whose passes are known, exactly: that of QEventDispatcherUNIX, then on
    // X11 the queue of Qt's reading thread and a flush, then the window system's queue.
    const char* Class = Dispatcher->metaObject()->className();
    const QString Platform = QGuiApplication::platformName();
    if ((Platform.startsWith(QLatin1String("wayland")) &&
         std::strcmp(Class, "QUnixEventDispatcherQPA") == 0) ||
        (Platform == QLatin1String("xcb") && std::strcmp(Class, "QXcbUnixEventDispatcher") == 0))
        FDispatcher = Dispatcher;
#endif
}

bool TIdleEventPasses::Skip() {
#ifdef ORVANE_IDLE_PASSES
    if (!FDispatcher)
        return false;
    QObjectPrivate* Object = QObjectPrivate::get(FDispatcher);
    auto* D = static_cast<QEventDispatcherUNIXPrivate*>(Object);
    // Each as the pass itself would find it: posted events not yet sent, a
    // wake-up not yet taken, the window system's events, a socket to poll,
    // a timer due (Qt rounds a wait up to whole milliseconds, so none that
    // is due shows a wait).
    timespec Wait{};
    const bool Waiting = !Object->threadData.loadRelaxed()->canWaitLocked() ||
                         D->threadPipe.wakeUps.loadAcquire() != 0 ||
                         QWindowSystemInterface::windowSystemEventsQueued() != 0 ||
                         !D->socketNotifiers.isEmpty() || !D->pendingNotifiers.isEmpty() ||
                         (D->timerList.timerWait(Wait) && Wait.tv_sec == 0 && Wait.tv_nsec == 0);
    const bool Made = Waiting || FFollowUp;
    FFollowUp = Waiting;
    return !Made;
#else
    return false;
#endif
}
