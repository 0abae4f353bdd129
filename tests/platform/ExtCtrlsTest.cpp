#include "ExtCtrls.h"

#include "PaperForm.h"
#include "qt/TruncatedPointerPositions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

QColor Window() {
    return QApplication::palette().color(QPalette::Window);
}

class PaperTest : public testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<PaperForm>();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Application->ProcessMessages();
    }
    QRgb Shown(int X, int Y) { return Form->grab().toImage().pixel(X, Y); }

    std::unique_ptr<PaperForm> Form;
};

TEST_F(PaperTest, BitmapTakesControlSizeOfFirstUseAndKeepsIt) {
    EXPECT_EQ(Form->Paper->Bitmap(), nullptr);
    EXPECT_EQ(QColor(Shown(200, 200)), Window()); // no bitmap: the background shows
    Form->resize(1000, 700);
    Application->ProcessMessages();
    EXPECT_EQ(Form->Paper->geometry(), QRect(0, 0, 1000, 700));

    TCanvas* Canvas = Form->Paper->Canvas();
    ASSERT_NE(Form->Paper->Bitmap(), nullptr);
    EXPECT_EQ(Form->Paper->Bitmap()->size(), QSize(1000, 700));
    EXPECT_EQ(Canvas->ClipRect(), (TRect{0, 0, 1000, 700}));
    EXPECT_EQ(Form->Paper->Bitmap()->pixel(999, 699), qRgb(255, 255, 255));

    Form->resize(500, 400);
    Application->ProcessMessages();
    Form->resize(1200, 800);
    Application->ProcessMessages();
    EXPECT_EQ(Form->Paper->Bitmap()->size(), QSize(1000, 700));
    EXPECT_EQ(Form->Paper->Canvas(), Canvas);
    EXPECT_EQ(Shown(999, 699), qRgb(255, 255, 255));
    EXPECT_EQ(QColor(Shown(1100, 100)), Window()); // right of the bitmap
    EXPECT_EQ(QColor(Shown(500, 750)), Window());  // below it
}

TEST_F(PaperTest, PolygonFillsWithBrushAndOutlinesWithPen) {
    TCanvas* Canvas = Form->Paper->Canvas();
    Canvas->Brush = {bsSolid, clYellow};
    Canvas->Polygon({{100, 100}, {140, 100}, {140, 140}, {100, 140}});
    const QImage& Bitmap = *Form->Paper->Bitmap();
    EXPECT_EQ(Bitmap.pixel(120, 120), qRgb(255, 255, 0));
    EXPECT_EQ(Bitmap.pixel(100, 120), qRgb(0, 0, 0));
    EXPECT_EQ(Bitmap.pixel(140, 120), qRgb(0, 0, 0));
    EXPECT_EQ(Bitmap.pixel(120, 140), qRgb(0, 0, 0));
    EXPECT_EQ(Bitmap.pixel(99, 120), qRgb(255, 255, 255));
    EXPECT_EQ(Bitmap.pixel(141, 120), qRgb(255, 255, 255));

    Canvas->Brush = {bsSolid, clWhite};
    Canvas->FillRect(Canvas->ClipRect());
    for (const QPoint P : {QPoint(120, 120), QPoint(100, 120), QPoint(0, 0), QPoint(399, 299)})
        EXPECT_EQ(Bitmap.pixel(P), qRgb(255, 255, 255));
}

// Drawing changes the bitmap only; the next event processing repaints just
// the part it touched.
TEST_F(PaperTest, DrawingRepaintsOnlyWhatItTouchedAndOnlyLater) {
    Form->Paper->Canvas();
    Application->ProcessMessages();
    PaintLog Log(Form->Paper);
    Form->Paper->Canvas()->Brush = {bsSolid, clBlack};
    Form->Paper->Canvas()->Polygon({{200, 100}, {240, 100}, {220, 130}});
    EXPECT_EQ(Log.Count, 0);
    Application->ProcessMessages();
    EXPECT_GE(Log.Count, 1);
    const QRect Painted = Log.Painted.boundingRect();
    EXPECT_TRUE(Painted.contains(QRect(200, 100, 41, 31)));
    EXPECT_TRUE(QRect(198, 98, 45, 35).contains(Painted))
        << Painted.x() << "," << Painted.y() << " " << Painted.width() << "x" << Painted.height();
    EXPECT_EQ(Shown(220, 110), qRgb(0, 0, 0));
}

