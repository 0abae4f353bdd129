// Runs at a scale factor of 2: the paper works in device pixels.

#include "PaperForm.h"

#include <QTest>
#include <QtGlobal>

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

} // namespace
