#include "Forms.h"
#include "ExtCtrls.h"
#include "SysUtils.h"

#include "EventLoop.h"
#include "ModalBoxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

// Tells whether a file was opened while it lived (on Linux, by inotify;
// elsewhere it cannot tell and says no).
class TFileOpenWatch {
public:
    explicit TFileOpenWatch(const QString& Path) {
#if defined(__linux__)
        FFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd >= 0)
            inotify_add_watch(FFd, Path.toLocal8Bit().constData(), IN_OPEN);
#else
        static_cast<void>(Path);
#endif
    }
    ~TFileOpenWatch() {
#if defined(__linux__)
        if (FFd >= 0)
            close(FFd);
#endif
    }
    TFileOpenWatch(const TFileOpenWatch&) = delete;
    TFileOpenWatch& operator=(const TFileOpenWatch&) = delete;

    bool Opened() const {
#if defined(__linux__)
        alignas(inotify_event) char Buffer[4096];
        return FFd >= 0 && read(FFd, Buffer, sizeof Buffer) > 0;
#else
        return false;
#endif
    }

private:
    int FFd = -1;
};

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

// A text far wider than the screen is shortened in its middle, and the box
// stays on the screen. The details hold it whole, or, for a text too long to
// lay out at once, its beginning and its end with a mark between them.
TEST(TApplication, ErrorBoxForLongTextStaysOnScreen) {
    struct Case {
        std::size_t Digits;
        bool Whole; // in the details
    };
    for (const Case& C : {Case{15000, true}, Case{1000000, false}}) {
        SCOPED_TRACE(C.Digits);
        ModalBoxCloser Closer;
        const std::string Long = std::string(C.Digits, '9');
        const std::string Message = "'" + Long + "' is not a valid integer value.";
        Application->CallHandler([&] { StrToInt(Long); });
        ASSERT_EQ(Closer.Seen.size(), 1u);
        const SeenBox& Box = Closer.Seen[0];
        EXPECT_TRUE(Box.Text.startsWith("'999"));
        EXPECT_TRUE(Box.Text.endsWith("integer value."));
        EXPECT_LT(Box.Text.size(), 1000);
        EXPECT_TRUE(Box.Screen.contains(Box.Frame))
            << Box.Frame.width() << "x" << Box.Frame.height();
        if (C.Whole) {
            EXPECT_EQ(Box.DetailedText.toStdString(), Message);
            continue;
        }
        EXPECT_LE(Box.DetailedText.size(), 20100);
        EXPECT_TRUE(Box.DetailedText.startsWith("'" + QString(10000, u'9')));
        EXPECT_TRUE(
            Box.DetailedText.endsWith(QString(3000, u'9') + "' is not a valid integer value."));
        EXPECT_TRUE(Box.DetailedText.contains(
            QString("[... %1 characters left out here ...]").arg(Message.size() - 20000)));
    }
    ModalBoxCloser Closer;
    Application->CallHandler([] { throw EConvertError("a short one"); });
    ASSERT_EQ(Closer.Seen.size(), 1u);
    EXPECT_EQ(Closer.Seen[0].Text, "a short one.");
    EXPECT_TRUE(Closer.Seen[0].DetailedText.isEmpty());
}

// Markup in a pause text is shown, not rendered: no tag is acted on, no
// entity replaced, no image the text names is read.
TEST(TApplication, ErrorBoxShowsMarkupAsItStands) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Picture = Folder.filePath("picture.png");
    QImage Image(64, 64, QImage::Format_RGB32);
    Image.fill(Qt::red);
    ASSERT_TRUE(Image.save(Picture));
    const TFileOpenWatch Watch(Picture);

    ModalBoxCloser Closer;
    const std::vector<std::string> Texts = {"<b>5</b>",
                                            "1<br>2<br>3",
                                            "&lt;5&gt;",
                                            "<img src=\"" + Picture.toStdString() + "\">",
                                            "<a href=\"file:///etc/passwd\">5</a>",
                                            "<p style=\"font-size:400px\">5</p>"};
    for (const std::string& Text : Texts)
        Application->CallHandler([&] { StrToInt(Text); });
    ASSERT_EQ(Closer.Seen.size(), Texts.size());
    for (std::size_t I = 0; I < Texts.size(); ++I) {
        SCOPED_TRACE(Texts[I]);
        // A word too wide for the screen (the picture's path, say) makes
        // the box shorten the text; its details then hold it whole.
        const SeenBox& Box = Closer.Seen[I];
        const QString& Whole = Box.DetailedText.isEmpty() ? Box.Text : Box.DetailedText;
        EXPECT_EQ(Whole.toStdString(), "'" + Texts[I] + "' is not a valid integer value.");
        EXPECT_EQ(Box.Format, Qt::PlainText);
    }
    EXPECT_FALSE(Watch.Opened()) << "the picture the text names was read";
}

// Every character of a message reaches the box, in order: control
// characters, a NUL among them, in caret notation, directional controls by
// their code points, each in characters every font has; the sentence laid
// out left to right also where the text quoted first is right to left, and
// nothing added to the text.
TEST(TApplication, ErrorBoxShowsEveryCharacter) {
    struct Case {
        const char* Name;
        std::string Text;
        const char16_t* Shown; // between the quotes
    };
    const std::vector<Case> Cases = {
        {"Nul",
         std::string("5\0"
                     "5",
                     3),
         u"5^@5"},
        {"Tab", "\t5", u"^I5"},
        {"Escape", "\x1b[31m5", u"^[[31m5"},
        {"Delete", "5\x7f", u"5^?"},
        {"LineBreaks", "5\r\n5\xe2\x80\xa8", u"5^M^J5<U+2028>"},
        {"C1", "\xc2\x85", u"<U+0085>"},
        {"RightToLeft", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 5", u"\u05e9\u05dc\u05d5\u05dd 5"},
        {"Override",
         "\xe2\x80\xae"
         "5x\xe2\x81\xa6",
         u"<U+202E>5x<U+2066>"},
        {"Emoji", "\xf0\x9f\x8c\xb3", u"\U0001F333"},
    };
    ModalBoxCloser Closer;
    for (const Case& C : Cases)
        Application->CallHandler([&] { StrToInt(C.Text); });
    ASSERT_EQ(Closer.Seen.size(), Cases.size());
    for (std::size_t I = 0; I < Cases.size(); ++I) {
        SCOPED_TRACE(Cases[I].Name);
        EXPECT_EQ(Closer.Seen[I].Text,
                  "'" + QString::fromUtf16(Cases[I].Shown) + "' is not a valid integer value.");
        EXPECT_EQ(Closer.Seen[I].Direction, Qt::LeftToRight);
    }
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
