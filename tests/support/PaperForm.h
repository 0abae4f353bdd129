#pragma once

// A small window made like the program's: a paper over the whole client
// area and a labelled edit over its top-left corner.

#include "ExtCtrls.h"
#include "Forms.h"

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>

struct Press {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
};

class PaperForm : public TForm {
public:
    explicit PaperForm(QSize Size = {400, 300}) {
        resize(Size);
        Paper = new TImage(this);
        Paper->setAlign(TImage::alClient);
        Edit = new TLabeledEdit(this);
        Edit->setGeometry(16, 24, 137, 21);
        Edit->setCaption("Caption:");
        Paper->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X,
                                    int Y) {
            Presses.push_back({Button, Shift, X, Y});
        };
    }

    TImage* Paper = nullptr;
    TLabeledEdit* Edit = nullptr;
    std::vector<Press> Presses;
};

// Records the regions the paper repaints.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* Watched) { Watched->installEventFilter(this); }
    QRegion Painted;
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(Event)->region();
            ++Count;
        }
        return false;
    }
};
