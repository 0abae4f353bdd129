// Runs at a scale factor of 2: the paper works in device pixels.

#include "PaperForm.h"

#include <QTest>
#include <QtGlobal>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

// Before main, so before Qt starts.
const bool ScaleFactorSet = qputenv("QT_SCALE_FACTOR", "2");

TEST(HiDpiPaper, BitmapPressesAndScreenAreInDevicePixels) {
    PaperForm Form({400, 300});
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    ASSERT_EQ(Form.devicePixelRatioF(), 2.0);

    TCanvas* Canvas = Form.Paper->Canvas();
    EXPECT_EQ(Form.Paper->Bitmap()->size(), QSize(800, 600));
    EXPECT_EQ(Canvas->ClipRect(), (TRect{0, 0, 800, 600}));

    QTest::mouseClick(Form.Paper, Qt::LeftButton, {}, QPoint(100, 150));
    ASSERT_EQ(Form.Presses.size(), 1u);
    EXPECT_EQ(Form.Presses[0].X, 200);
    EXPECT_EQ(Form.Presses[0].Y, 300);

    // A one-pixel outline at odd device pixels shows one to one.
    Canvas->Brush = {bsSolid, clYellow};
    Canvas->Polygon({{301, 201}, {311, 201}, {311, 211}, {301, 211}});
    Application->ProcessMessages();
    const QImage Shown = Form.grab().toImage();
    ASSERT_EQ(Shown.size(), QSize(800, 600));
    EXPECT_EQ(Shown.pixel(301, 205), qRgb(0, 0, 0));
    EXPECT_EQ(Shown.pixel(300, 205), qRgb(255, 255, 255));
    EXPECT_EQ(Shown.pixel(302, 205), qRgb(255, 255, 0));
    EXPECT_EQ(Shown.pixel(306, 211), qRgb(0, 0, 0));
    EXPECT_EQ(Shown.pixel(306, 212), qRgb(255, 255, 255));
}

// Presses from the window system at device pixels of the paper's edges:
// half a pixel before its right or bottom edge, which Qt rounds to the
// window's outside, they reach the paper all the same.
TEST(HiDpiPaper, EveryDevicePixelTakesAPress) {
    PaperForm Form({400, 300});
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QWindow* Window = Form.windowHandle();
    const struct {
        const char* Name;
        QPoint Device;
    } Cases[] = {
        {"last column", {799, 0}}, {"last row", {0, 599}},     {"last pixel", {799, 599}},
        {"first pixel", {0, 0}},   {"odd inside", {301, 201}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Form.Presses.clear();
        // In the window system's pixels, which are device pixels here
        // (the window is at the screen's origin).
        const QPointF At(C.Device);
        const QPointF Global = At;
        QWindowSystemInterface::handleMouseEvent(Window, At, Global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent(Window, At, Global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease);
        QCoreApplication::processEvents();
        ASSERT_EQ(Form.Presses.size(), 1u);
        EXPECT_EQ(Form.Presses[0].X, C.Device.x());
        EXPECT_EQ(Form.Presses[0].Y, C.Device.y());
    }
}

} // namespace