// The canvas keeps the brushes it has made; each polygon still gets the
// colour asked for, also after more colours than it keeps.
TEST_F(PaperTest, EveryPolygonTakesItsOwnBrushColour) {
    TCanvas* Canvas = Form->Paper->Canvas();
    const TColor Colours[] = {clYellow,   clBlack,  0x000000FF, 0x0000FF00, 0x00FF0000,
                              0x00808080, clYellow, 0x00FF0000, clBlack};
    for (int I = 0; I < static_cast<int>(std::size(Colours)); ++I) {
        Canvas->Brush = {bsSolid, Colours[I]};
        Canvas->Polygon(
            {{10 + 20 * I, 200}, {25 + 20 * I, 200}, {25 + 20 * I, 215}, {10 + 20 * I, 215}});
    }
    for (int I = 0; I < static_cast<int>(std::size(Colours)); ++I)
        EXPECT_EQ(QColor(Form->Paper->Bitmap()->pixel(17 + 20 * I, 207)), ColorToQColor(Colours[I]))
            << I;
}

TEST_F(PaperTest, DrawingBeyondBitmapIsClipped) {
    TCanvas* Canvas = Form->Paper->Canvas();
    Application->ProcessMessages();
    PaintLog Log(Form->Paper);
    Canvas->Brush = {bsSolid, clBlack};
    Canvas->Polygon({{-500, -500}, {-400, -500}, {-400, -400}});
    Canvas->Polygon({{5000, 5000}, {6000, 5000}, {6000, 6000}});
    Application->ProcessMessages();
    EXPECT_EQ(Log.Count, 0);
    Canvas->Polygon({{-50, 10}, {50, 10}, {50, 30}, {-50, 30}});
    EXPECT_EQ(Form->Paper->Bitmap()->pixel(0, 20), qRgb(0, 0, 0));
    EXPECT_EQ(Form->Paper->Bitmap()->pixel(49, 20), qRgb(0, 0, 0));
}

TEST_F(PaperTest, EveryButtonPressReachesHandlerWithItsPosition) {
    struct Case {
        Qt::MouseButton Qt;
        TMouseButton Button;
        TShiftState Held;
    };
    for (const Case& C :
         {Case{Qt::LeftButton, mbLeft, ssLeft}, Case{Qt::RightButton, mbRight, ssRight},
          Case{Qt::MiddleButton, mbMiddle, ssMiddle}}) {
        Form->Presses.clear();
        QTest::mousePress(Form->Paper, C.Qt, Qt::ShiftModifier, QPoint(123, 234));
        QTest::mouseRelease(Form->Paper, C.Qt, Qt::ShiftModifier, QPoint(123, 234));
        ASSERT_EQ(Form->Presses.size(), 1u);
        EXPECT_EQ(Form->Presses[0].Button, C.Button);
        EXPECT_EQ(Form->Presses[0].Shift, C.Held | ssShift);
        EXPECT_EQ(Form->Presses[0].X, 123);
        EXPECT_EQ(Form->Presses[0].Y, 234);
    }
    Form->Presses.clear();
    QTest::mousePress(Form->Paper, Qt::BackButton, {}, QPoint(5, 5));
    QTest::mouseRelease(Form->Paper, Qt::BackButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Form->Presses.empty());
}

// Through the window system, as a user's presses come.
TEST_F(PaperTest, DoubleClickIsTwoPresses) {
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
    ASSERT_EQ(Form->Presses.size(), 2u);
    EXPECT_EQ(Form->Presses[0].Shift & ssDouble, 0u);
    EXPECT_EQ(Form->Presses[1].Shift & ssDouble, ssDouble);
    EXPECT_EQ(Form->Presses[1].X, 300);
}

