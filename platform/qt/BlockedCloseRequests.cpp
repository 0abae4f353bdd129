/*
 * A handler in Qt's window system event path sees each event before Qt acts on it. It reports a
 * close request for a window other than the current modal one, then passes the event on. The
 * handler lives as long as the TBlockedCloseRequests that owns it.
 */
#include "BlockedCloseRequests.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <utility>

class TBlockedCloseRequests::TWatch : public QWindowSystemEventHandler {
public:
    explicit TWatch(TCloseRequested CloseRequested) : FCloseRequested(std::move(CloseRequested)) {}

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* Event) override {
        if (Event->type == QWindowSystemInterfacePrivate::Close) {
            QWindow* Window =
                static_cast<QWindowSystemInterfacePrivate::CloseEvent*>(Event)->window;
            // Null while no modal window is up, so nothing is reported then.
            const QWindow* Modal = QGuiApplication::modalWindow();
            if (Window && Modal && Window != Modal)
                FCloseRequested(Window);
        }
        return QWindowSystemEventHandler::sendEvent(Event);
    }

private:
    TCloseRequested FCloseRequested;
};

TBlockedCloseRequests::TBlockedCloseRequests(TCloseRequested CloseRequested)
    : FWatch(std::make_unique<TWatch>(std::move(CloseRequested))) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(FWatch.get());
}

TBlockedCloseRequests::~TBlockedCloseRequests() {
    // Must come before FWatch frees the handler, since Qt keeps only a raw pointer.
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(FWatch.get());
}
