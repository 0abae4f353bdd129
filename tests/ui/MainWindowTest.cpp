#include "Main.h"

#include "ModalBoxes.h"
#include "SysUtils.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Application->CreateForm(frmMain);
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
    }
    void TearDown() override {
        delete frmMain;
        frmMain = nullptr;
    }
    // Keys through the window system, to whatever has the focus.
    static void Type(const char* Text) {
        for (; *Text; ++Text)
            QTest::keyClick(frmMain->windowHandle(), *Text);
    }
};

TEST_F(MainWindowTest, TitleSizeAndFont) {
    EXPECT_EQ(Application->MainForm(), frmMain);
    EXPECT_EQ(frmMain->windowTitle(), "Orvane Tree");
    EXPECT_EQ(frmMain->size(), QSize(800, 600));
    EXPECT_EQ(frmMain->font().family(), "Tahoma");
    EXPECT_EQ(frmMain->font().pixelSize(), 11);
    EXPECT_EQ(frmMain->FontHeight(), -11);
    EXPECT_EQ(frmMain->Position(), TForm::poScreenCenter);
    const Qt::WindowFlags Flags = frmMain->windowFlags();
    EXPECT_TRUE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(frmMain->minimumSize(), frmMain->maximumSize()); // sizeable
}

// The program's icon is built in at every size; the window's has the sizes
// window systems show it at, not the large ones.
TEST_F(MainWindowTest, WindowShowsProgramIcon) {
    const QList<QSize> Sizes = frmMain->windowIcon().availableSizes();
    for (const int Pixels : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        const QString File = QStringLiteral(":/mainicon/%1x%1/apps/orvane-tree.png").arg(Pixels);
        EXPECT_TRUE(QFile::exists(File)) << Pixels;
        EXPECT_EQ(Sizes.contains(QSize(Pixels, Pixels)), Pixels <= 64) << Pixels;
    }
}

TEST_F(MainWindowTest, ControlsAndTheirSettings) {
    TImage* Paper = frmMain->imgPaper;
    TLabeledEdit* Edit = frmMain->lbledtSpeed;
    EXPECT_EQ(Paper->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(Paper->Bitmap(), nullptr);
    EXPECT_EQ(Edit->geometry(), QRect(16, 24, 137, 21));
    EXPECT_EQ(Edit->text(), "1");
    EXPECT_EQ(Edit->Caption(), "Draw Speed ( miliseconds ):");
    const QLabel* Label = Edit->EditLabel();
    EXPECT_EQ(Label->x(), 16);
    EXPECT_EQ(Label->y() + Label->height() + 3, 24);
    // The paper lies lowest; the edit and its caption are stacked above it.
    const QObjectList& Children = frmMain->children();
    EXPECT_LT(Children.indexOf(Paper), Children.indexOf(Edit));
    EXPECT_LT(Children.indexOf(Paper), Children.indexOf(Label));
    EXPECT_EQ(frmMain->childAt(Label->geometry().center()), Label);

    frmMain->resize(1000, 700);
    EXPECT_EQ(Paper->geometry(), QRect(0, 0, 1000, 700));
}

// Typing into the new window replaces the "1"; after an error box the caret
// is where it was, and typing goes on from there.
TEST_F(MainWindowTest, TypingIntoNewWindowReplacesPauseText) {
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
    Type("25");
    EXPECT_EQ(frmMain->lbledtSpeed->text(), "25");

    ModalBoxCloser Closer;
    frmMain->lbledtSpeed->setCursorPosition(1);
    Application->CallHandler([] { StrToInt("bad"); });
    ASSERT_EQ(Closer.Seen.size(), 1u);
    frmMain->activateWindow(); // as the window manager does when the box goes
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
    Type("0");
    EXPECT_EQ(frmMain->lbledtSpeed->text(), "205");
}

// What a screen reader is told: the pause field is named by its caption,
// which labels it; the paper has a name and says what a press does.
TEST_F(MainWindowTest, ControlsAreNamedForAssistiveTechnology) {
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(frmMain);
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), "Orvane Tree");

    TLabeledEdit* Edit = frmMain->lbledtSpeed;
    QAccessibleInterface* Field = QAccessible::queryAccessibleInterface(Edit);
    ASSERT_NE(Field, nullptr);
    EXPECT_EQ(Field->role(), QAccessible::EditableText);
    EXPECT_EQ(Field->text(QAccessible::Name), "Draw Speed ( miliseconds ):");
    EXPECT_EQ(Field->text(QAccessible::Value), "1");
    QAccessibleInterface* Caption = QAccessible::queryAccessibleInterface(Edit->EditLabel());
    bool Labelled = false;
    for (const auto& [Other, Relation] : Field->relations(QAccessible::Label))
        Labelled = Labelled || Other == Caption;
    EXPECT_TRUE(Labelled) << "the caption does not label the field";

    QAccessibleInterface* Paper = QAccessible::queryAccessibleInterface(frmMain->imgPaper);
    ASSERT_NE(Paper, nullptr);
    EXPECT_EQ(Paper->text(QAccessible::Name), "Paper");
    EXPECT_TRUE(Paper->text(QAccessible::Description).startsWith("Press twice to draw"));
}

// Qt's own texts speak the user's language where Qt's translations for it
// are installed (qt6-translations-l10n); where none are, they stay English.
TEST_F(MainWindowTest, QtTextsInTheUsersLanguage) {
    const auto FirstEntry = [] {
        const std::unique_ptr<QMenu> Menu(frmMain->lbledtSpeed->createStandardContextMenu());
        // The entry without its shortcut, after a tab.
        return Menu->actions().value(0) ? Menu->actions().value(0)->text().section(u'\t', 0, 0)
                                        : QString();
    };
    if (!Application->LoadQtTranslations(QLocale(QLocale::German)))
        GTEST_SKIP() << "Qt's German translations are not installed";
    EXPECT_EQ(FirstEntry(), QStringLiteral("&R\u00fcckg\u00e4ngig"));
    EXPECT_FALSE(Application->LoadQtTranslations(QLocale(QLocale::C)));
    EXPECT_EQ(FirstEntry(), QStringLiteral("&Undo"));
}

TEST_F(MainWindowTest, PauseFieldHoldsTheFocus) {
    frmMain->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
    EXPECT_EQ(QApplication::focusWidget(), frmMain->lbledtSpeed);
    QTest::mouseClick(frmMain->windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseClick(frmMain->windowHandle(), Qt::LeftButton, {},
                      frmMain->lbledtSpeed->EditLabel()->geometry().center());
    EXPECT_EQ(QApplication::focusWidget(), frmMain->lbledtSpeed);
}

} // namespace
