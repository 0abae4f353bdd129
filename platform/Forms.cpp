#include "Forms.h"

#include "Startup.h"
#include "SysUtils.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDirIterator>
#include <QFontMetrics>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace {
TApplication TheApplication;

// Ends the process with status 0, saying so in one line on the error
// stream, if it is still alive when the limit has passed and this has not
// been destroyed. For the toolkit's teardown on Wayland, when every window
// is gone and nothing is left to do: Qt 6.4's Wayland client can hang in it
// for good (one of its event threads waits for a read that the other,
// already stopped, prepared and never made). Elsewhere the teardown is left
// alone: on X11 it hands the clipboard to a clipboard manager, which may
// take its time (Qt allows it 5 s).
class TTeardownDeadline {
public:
    explicit TTeardownDeadline(std::chrono::seconds Limit)
        : FWatch([this, Limit] {
              std::unique_lock Lock(FMutex);
              if (!FDone.wait_for(Lock, Limit, [this] { return FFinished; })) {
                  std::fprintf(stderr,
                               "%s: Qt's teardown did not end within %d s, so the program "
                               "ends without it (Qt 6.4's Wayland client can hang there)\n",
                               ORVANE_APP_NAME, static_cast<int>(Limit.count()));
                  std::fflush(stderr);
                  std::_Exit(EXIT_SUCCESS);
              }
          }) {}
    ~TTeardownDeadline() {
        {
            const std::lock_guard Lock(FMutex);
            FFinished = true;
        }
        FDone.notify_one();
        FWatch.join();
    }
    TTeardownDeadline(const TTeardownDeadline&) = delete;
    TTeardownDeadline& operator=(const TTeardownDeadline&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FWatch;
};
} // namespace

TApplication* const Application = &TheApplication;

QString TitleFromExeName(const QString& ExePath) {
    const qsizetype Slash = std::max(ExePath.lastIndexOf(u'/'), ExePath.lastIndexOf(u'\\'));
    QString Name = ExePath.mid(Slash + 1);
    if (const qsizetype Dot = Name.indexOf(u'.'); Dot >= 0)
        Name.truncate(Dot);
    // The first character (one or two UTF-16 units) stays as it is.
    const qsizetype First = Name.size() > 1 && Name.at(0).isHighSurrogate() ? 2 : 1;
    if (Name.size() > First)
        Name = Name.left(First) + Name.mid(First).toLower();
    return Name;
}

// ---- TForm ----

namespace {
// A form that is a window is a window to assistive technology too, as a main
// window is: a plain top-level widget is a "filler" over AT-SPI, which
// screen readers do not announce when it gets the focus. Its name is its
// title.
QAccessibleInterface* FormAccessible(const QString&, QObject* Object) {
    auto* Form = qobject_cast<TForm*>(Object);
    return Form && Form->isWindow() ? new QAccessibleWidget(Form, QAccessible::Window) : nullptr;
}
} // namespace

TForm::TForm(QWidget* Parent) : QWidget(Parent) {
    static const bool AccessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
    (void)AccessibleAsWindow;
}

TForm::~TForm() {
    Application->RemoveForm(this);
}

int TForm::FontHeight() const {
    const QFont F = font();
    if (F.pixelSize() > 0)
        return -F.pixelSize();
    return -static_cast<int>(std::lround(F.pointSizeF() * logicalDpiY() / 72.0));
}

void TForm::setFontHeight(int Height) {
    if (Height == 0)
        return;
    QFont F = font();
    F.setPixelSize(std::abs(Height));
    setFont(F);
}

void TForm::showEvent(QShowEvent* Event) {
    if (!FPlaced && FPosition == poScreenCenter) {
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            // The whole window, frame included as far as it is known yet,
            // in the middle of the work area; integer halving as on the
            // original platform.
            const QRect Area = Screen->availableGeometry();
            const QSize Frame = frameGeometry().size();
            move(Area.x() + (Area.width() - Frame.width()) / 2,
                 Area.y() + (Area.height() - Frame.height()) / 2);
        }
    }
    FPlaced = true;
    QWidget::showEvent(Event);
}

void TForm::closeEvent(QCloseEvent* Event) {
    if (this != Application->MainForm()) {
        QWidget::closeEvent(Event);
        return;
    }
    // The main window stays as it is; the program ends once no handler runs.
    Event->ignore();
    Application->Terminate();
}

// ---- TApplication ----

// Too late to take Qt down cleanly here (see Finalize); what is left goes
// with the process.
TApplication::~TApplication() {
    static_cast<void>(FQtApp.release());
}

