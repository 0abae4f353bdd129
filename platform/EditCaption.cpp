#include "EditCaption.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

TEditCaption::TEditCaption(QLineEdit& Edit, int Spacing) : FEdit(Edit), FSpacing(Spacing) {
    if (QWidget* Parent = Edit.parentWidget())
        MakeLabel(Parent);
    Edit.installEventFilter(this);
}

TEditCaption::~TEditCaption() {
    delete FLabel;
}

QString TEditCaption::Text() const {
    return FLabel ? FLabel->text() : QString();
}

void TEditCaption::SetText(const QString& Text) {
    if (!FLabel)
        return;
    FLabel->setText(Text);
    Fit();
}

// The caption labels the edit for assistive technology too: the label is its
// buddy.
void TEditCaption::MakeLabel(QWidget* Parent) {
    FLabel = new QLabel(Parent);
    FLabel->setBuddy(&FEdit);
    FitBackground();
}

namespace {
// The relative luminance of a colour, as the Web Content Accessibility
// Guidelines count it (0 for black, 1 for white).
double Luminance(const QColor& Color) {
    const auto Linear = [](double C) {
        return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(Color.redF()) + 0.7152 * Linear(Color.greenF()) +
           0.0722 * Linear(Color.blueF());
}
} // namespace

// The caption lies over the paper, which is white once a tree was drawn. A
// text with less contrast to white than 4.5 to 1 (the guidelines' minimum
// for text) would not read there.
void TEditCaption::FitBackground() {
    if (!FLabel)
        return;
    const double Contrast =
        1.05 / (Luminance(FLabel->palette().color(QPalette::WindowText)) + 0.05);
    FLabel->setAutoFillBackground(Contrast < 4.5);
}

void TEditCaption::Fit() {
    FLabel->adjustSize();
    Place();
}

void TEditCaption::Place() {
    if (FLabel)
        FLabel->move(FEdit.x(), FEdit.y() - FLabel->height() - FSpacing);
}

// Sees the edit's events before the edit does; lets every one through.
bool TEditCaption::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &FEdit)
        return false;
    switch (Event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        Place();
        break;
    case QEvent::FontChange:
        if (FLabel)
            Fit();
        break;
    case QEvent::PaletteChange:
        FitBackground();
        break;
    case QEvent::ParentChange:
        // The label lives beside the edit, on the edit's parent.
        if (QWidget* Parent = FEdit.parentWidget()) {
            if (!FLabel)
                MakeLabel(Parent);
            else if (FLabel->parentWidget() != Parent)
                FLabel->setParent(Parent);
            Place();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Shown and hidden with the edit itself, not with the window.
        if (FLabel)
            FLabel->setHidden(FEdit.isHidden());
        break;
    default:
        break;
    }
    return false;
}
