#include "Forms.h"
#include "ExtCtrls.h"
#include "SysUtils.h"

#include "EventLoop.h"
#include "ModalBoxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TitleFromExeName, FileNameCutAtFirstDotRestLowerCase) {
    struct Case {
        const char* Path;
        const char* Title;
    };
    for (const Case& C : {
             Case{"/usr/bin/orvane_tree", "orvane_tree"},
             Case{"C:\\Program Files\\Orvane\\ORVANE_TREE.EXE", "Orvane_tree"},
             Case{"/opt/My.Tree.App", "My"},
             Case{"/x/.hidden", ""},
             Case{"Tree", "Tree"},
             Case{"/a.b/TREE", "Tree"}, // a dot in a folder does not count
             Case{"/bin/\xC3\x84PFEL.exe", "\xC3\x84pfel"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(C.Path);
        EXPECT_EQ(TitleFromExeName(QString::fromUtf8(C.Path)), QString::fromUtf8(C.Title));
    }
}

// The whole window, frame included, goes to the middle of the work area when
// first shown, and stays where it is moved after that.
TEST(TForm, CentredOnceOnPrimaryScreen) {
    TForm Form;
    Form.resize(400, 300);
    Form.setPosition(TForm::poScreenCenter);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect Frame = Form.frameGeometry();
    EXPECT_EQ(Frame.topLeft(), Area.topLeft() + QPoint((Area.width() - Frame.width()) / 2,
                                                       (Area.height() - Frame.height()) / 2));
    Form.move(10, 20);
    Form.hide();
    Form.show();
    EXPECT_EQ(Form.pos(), QPoint(10, 20));
}

TEST(TApplication, TitleIsTheTestProgramsName) {
    EXPECT_EQ(Application->Title(), TitleFromExeName(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(Application->Title().isEmpty());
}

// An error escaping a handler shows the standard box and goes no further.
TEST(TApplication, ErrorFromHandlerShowsStandardBox) {
    TForm Owner;
    Owner.show();
    Owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Owner));
    ModalBoxCloser Closer;
    bool After = false;
    Application->CallHandler([] { throw EConvertError("'x' is not a valid integer value"); });
    After = true;
    Application->CallHandler([] { throw std::runtime_error("done."); });
    Application->CallHandler([] { throw 42; });
    ASSERT_TRUE(After);
    ASSERT_EQ(Closer.Seen.size(), 3u);
    EXPECT_EQ(Closer.Seen[0].Text, "'x' is not a valid integer value.");
    EXPECT_EQ(Closer.Seen[0].Title, Application->Title());
    EXPECT_EQ(Closer.Seen[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Closer.Seen[0].Buttons, QMessageBox::Ok);
    EXPECT_EQ(Closer.Seen[0].Owner, &Owner);
    EXPECT_EQ(Closer.Seen[1].Text, "done.");
    EXPECT_EQ(Closer.Seen[2].Text, "Unknown error.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A text far wider than the screen is shortened in its middle, whole in the
// details, and the box stays on the screen.
TEST(TApplication, ErrorBoxForLongTextStaysOnScreen) {
    ModalBoxCloser Closer;
    const std::string Long = "'" + std::string(40000, '9') + "' is not a valid integer value";
    Application->CallHandler([&] { throw EConvertError(Long); });
    Application->CallHandler([] { throw EConvertError("a short one"); });
    ASSERT_EQ(Closer.Seen.size(), 2u);
    const SeenBox& Box = Closer.Seen[0];
    EXPECT_EQ(Box.DetailedText.toStdString(), Long + ".");
    EXPECT_TRUE(Box.Text.startsWith("'999"));
    EXPECT_TRUE(Box.Text.endsWith("integer value."));
    EXPECT_LT(Box.Text.size(), 1000);
    EXPECT_TRUE(Box.Screen.contains(Box.Frame)) << Box.Frame.width() << "x" << Box.Frame.height();
    EXPECT_EQ(Closer.Seen[1].Text, "a short one.");
    EXPECT_TRUE(Closer.Seen[1].DetailedText.isEmpty());
}

// Closing the main window while a handler runs leaves the window shown and
// working; the loop ends once the outermost handler has returned.
TEST(TApplication, CloseDuringHandlerEndsLoopAfterIt) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    ASSERT_EQ(Application->MainForm(), Main);
    Main->show();

    bool StillShown = false, StillPainting = false, NestedDone = false, OuterDone = false;
    QTimer::singleShot(0, [&] {
        Application->CallHandler([&] {
            Main->close();
            Application->ProcessMessages();
            Application->CallHandler([&] {
                Application->ProcessMessages();
                NestedDone = true;
            });
            EXPECT_TRUE(Application->Terminated());
            StillShown = Main->isVisible();
            Main->update();
            Main->repaint();
            StillPainting = true;
            OuterDone = true;
        });
    });
    EXPECT_EQ(ExecGuarded(10000), 0);
    EXPECT_TRUE(NestedDone);
    EXPECT_TRUE(OuterDone);
    EXPECT_TRUE(StillShown);
    EXPECT_TRUE(StillPainting);
    EXPECT_FALSE(Application->Terminated());
    delete Main;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// Between handlers a close request ends the loop at once.
TEST(TApplication, CloseBetweenHandlersEndsLoopAtOnce) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->show();
    QTimer::singleShot(0, [&] { Main->close(); });
    EXPECT_EQ(ExecGuarded(10000), 0);
    EXPECT_TRUE(Main->isVisible());
    delete Main;
}

} // namespace
