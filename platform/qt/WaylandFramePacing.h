#pragma once

// Repaints a widget's small changes once per frame of a Wayland compositor,
// rather than once per change.
//
// Needed for Qt 6.4's Wayland client (seen with 6.4.2 under weston, with its
// pixman and GL renderers alike). Its shared-memory backing store paints
// into a buffer the compositor has released; the one it committed last is
// nearly always still held, so for each repaint it takes another buffer and
// first copies the whole window into it. A repaint of an element's few
// pixels then costs a copy of the whole window (2 MB for the program's
// window, more when maximised), and a drawing that repaints after each
// element spends most of its time copying. Gathered and repainted when the
// window's update request comes, which Qt's Wayland platform delivers at
// once while no frame is pending and otherwise at the compositor's frame
// callback, the changes cost at most one copy per frame. In a drawing they
// are also repainted at the start of each pass of the event loop after a
// pause, a frame's time after the last repaint (see PacedRepaints.h): Qt
// delivers the update request only in the pass after the one that read
// the frame callback, which at a pause longer than a frame would put each
// element on the screen with the next. So each change reaches the screen
// with the first frame after its element's pause.
//
// Only on Wayland, chosen when Qt has started; elsewhere a change is marked
// for repainting as it comes, as QWidget::update does. What would let it
// go: a backing store that copies into the new buffer only what it lacks
// (see QWaylandShmBackingStore::resize in the Qt in use).

#include "ChangedRects.h"
#include "PacedRepaints.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

class TWaylandFramePacing : public QObject, public TPacedRepaints {
public:
    explicit TWaylandFramePacing(QWidget& Widget);

    // Marks Rect of the widget (in its own coordinates) for repainting.
    void Update(const QRect& Rect);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void RepaintIfDue() override;

private:
    void Repaint();

    QWidget& FWidget;
    const bool FPaced;
    // The top-level window whose update requests bring the repaint.
    QPointer<QWindow> FWindow;
    TChangedRects<16> FPending; // what changed since the last repaint
    QElapsedTimer FSinceRepaint;
    qint64 FFrameNs = 0; // the screen's frame interval, once known
};
