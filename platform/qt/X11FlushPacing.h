#pragma once

// Repaints a widget's small changes on an X server together, as fast as the
// server takes them and at most once a millisecond, rather than once per
// change.
//
// Needed for Qt 6's X11 platform (xcb; seen with 6.4.2 and Xvfb). Each
// repaint there paints the changed region into the backing store and sends
// it at once: a painter opened on the store, the region's pixels put to the
// server, a flush. For a drawing that changes a few pixels per element and
// lets the events through after each, that path costs several times the
// element itself (the tree (100,500)-(200,500) flushes 948 times), while the
// server could take the changes of many elements in one piece. Qt's own
// pacing of updates (QWindow::requestUpdate) waits a 5 ms timer on X11, which
// holds back every change that long. Here a repaint is followed by a marker,
// a client message the server sends straight back to this program once it
// has handled every request before it, the repaint's pixels included; the
// changes that come meanwhile are gathered and repainted together when the
// marker is back and a millisecond has passed since the last repaint
// (each costs Qt about a tenth of one, however little it holds). In a
// drawing the changes are also repainted at the start of each pass of the
// event loop after a pause, a millisecond after the last repaint, marker
// or not (see PacedRepaints.h): the element painted before a pause reaches
// the screen right after it. So a change waits at most a millisecond and a round trip
// at pause 0, and at a pause of a millisecond or more nothing past its own
// pause (a marker not back after 16 ms counts as back).
//
// Only on X11, chosen when Qt has started (Create gives none elsewhere, or
// where the program was built without libxcb). What would let it go: a
// repaint path whose cost per repaint is near that of putting the pixels.

#include "ChangedRects.h"
#include "PacedRepaints.h"

#include <QAbstractNativeEventFilter>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

class TX11FlushPacing : public QObject, public QAbstractNativeEventFilter, public TPacedRepaints {
public:
    // The pacing for Widget, a child of it; null unless Qt runs on X11.
    static TX11FlushPacing* Create(QWidget& Widget);
    ~TX11FlushPacing() override;

    // Marks Rect of the widget (in its own coordinates) for repainting.
    void Update(const QRect& Rect);

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result) override;

protected:
    bool event(QEvent* Event) override;
    void RepaintIfDue() override;

private:
    TX11FlushPacing(QWidget& Widget, xcb_connection_t* Connection);
    void Schedule();
    // How long until a repaint is due: at least a millisecond after the
    // last one.
    qint64 NsUntilDue() const;
    // Repaints what changed and sends the marker after it.
    void Repaint();
    void MarkerBack();

    QWidget& FWidget;
    xcb_connection_t* FConnection;
    std::uint32_t FAtomCookie = 0; // the marker's type, asked for at the start
    std::uint32_t FAtom = 0;
    std::uint32_t FId = 0;     // this pacing's, among the program's papers
    std::uint32_t FMarker = 0; // the number of the last marker sent
    bool FAwaiting = false;    // a marker is on its way
    bool FPosted = false;      // a repaint is posted to this object
    QBasicTimer FLost;         // a marker not back in time
    QBasicTimer FDue;          // a repaint due
    QElapsedTimer FSinceRepaint;
    // What changed since the last repaint: the changes of the elements
    // drawn while a marker is on its way.
    TChangedRects<64> FPending;
};
