// The main of every test program that needs Qt: GoogleTest first, then the
// application object, on the offscreen platform unless the caller chose one.
// After every test it checks that the test left the application as it found
// it, so that no test passes or fails because of the one that ran before.

#include "Forms.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

// What a test can leave behind in the application, as far as the next test
// would notice it.
struct TAppState {
    Qt::MouseButtons TestButtons; // the buttons QTest holds down
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    int VisibleWindows = 0;
    int TopLevels = 0;
    bool Modal = false;
    bool Popup = false;
    bool Grabbed = false;
    bool OverrideCursor = false;
    bool Focus = false;
    bool Terminated = false;
    int FlashTime = 0;

    static TAppState Now() {
        TAppState S;
        S.TestButtons = QTestPrivate::qtestMouseButtons;
        S.Buttons = QGuiApplication::mouseButtons();
        S.Modifiers = QGuiApplication::keyboardModifiers();
        const QWidgetList TopLevels = QApplication::topLevelWidgets();
        S.TopLevels = static_cast<int>(TopLevels.size());
        for (const QWidget* W : TopLevels)
            S.VisibleWindows += W->isVisible() ? 1 : 0;
        S.Modal = QApplication::activeModalWidget() != nullptr;
        S.Popup = QApplication::activePopupWidget() != nullptr;
        S.Grabbed = QWidget::mouseGrabber() != nullptr || QWidget::keyboardGrabber() != nullptr;
        S.OverrideCursor = QGuiApplication::overrideCursor() != nullptr;
        S.Focus = QApplication::focusWidget() != nullptr;
        S.Terminated = Application->Terminated();
        S.FlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        return S;
    }
};

class TLeakCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { FBefore = TAppState::Now(); }

    // Runs before the result is printed, so a leak fails the test that made
    // it; what can be undone is undone, so that it fails no other.
    void OnTestEnd(const testing::TestInfo&) override {
        const TAppState After = TAppState::Now();
        if (After.TestButtons != FBefore.TestButtons) {
            ADD_FAILURE() << "the test left mouse buttons held down in QTest: "
                          << After.TestButtons.toInt();
            QTestPrivate::qtestMouseButtons = FBefore.TestButtons;
        }
        EXPECT_EQ(After.Buttons, FBefore.Buttons) << "mouse buttons held down";
        EXPECT_EQ(After.Modifiers, FBefore.Modifiers) << "modifier keys held down";
        EXPECT_EQ(After.VisibleWindows, FBefore.VisibleWindows) << "windows left open";
        EXPECT_EQ(After.TopLevels, FBefore.TopLevels) << "top-level widgets left behind";
        EXPECT_EQ(After.Modal, FBefore.Modal) << "a modal window left open";
        EXPECT_EQ(After.Popup, FBefore.Popup) << "a popup left open";
        EXPECT_EQ(After.Grabbed, FBefore.Grabbed) << "the mouse or keyboard left grabbed";
        EXPECT_EQ(After.OverrideCursor, FBefore.OverrideCursor) << "an override cursor left set";
        EXPECT_EQ(After.Focus, FBefore.Focus) << "the keyboard focus left on a widget";
        EXPECT_EQ(After.Terminated, FBefore.Terminated) << "the application left ending";
        EXPECT_EQ(After.FlashTime, FBefore.FlashTime) << "the caret's flash time left changed";
    }

    TAppState FBefore;
};

} // namespace

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TLeakCheck);
    const int Result = RUN_ALL_TESTS();
    Application->Finalize();
    return Result;
}
