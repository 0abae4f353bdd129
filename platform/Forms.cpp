#include "Forms.h"

#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDirIterator>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {
TApplication TheApplication;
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

TForm::TForm(QWidget* Parent) : QWidget(Parent) {}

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
    FQtApp = std::make_unique<QApplication>(Argc, Argv);
    // The program ends by Terminate only, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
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

// A text the box cannot show whole on the screen: one with a word wider than
// the room there is (a label does not break words), or too long to wrap into
// a few lines.
bool TooWideForBox(const QString& Text, const QFontMetrics& Metrics, int Room) {
    if (Metrics.horizontalAdvance(Text) > 4 * Room)
        return true;
    const QStringList Words = Text.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(Words.begin(), Words.end(),
                       [&](const QString& Word) { return Metrics.horizontalAdvance(Word) > Room; });
}

} // namespace

void TApplication::HandleException(const std::exception& Error) {
    QWidget* Owner = QApplication::activeWindow();
    if (!Owner)
        Owner = FMainForm; // no window is active, as under a bare X server
    const QString Text = QString::fromStdString(ErrorBoxText(Error.what()));
    QMessageBox Box(QMessageBox::Critical, FTitle, Text, QMessageBox::Ok, Owner);
    // A text too long for the screen is shown shortened in its middle, so
    // that the box and its button stay on the screen; all of it is under
    // the box's details.
    const QScreen* Screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen();
    const int Room = Screen ? Screen->availableGeometry().width() * 2 / 3 : 640;
    const QFontMetrics Metrics(Box.font());
    if (TooWideForBox(Text, Metrics, Room)) {
        Box.setText(Metrics.elidedText(Text, Qt::ElideMiddle, Room));
        Box.setDetailedText(Text);
    }
    Box.exec();
}

void TApplication::HandleUnknownException() {
    HandleException(Exception("Unknown error"));
}
