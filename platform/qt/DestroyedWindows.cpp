#include "DestroyedWindows.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <cstdint>
#include <utility>

namespace {
// The X11 core protocol's DestroyNotify, as libxcb lays it out and Qt's X11
// platform hands it to its filters (xcb_destroy_notify_event_t). Its own
// layout, so that the program needs no X11 headers to build.
constexpr std::uint8_t DestroyNotify = 17;
struct TDestroyNotifyEvent {
    std::uint8_t ResponseType; // its top bit set: sent by a client, not by the server
    std::uint8_t Unused;
    std::uint16_t Sequence;
    std::uint32_t Event;  // the window whose watch reports it
    std::uint32_t Window; // the window destroyed
};
} // namespace

class TDestroyedWindows::TFilter : public QAbstractNativeEventFilter {
public:
    explicit TFilter(TDestroyed Destroyed) : FDestroyed(std::move(Destroyed)) {}

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t")
            return false;
        // Only the server's own word counts: a client could send the event
        // for a window that is still there.
        const auto* Event = static_cast<const TDestroyNotifyEvent*>(Message);
        if (Event->ResponseType != DestroyNotify || Event->Event != Event->Window)
            return false;
        for (QWindow* Window : QGuiApplication::allWindows())
            // handle(): only a window that has its X11 window; winId() would
            // make one for any other.
            if (Window->handle() && Window->winId() == Event->Window) {
                FDestroyed(Window);
                break;
            }
        return false;
    }

private:
    TDestroyed FDestroyed;
};

TDestroyedWindows::TDestroyedWindows(TDestroyed Destroyed)
    : FFilter(std::make_unique<TFilter>(std::move(Destroyed))) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCoreApplication::instance()->installNativeEventFilter(FFilter.get());
}

TDestroyedWindows::~TDestroyedWindows() {
    if (QCoreApplication* App = QCoreApplication::instance())
        App->removeNativeEventFilter(FFilter.get());
}