TEST_F(PaperTest, PressesOnEditAndCaptionDoNotReachPaper) {
    const QRect Label = Form->Edit->EditLabel()->geometry();
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, Label.center());
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, Form->Edit->geometry().center());
    EXPECT_TRUE(Form->Presses.empty());
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {},
                      QPoint(Label.left(), Label.top() - 2));
    EXPECT_EQ(Form->Presses.size(), 1u);
}

// While the left button is held the paper has the mouse: a press of another
// button over the edit still goes to the paper, with the paper's position.
TEST_F(PaperTest, PressWhileButtonHeldGoesToPaper) {
    QWindow* Window = Form->windowHandle();
    QTest::mousePress(Window, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mousePress(Window, Qt::RightButton, Qt::KeyboardModifiers(),
                      Form->Edit->geometry().center());
    QTest::mouseRelease(Window, Qt::RightButton, {}, Form->Edit->geometry().center());
    QTest::mouseRelease(Window, Qt::LeftButton, {}, QPoint(300, 200));
    ASSERT_EQ(Form->Presses.size(), 2u);
    EXPECT_EQ(Form->Presses[1].Button, mbRight);
    EXPECT_EQ(Form->Presses[1].X, Form->Edit->geometry().center().x());
}

TEST(TLabeledEdit, CaptionSitsAboveAndFitsItsText) {
    PaperForm Form;
    Form.show();
    const QLabel* Label = Form.Edit->EditLabel();
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->parentWidget(), &Form);
    EXPECT_EQ(Label->text(), "Caption:");
    EXPECT_EQ(Label->x(), 16);
    EXPECT_EQ(Label->y() + Label->height() + TLabeledEdit::LabelSpacing, 24);
    EXPECT_GE(Label->width(), Label->fontMetrics().horizontalAdvance(Label->text()));
    EXPECT_EQ(Label->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Form.Paper->focusPolicy(), Qt::NoFocus);
    Form.Edit->move(40, 60);
    EXPECT_EQ(Label->x(), 40);
    EXPECT_EQ(Label->y() + Label->height() + TLabeledEdit::LabelSpacing, 60);
    Form.Edit->hide();
    EXPECT_TRUE(Label->isHidden());
}

// On a white paper the caption reads in any colour scheme: a light text (a
// dark scheme's) gets the window's background behind it, a dark one lets the
// paper show.
TEST(TLabeledEdit, CaptionReadsOnWhitePaper) {
    const QPalette Saved = QApplication::palette();
    for (const bool DarkScheme : {false, true}) {
        SCOPED_TRACE(DarkScheme ? "dark scheme" : "the default scheme");
        if (DarkScheme) {
            QPalette Dark = Saved;
            Dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
            Dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            QApplication::setPalette(Dark);
        }
        PaperForm Form;
        Form.Paper->Canvas(); // the white bitmap
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        const QLabel* Label = Form.Edit->EditLabel();
        EXPECT_EQ(Label->autoFillBackground(), DarkScheme);
        // The caption's text: pixels far from the colour its corner has.
        const QImage Shot = Form.grab(Label->geometry()).toImage();
        const QColor Background = Shot.pixelColor(0, 0);
        int Text = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X)
                Text += std::abs(Shot.pixelColor(X, Y).lightness() - Background.lightness()) > 96;
        EXPECT_EQ(Background, DarkScheme ? QColor(0x2a, 0x2a, 0x2a) : QColor(Qt::white));
        EXPECT_GT(Text, 20) << "the caption's text does not stand out";
    }
    QApplication::setPalette(Saved);
}

// The text is selected when the focus enters the edit: as its window first
// shows, by the keyboard, by the program; not when it comes back with its
// window, nor on a click.
TEST(TLabeledEdit, SelectsTextWhenFocusEnters) {
    PaperForm Form;
    Form.Edit->setText("123");
    Form.show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    ASSERT_TRUE(Form.Edit->hasFocus());
    EXPECT_EQ(Form.Edit->selectedText(), "123");

    Form.Edit->setCursorPosition(1);
    {
        TForm Other;
        Other.show();
        Other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    }
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    ASSERT_TRUE(Form.Edit->hasFocus());
    EXPECT_FALSE(Form.Edit->hasSelectedText());
    EXPECT_EQ(Form.Edit->cursorPosition(), 1);

    Form.Edit->clearFocus();
    Form.Edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Form.Edit->selectedText(), "123");
    Form.Edit->clearFocus();
    Form.Edit->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(Form.Edit->selectedText(), "123");
    Form.Edit->clearFocus();
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, Form.Edit->geometry().center());
    EXPECT_TRUE(Form.Edit->hasFocus());
    EXPECT_FALSE(Form.Edit->hasSelectedText());
}

