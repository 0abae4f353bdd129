#include "TruncatedPointerPositions.h"

#include "DensePixels.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

qreal ShortPositionStep(const QWidget& Widget) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return 0;
    const QWindow* Window = Widget.window()->windowHandle();
    const QPlatformWindow* Native = Window ? Window->handle() : nullptr;
    // The surface's unit in device pixels: the buffer's scale, or the
    // fractional scale where the compositor gives one.
    const qreal Unit = Native ? Native->devicePixelRatio() : 1.0;
    return Unit / 256;
}

int PressPixel(qreal Coarse, qreal Ratio, qreal Step) {
    return FinerPixel(Coarse + Step / Ratio, Ratio);
}
