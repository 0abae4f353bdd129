#pragma once

// Closes the modal boxes that come up while it lives and records what they
// said. A repeating timer polls for them: a box is only found once its own
// event loop runs.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <vector>

struct SeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QWidget* Owner = nullptr;
    QString DetailedText;
    Qt::TextFormat Format = Qt::AutoText;
    QRect Frame;  // where the box was on the screen
    QRect Screen; // the screen's work area
    // The direction the box lays out its text's paragraph in.
    Qt::LayoutDirection Direction = Qt::LayoutDirectionAuto;
};

inline Qt::LayoutDirection TextDirection(const QMessageBox& Box) {
    const auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const auto* Document = Label ? Label->findChild<QTextDocument*>() : nullptr;
    return Document ? Document->firstBlock().textDirection() : Qt::LayoutDirectionAuto;
}

class ModalBoxCloser {
public:
    ModalBoxCloser() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box || !Box->isVisible())
                return;
            Seen.push_back({Box->windowTitle(), Box->text(), Box->icon(), Box->standardButtons(),
                            Box->parentWidget(), Box->detailedText(), Box->textFormat(),
                            Box->frameGeometry(), Box->screen()->availableGeometry(),
                            TextDirection(*Box)});
            if (QAbstractButton* Ok = Box->button(QMessageBox::Ok))
                Ok->click();
            else
                Box->reject();
        });
        FTimer.start(5);
    }

    std::vector<SeenBox> Seen;

private:
    QTimer FTimer;
};