// A long text, which Qt's edit lays out whole at every paint, gets a caret
// that does not blink, so that the program stays idle; the blinking comes
// back with a short text, or when the edit goes.
TEST(TLabeledEdit, CaretStaysSteadyWithLongText) {
    const int FlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(FlashTime, 0);
    {
        TLabeledEdit Edit;
        Edit.setText(QString(TLabeledEdit::LongText, u'9'));
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
        Edit.setText(QString(TLabeledEdit::LongText + 1, u'9'));
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        Edit.setText("5");
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
        Edit.setText(QString(1000000, u'9'));
        TLabeledEdit Second;
        Second.setText(QString(1000000, u'9'));
        Edit.setText("5");
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0)
            << "the second still has one";
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
}

// An edit that leaves a long text is not kept for undo, so that pasting a
// long text again and again does not pile up copies of it; short texts can
// be undone as before. The text, the caret and the selection stay.
TEST(TLabeledEdit, KeepsNoUndoHistoryOfLongTexts) {
    TLabeledEdit Edit;
    Edit.insert("12");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Edit.isUndoAvailable()) << "a short text's edits can be undone";

    const QString Long(TLabeledEdit::LongText + 1, u'7');
    for (int Paste = 0; Paste < 3; ++Paste) {
        Edit.selectAll();
        Edit.insert(Long);
        Edit.setSelection(5, 3);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Edit.isUndoAvailable()) << "paste " << Paste;
        EXPECT_EQ(Edit.text(), Long);
        EXPECT_EQ(Edit.selectionStart(), 5);
        EXPECT_EQ(Edit.selectedText(), "777");
    }
    Edit.setCursorPosition(10);
    Edit.insert("x");
    QCoreApplication::processEvents();
    EXPECT_FALSE(Edit.isUndoAvailable());
    EXPECT_EQ(Edit.cursorPosition(), 11);
    EXPECT_EQ(Edit.text().size(), Long.size() + 1);
}

TEST(TLabeledEdit, TakesTextOfAnyLength) {
    TLabeledEdit Edit;
    const QString Long(100000, u'7');
    Edit.setText(Long);
    EXPECT_EQ(Edit.text().size(), Long.size());
    EXPECT_EQ(Edit.Utf8Text(), Long.toStdString());
}

TEST(ColorToQColor, PlainAndSystemColours) {
    EXPECT_EQ(ColorToQColor(clYellow), QColor(255, 255, 0));
    EXPECT_EQ(ColorToQColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(ColorToQColor(clBtnFace), QApplication::palette().color(QPalette::Window));
}

// A press position a step short of a whole device pixel (a Wayland
// compositor's truncated one) is that pixel; anything further short, or
// with no step allowed, stays in the pixel before.
TEST(PressPixel, StepShortOfWholePixelIsThatPixel) {
    const struct {
        const char* Name;
        qreal Coarse, Ratio, Step;
        int Pixel;
    } Cases[] = {
        {"a step short at 1.5", 59.99609375 / 1.5, 1.5, 1.0 / 256, 60},
        {"a step short at 1", 59.99609375, 1, 1.0 / 256, 60},
        {"two device pixels a unit, at 2", 29.99609375, 2, 2.0 / 256, 60},
        {"no step allowed", 59.99609375, 1, 0, 59},
        {"more than a step short", 59.99, 1, 1.0 / 256, 59},
        {"a whole pixel", 40, 1.5, 1.0 / 256, 60},
        {"inside a pixel", 40.2, 1.5, 1.0 / 256, 60},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PressPixel(C.Coarse, C.Ratio, C.Step), C.Pixel);
    }
    // Off Wayland nothing is taken for short.
    QWidget Widget;
    EXPECT_EQ(ShortPositionStep(Widget), 0.0);
}

} // namespace
