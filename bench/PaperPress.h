#pragma once

// A press and release of the left button on the real window's paper, sent
// to it as the window system would send them (QTest takes the point (0, 0)
// for the widget's centre, so the events are made here).

#include "Main.h"

#include <QApplication>
#include <QMouseEvent>

inline void PressPaper(TPoint At) {
    QWidget* Paper = frmMain->imgPaper;
    const QPointF Point(At.X, At.Y);
    const QPointF Global = Paper->mapToGlobal(Point);
    QMouseEvent Down(QEvent::MouseButtonPress, Point, Global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(Paper, &Down);
    QMouseEvent Up(QEvent::MouseButtonRelease, Point, Global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(Paper, &Up);
}
