#pragma once

// Closes the modal boxes that come up while it lives and records what they
// said. A repeating timer polls for them: a box is only found once its own
// event loop runs.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QString>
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
};

class ModalBoxCloser {
public:
    ModalBoxCloser() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box || !Box->isVisible())
                return;
            Seen.push_back({Box->windowTitle(), Box->text(), Box->icon(), Box->standardButtons(),
                            Box->parentWidget(), Box->detailedText(), Box->textFormat(),
                            Box->frameGeometry(), Box->screen()->availableGeometry()});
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
