#include "ErrorBox.h"

#include "SysUtils.h"
#include "qt/ErrorBoxLayout.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <string>

void ShowErrorBox(const QString& Title, const std::exception& Error, QWidget* Owner) {
    // The platform's errors carry their message whole; what() would end it
    // at its first NUL.
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    const std::string Message = Own ? Own->Message() : std::string(Error.what());
    QMessageBox Box(QMessageBox::Critical, Title, QString(), QMessageBox::Ok, Owner);
    // Shown as it stands: nothing in the text is taken for markup, nothing
    // it names is loaded. (The details are always plain text.)
    Box.setTextFormat(Qt::PlainText);
    const QScreen* Screen = Owner ? Owner->screen() : QGuiApplication::primaryScreen();
    const int Room = Screen ? Screen->availableGeometry().width() * 2 / 3 : 640;
    SetErrorBoxText(Box, QString::fromStdString(ErrorBoxText(Message)), Room);
    Box.exec();
}
