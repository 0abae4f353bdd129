#include "ExtCtrls.h"

#include "Forms.h"
#include "qt/DensePixels.h"
#include "qt/LongTextField.h"
#include "qt/WaylandFramePacing.h"
#include "qt/X11FlushPacing.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <limits>
#include <utility>

namespace {

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt; // back, forward and the like are not presses on the paper
    }
}

TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState Shift = 0;
    for (const auto& [Key, Flag] :
         {std::pair{Qt::ShiftModifier, ssShift}, std::pair{Qt::AltModifier, ssAlt},
          std::pair{Qt::ControlModifier, ssCtrl}})
        if (Modifiers & Key)
            Shift |= Flag;
    for (const auto& [Button, Flag] :
         {std::pair{Qt::LeftButton, ssLeft}, std::pair{Qt::RightButton, ssRight},
          std::pair{Qt::MiddleButton, ssMiddle}})
        if (Buttons & Button)
            Shift |= Flag;
    return Shift;
}

} // namespace

TImage::TImage(QWidget* Parent)
    : QWidget(Parent), FX11Repaints(TX11FlushPacing::Create(*this)),
      FRepaints(new TWaylandFramePacing(*this)) {
    setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage() = default;

void TImage::setAlign(TAlign Align) {
    FAlign = Align;
    if (QWidget* Parent = parentWidget()) {
        Parent->removeEventFilter(this);
        if (FAlign == alClient) {
            Parent->installEventFilter(this);
            setGeometry(Parent->rect());
        }
    }
}

bool TImage::eventFilter(QObject* Watched, QEvent* Event) {
    if (FAlign == alClient && Watched == parentWidget() && Event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(Watched, Event);
}

TCanvas* TImage::Canvas() {
    if (!FCanvas) {
        const QSize DeviceSize = size() * devicePixelRatioF();
        FBitmap = std::make_unique<QImage>(DeviceSize, QImage::Format_RGB32);
        FBitmap->fill(Qt::white);
        FCanvas = std::make_unique<TCanvas>(*FBitmap, [this](const QRect& R) { Changed(R); });
    }
    return FCanvas.get();
}

void TImage::Changed(const QRect& DeviceRect) {
    // Only what the drawing touched is repainted; nothing is painted before
    // the paint event.
    const QRect Rect = ScaleOutwards(DeviceRect, 1 / devicePixelRatioF());
    if (FX11Repaints)
        FX11Repaints->Update(Rect);
    else
        FRepaints->Update(Rect);
}

// Each rectangle of the region by itself: the changes of many elements
// repainted at once lie far apart, and their bounding box could be most of
// the paper.
void TImage::paintEvent(QPaintEvent* Event) {
    if (!FBitmap)
        return;
    const qreal Ratio = devicePixelRatioF();
    QPainter Painter(this);
    for (const QRect& Rect : Event->region()) {
        const QRect Source = ScaleOutwards(Rect, Ratio) & FBitmap->rect();
        if (Source.isEmpty())
            continue;
        const QRectF Target(Source.left() / Ratio, Source.top() / Ratio, Source.width() / Ratio,
                            Source.height() / Ratio);
        Painter.drawImage(Target, *FBitmap, Source);
    }
}

void TImage::MouseDown(QMouseEvent* Event, TShiftState Extra) {
    const std::optional<TMouseButton> Button = ToMouseButton(Event->button());
    if (!Button) {
        Event->ignore();
        return;
    }
    // While a button is held Qt delivers further presses here even outside
    // the control; their positions are used as they are.
    const QPointF At = PressPosition(*this, *Event);
    const qreal Ratio = devicePixelRatioF();
    const int X = FinerPixel(At.x(), Ratio);
    const int Y = FinerPixel(At.y(), Ratio);
    const TShiftState Shift = ToShiftState(Event->modifiers(), Event->buttons()) | Extra;
    if (OnMouseDown)
        Application->CallHandler([&] { OnMouseDown(this, *Button, Shift, X, Y); });
}

void TImage::mousePressEvent(QMouseEvent* Event) {
    MouseDown(Event, 0);
}

// The second press of a double click arrives as a double-click event; it is
// a press like any other.
void TImage::mouseDoubleClickEvent(QMouseEvent* Event) {
    MouseDown(Event, ssDouble);
}

TLabeledEdit::TLabeledEdit(QWidget* Parent) : QLineEdit(Parent) {
    setMaxLength(std::numeric_limits<int>::max());
    if (Parent)
        MakeLabel(Parent);
    new TLongTextField(*this, LongText);
}

TLabeledEdit::~TLabeledEdit() {
    delete FLabel;
}

QString TLabeledEdit::Caption() const {
    return FLabel ? FLabel->text() : QString();
}

// The caption labels the edit for assistive technology too: the label is its
// buddy, and its caption its accessible name.
void TLabeledEdit::MakeLabel(QWidget* Parent) {
    FLabel = new QLabel(Parent);
    FLabel->setBuddy(this);
    FitCaptionBackground();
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
void TLabeledEdit::FitCaptionBackground() {
    if (!FLabel)
        return;
    const double Contrast =
        1.05 / (Luminance(FLabel->palette().color(QPalette::WindowText)) + 0.05);
    FLabel->setAutoFillBackground(Contrast < 4.5);
}

void TLabeledEdit::setCaption(const QString& Caption) {
    setAccessibleName(Caption);
    if (!FLabel)
        return;
    FLabel->setText(Caption);
    FitLabel();
}

void TLabeledEdit::FitLabel() {
    FLabel->adjustSize();
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
    if (FLabel)
        FLabel->move(x(), y() - FLabel->height() - LabelSpacing);
}

bool TLabeledEdit::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::FocusIn: {
        // The text is selected when the focus enters the edit, so that what
        // is typed replaces it: when its window first shows, and from the
        // keyboard (Qt selects on Tab itself). Not when the focus merely
        // comes back with its window, after a box or another window was in
        // front, nor on a click: the caret stays where the user put it.
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        const bool Returning = FStaysFocused && (Reason == Qt::ActiveWindowFocusReason ||
                                                 Reason == Qt::PopupFocusReason);
        FStaysFocused = false;
        const bool Handled = QLineEdit::event(Event);
        if (!Returning && Reason != Qt::MouseFocusReason)
            selectAll();
        return Handled;
    }
    case QEvent::FocusOut: {
        // Losing the focus to another window, or to a menu, leaves the edit
        // the focused control of its own window.
        const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
        FStaysFocused = Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason;
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        PlaceLabel();
        break;
    case QEvent::FontChange:
        if (FLabel)
            FitLabel();
        break;
    case QEvent::PaletteChange:
        FitCaptionBackground();
        break;
    case QEvent::ParentChange:
        // The label lives beside the edit, on the edit's parent.
        if (QWidget* Parent = parentWidget()) {
            if (!FLabel)
                MakeLabel(Parent);
            else if (FLabel->parentWidget() != Parent)
                FLabel->setParent(Parent);
            PlaceLabel();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Shown and hidden with the edit itself, not with the window.
        if (FLabel)
            FLabel->setHidden(isHidden());
        break;
    default:
        break;
    }
    return QLineEdit::event(Event);
}
