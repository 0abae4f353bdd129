#include "Forms.h"

#include "ErrorBox.h"
#include "Startup.h"
#include "SysUtils.h"
#include "qt/AccessibleWindows.h"
#include "qt/BlockedCloseRequests.h"
#include "qt/DestroyedWindows.h"
#include "qt/PacedRepaints.h"
#include "qt/TeardownDeadline.h"
#include "qt/X11ServerLoss.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLibraryInfo>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

// Made before main and never destroyed. Qt must be taken down before main
// returns (see Finalize): its own globals are gone by the time ours are
// destroyed. Where the process ends without that (Qt's X11 platform calls
// exit() when its connection breaks), what the object holds is left to the
// process, still held, so that a leak checker finds nothing lost.
TApplication* const Application = new TApplication;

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

TForm::TForm(QWidget* Parent) : QWidget(Parent) {
    AccessibleAsWindows("TForm");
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
            // in the middle of the work area; each half is rounded towards
            // zero (integer halving), so an odd pixel goes right and down.
            // In 64 bits: a rectangle's edges are any ints, so that its
            // width, or the room left beside the window, may not fit one.
            const auto Centred = [](int First, int Last, int FrameFirst, int FrameLast) {
                const qint64 Room = qint64(Last) - First + 1;
                const qint64 Size = qint64(FrameLast) - FrameFirst + 1;
                return static_cast<int>(std::clamp<qint64>(First + (Room - Size) / 2,
                                                           std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
            };
            const QRect Area = Screen->availableGeometry();
            const QRect Frame = frameGeometry();
            move(Centred(Area.left(), Area.right(), Frame.left(), Frame.right()),
                 Centred(Area.top(), Area.bottom(), Frame.top(), Frame.bottom()));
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

void TApplication::Initialize(int& Argc, char** Argv) {
    if (FQtApp)
        return;
    OpenStandardStreams();
    FQtApp = StartQt(Argc, Argv);
    IdentifyToDesktop();
    // A close of the main form asked for while a modal box blocks it is
    // the same request as one that comes between handlers.
    FBlockedCloses = std::make_unique<TBlockedCloseRequests>([this](QWindow* Window) {
        if (FMainForm && Window == FMainForm->windowHandle())
            Terminate();
    });
    // So is the main form's window destroyed by another program. Any other
    // window destroyed so (the error box) is closed, as if it had been
    // asked to close: a box would otherwise wait for ever for its answer.
    FDestroyedWindows = std::make_unique<TDestroyedWindows>([this](QWindow* Window) {
        if (FMainForm && Window == FMainForm->windowHandle())
            Terminate();
        else
            QMetaObject::invokeMethod(
                Window, [Window] { Window->close(); }, Qt::QueuedConnection);
    });
    // A request written to an X server that has gone ends the program as
    // Qt does when it reads the end, not by SIGPIPE.
    FX11ServerLoss = std::make_unique<TX11ServerLoss>();
    // The program ends by Terminate only, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    LoadQtTranslations(QLocale());
    FTitle = TitleFromExeName(QCoreApplication::applicationFilePath());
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
    FBlockedCloses.reset();
    FDestroyedWindows.reset();
    const TTeardownDeadline Deadline(std::chrono::seconds(3));
    FQtApp.reset();
    FX11ServerLoss.reset(); // Qt's teardown still writes to the server
}

void TApplication::Run() {
    if (!FMainForm || !FQtApp)
        return;
    FMainForm->show();
    QApplication::exec();
    Finalize();
}

void TApplication::ProcessMessages() {
    // The changes due are repainted first, so that this pass hands them to
    // the window system: the element painted before a pause reaches the
    // screen right after it.
    TPacedRepaints::BeforeEventPass();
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

void TApplication::HandleException(const std::exception& Error) {
    QWidget* Owner = QApplication::activeWindow();
    if (!Owner)
        Owner = FMainForm; // no window is active, as under a bare X server
    ShowErrorBox(FTitle, Error, Owner);
}

void TApplication::HandleUnknownException() {
    HandleException(Exception("Unknown error"));
}