void TApplication::Initialize(int& Argc, char** Argv) {
    if (FQtApp)
        return;
    OpenStandardStreams();
    FQtApp = StartQt(Argc, Argv);
    // The names the desktop knows the program by: its desktop entry (the
    // Wayland app id, and how docks find the entry), and the class of its
    // X11 windows, which the entry names too.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(ORVANE_APP_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    // The program ends by Terminate only, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    LoadQtTranslations(QLocale());
    FTitle = TitleFromExeName(QCoreApplication::applicationFilePath());
    // The program's icon: the images the program has built in under
    // :/mainicon, one for each size.
    QIcon Icon;
    for (QDirIterator It(":/mainicon", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
         It.hasNext();)
        Icon.addFile(It.next());
    if (!Icon.isNull())
        QApplication::setWindowIcon(Icon);
}

bool TApplication::LoadQtTranslations(const QLocale& Locale) {
    if (FQtTranslations) {
        QCoreApplication::removeTranslator(FQtTranslations.get());
        FQtTranslations.reset();
    }
    auto Translations = std::make_unique<QTranslator>();
    if (!Translations->load(Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    FQtTranslations = std::move(Translations);
    QCoreApplication::installTranslator(FQtTranslations.get());
    return true;
}

void TApplication::AddForm(TForm* Form) {
    FForms.push_back(Form);
    if (!FMainForm)
        FMainForm = Form;
}

void TApplication::RemoveForm(TForm* Form) {
    std::erase(FForms, Form);
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::Finalize() {
    // Each form removes itself from the list as it goes.
    while (!FForms.empty())
        delete FForms.back();
    FQtTranslations.reset();
    std::optional<TTeardownDeadline> Deadline;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        Deadline.emplace(std::chrono::seconds(3));
    FQtApp.reset();
}

void TApplication::Run() {
    if (!FMainForm || !FQtApp)
        return;
    FMainForm->show();
    QApplication::exec();
    Finalize();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FHandlerDepth == 0) {
        FTerminated = false;
        QCoreApplication::quit();
    }
}

void TApplication::LeaveHandler() {
    if (--FHandlerDepth == 0 && FTerminated)
        Terminate();
}

namespace {

// Longer than a box could show on a few lines on any screen: such a text is
// shortened without being measured, which for a megabyte would take seconds.
constexpr qsizetype LongText = 2000;
// The most of a text the box's details show: their text view lays out all
// of it, and a megabyte takes minutes there.
constexpr qsizetype MostDetails = 20000;

// A text the box cannot show whole on the screen: one with a word wider than
// the room there is (a label does not break words), or too long to wrap into
// a few lines.
bool TooWideForBox(const QString& Text, const QFontMetrics& Metrics, int Room) {
    if (Text.size() > LongText || Metrics.horizontalAdvance(Text) > 4 * Room)
        return true;
    const QStringList Words = Text.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(Words.begin(), Words.end(),
                       [&](const QString& Word) { return Metrics.horizontalAdvance(Word) > Room; });
}

// The first and the last characters of a text, Keep of them in all, with
// Mark between them where the rest is left out (a "%1" in it says how many
// characters); never splits a character made of two UTF-16 units.
QString Abridged(const QString& Text, qsizetype Keep, QString Mark) {
    if (Text.size() <= Keep)
        return Text;
    qsizetype Head = Keep * 3 / 4;
    qsizetype Tail = Keep - Head;
    if (Text.at(Head - 1).isHighSurrogate())
        --Head;
    if (Text.at(Text.size() - Tail).isLowSurrogate())
        --Tail;
    Mark.replace(QStringLiteral("%1"), QString::number(Text.size() - Head - Tail));
    return Text.left(Head) + Mark + Text.right(Tail);
}

// Control characters, which a label would drop or act on (a NUL, a tab, an
// escape), shown by their pictures (U+2400 to U+241F, U+2421 for DEL).
QString WithControlPictures(QString Text) {
    for (QChar& C : Text) {
        if (C.unicode() < 0x20)
            C = QChar(0x2400 + C.unicode());
        else if (C.unicode() == 0x7F)
            C = QChar(0x2421);
    }
    return Text;
}

} // namespace

void TApplication::HandleException(const std::exception& Error) {
    QWidget* Owner = QApplication::activeWindow();
    if (!Owner)
        Owner = FMainForm; // no window is active, as under a bare X server
    // The platform's errors carry their message whole; what() would end it
    // at its first NUL.
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    const std::string Message = Own ? Own->Message() : std::string(Error.what());
    const QString Text = WithControlPictures(QString::fromStdString(ErrorBoxText(Message)));
    QMessageBox Box(QMessageBox::Critical, FTitle, Text, QMessageBox::Ok, Owner);
    // Shown as it stands: nothing in the text is taken for markup, nothing
    // it names is loaded. (The details are always plain text.)
    Box.setTextFormat(Qt::PlainText);
    // A text too long for the screen is shown shortened in its middle, so
    // that the box and its button stay on the screen; the details hold it
    // whole, or, when it is very long, its beginning and its end.
    const QScreen* Screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen();
    const int Room = Screen ? Screen->availableGeometry().width() * 2 / 3 : 640;
    const QFontMetrics Metrics(Box.font());
    if (TooWideForBox(Text, Metrics, Room)) {
        Box.setText(Metrics.elidedText(Abridged(Text, LongText, QStringLiteral("\u2026")),
                                       Qt::ElideMiddle, Room));
        Box.setDetailedText(Abridged(
            Text, MostDetails, QStringLiteral("\n\n[... %1 characters left out here ...]\n\n")));
    }
    Box.exec();
}

void TApplication::HandleUnknownException() {
    HandleException(Exception("Unknown error"));
}
