#include "X11FlushPacing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimerEvent>
#include <QWindow>

#if defined(ORVANE_HAVE_XCB)
#if QT_CONFIG(xcb)
#define ORVANE_X11_PACING
#endif
#endif

#if defined(ORVANE_X11_PACING)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
constexpr char MarkerName[] = "_ORVANE_TREE_REPAINT_TAKEN";
constexpr int LostAfterMs = 16;
// A repaint costs Qt about a tenth of a millisecond here, whatever it holds:
// one a millisecond at most keeps repaints to a tenth of a drawing's time.
// A pause is a whole number of milliseconds and never shorter than asked,
// so a change made before a pause is due when the pause is over.
constexpr int MinIntervalMs = 1;
constexpr qint64 MinIntervalNs = qint64{MinIntervalMs} * 1000 * 1000;
// The posted event that asks for the repaint.
const QEvent::Type RepaintEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

TX11FlushPacing* TX11FlushPacing::Create(QWidget& Widget) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->connection())
        return nullptr;
    return new TX11FlushPacing(Widget, X11->connection());
}

TX11FlushPacing::TX11FlushPacing(QWidget& Widget, xcb_connection_t* Connection)
    : QObject(&Widget), FWidget(Widget), FConnection(Connection) {
    static std::uint32_t Instances = 0;
    FId = ++Instances;
    FAtomCookie = xcb_intern_atom(FConnection, 0, sizeof MarkerName - 1, MarkerName).sequence;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TX11FlushPacing::~TX11FlushPacing() {
    if (QCoreApplication* App = QCoreApplication::instance())
        App->removeNativeEventFilter(this);
    if (FAtomCookie != 0)
        std::free(xcb_intern_atom_reply(FConnection, {FAtomCookie}, nullptr));
}

void TX11FlushPacing::Update(const QRect& Rect) {
    // An element's triangle lies on its square: a change that overlaps the
    // one before joins it.
    FPending.AddJoining(Rect);
    Changed();
    Schedule();
}

// Between drawings the repaint comes with a pass of the event loop once the
// marker of the last repaint is back and a millisecond has passed since
// that repaint; in a drawing, also at the start of its next pass once the
// millisecond has passed (RepaintIfDue).
void TX11FlushPacing::Schedule() {
    if (FPending.Empty() || FAwaiting || FPosted || FDue.isActive())
        return;
    if (const qint64 Left = NsUntilDue(); Left > 0) {
        // In whole milliseconds, rounded up: never before it is due.
        FDue.start(static_cast<int>((Left + 999999) / 1000000), Qt::PreciseTimer, this);
        return;
    }
    FPosted = true;
    QCoreApplication::postEvent(this, new QEvent(RepaintEvent));
}

qint64 TX11FlushPacing::NsUntilDue() const {
    return FSinceRepaint.isValid() ? MinIntervalNs - FSinceRepaint.nsecsElapsed() : 0;
}

// Before a pass of a drawing, after a pause: a millisecond after the last
// repaint the changes are repainted, whether or not the marker has been
// read yet (it is back by then on any server that answers within the
// millisecond, but Qt hands it on only in the pass). A posted repaint then
// finds nothing to do.
void TX11FlushPacing::RepaintIfDue() {
    if (!FPending.Empty() && PausedSinceChange() && NsUntilDue() <= 0)
        Repaint();
}

bool TX11FlushPacing::event(QEvent* Event) {
    if (Event->type() == RepaintEvent) {
        FPosted = false;
        if (!FAwaiting)
            Repaint();
        return true;
    }
    if (Event->type() == QEvent::Timer) {
        const int Timer = static_cast<QTimerEvent*>(Event)->timerId();
        if (Timer == FLost.timerId()) {
            MarkerBack();
            return true;
        }
        if (Timer == FDue.timerId()) {
            FDue.stop();
            Schedule();
            return true;
        }
    }
    return QObject::event(Event);
}

void TX11FlushPacing::Repaint() {
    if (FPending.Empty())
        return;
    FSinceRepaint.start();
    FWidget.repaint(FPending.Take()); // painted and handed to the server at once
    const QWindow* Window = FWidget.window()->windowHandle();
    if (FAtomCookie != 0) {
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(FConnection, {FAtomCookie}, nullptr);
        FAtomCookie = 0;
        FAtom = Reply ? Reply->atom : 0;
        std::free(Reply);
    }
    if (!Window || FAtom == 0)
        return; // nothing to pace by: the next change repaints at once
    // Sent to the window with no event mask, the message goes to the client
    // that made the window, this program, and to no one else.
    xcb_client_message_event_t Marker;
    std::memset(&Marker, 0, sizeof Marker);
    Marker.response_type = XCB_CLIENT_MESSAGE;
    Marker.format = 32;
    Marker.window = static_cast<xcb_window_t>(Window->winId());
    Marker.type = FAtom;
    Marker.data.data32[0] = FId;
    Marker.data.data32[1] = ++FMarker;
    xcb_send_event(FConnection, 0, Marker.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&Marker));
    xcb_flush(FConnection);
    FAwaiting = true;
    FLost.start(LostAfterMs, this);
}

void TX11FlushPacing::MarkerBack() {
    FAwaiting = false;
    FLost.stop();
    Schedule();
}

bool TX11FlushPacing::nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) {
    if (FAtom == 0 || Type != "xcb_generic_event_t")
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    if ((Event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* Marker = reinterpret_cast<const xcb_client_message_event_t*>(Event);
    if (Marker->type != FAtom || Marker->format != 32 || Marker->data.data32[0] != FId)
        return false; // not a marker, or another paper's
    // A marker that comes after it counted as lost is dropped as well.
    if (FAwaiting && Marker->data.data32[1] == FMarker)
        MarkerBack();
    return true; // the program's own message: nothing for Qt
}

#else

TX11FlushPacing* TX11FlushPacing::Create(QWidget&) {
    return nullptr;
}
TX11FlushPacing::~TX11FlushPacing() = default;
void TX11FlushPacing::Update(const QRect&) {}
bool TX11FlushPacing::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}
bool TX11FlushPacing::event(QEvent* Event) {
    return QObject::event(Event);
}
void TX11FlushPacing::RepaintIfDue() {}

#endif
