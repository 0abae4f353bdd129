#include "ExtCtrls.h"

#include "Forms.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (Modifiers & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Modifiers & Qt::AltModifier)
        Shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        Shift |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        Shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        Shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift |= ssMiddle;
    return Shift;
}

// The device pixel that holds a point given in device-independent pixels.
int ToDevice(qreal Logical, qreal Ratio) {
    const double Device = std::floor(Logical * Ratio);
    constexpr double Lo = std::numeric_limits<int>::min();
    constexpr double Hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(Device, Lo, Hi));
}

} // namespace

TImage::TImage(QWidget* Parent) : QWidget(Parent) {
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
    // Only what the drawing touched is repainted, in device-independent
    // pixels rounded outwards; nothing is painted before the paint event.
    const qreal Ratio = devicePixelRatioF();
    const int Left = static_cast<int>(std::floor(DeviceRect.left() / Ratio));
    const int Top = static_cast<int>(std::floor(DeviceRect.top() / Ratio));
    const int Right = static_cast<int>(std::ceil((DeviceRect.right() + 1) / Ratio));
    const int Bottom = static_cast<int>(std::ceil((DeviceRect.bottom() + 1) / Ratio));
    update(QRect(Left, Top, Right - Left, Bottom - Top));
}

void TImage::paintEvent(QPaintEvent* Event) {
    if (!FBitmap)
        return;
    const qreal Ratio = devicePixelRatioF();
    const QRect Dirty = Event->rect();
    const QRect Source = QRect(QPoint(ToDevice(Dirty.left(), Ratio), ToDevice(Dirty.top(), Ratio)),
                               QPoint(ToDevice(Dirty.right() + 1, Ratio) - 1,
                                      ToDevice(Dirty.bottom() + 1, Ratio) - 1)) &
                         FBitmap->rect();
    if (Source.isEmpty())
        return;
    QPainter Painter(this);
    const QRectF Target(Source.left() / Ratio, Source.top() / Ratio, Source.width() / Ratio,
                        Source.height() / Ratio);
    Painter.drawImage(Target, *FBitmap, Source);
}

void TImage::MouseDown(QMouseEvent* Event, TShiftState Extra) {
    const std::optional<TMouseButton> Button = ToMouseButton(Event->button());
    if (!Button) {
        Event->ignore();
        return;
    }
    // While a button is held Qt delivers further presses here even outside
    // the control; their positions are used as they are.
    const qreal Ratio = devicePixelRatioF();
    const int X = ToDevice(Event->position().x(), Ratio);
    const int Y = ToDevice(Event->position().y(), Ratio);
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
        FLabel = new QLabel(Parent);
}

TLabeledEdit::~TLabeledEdit() {
    delete FLabel;
}

QString TLabeledEdit::Caption() const {
    return FLabel ? FLabel->text() : QString();
}

void TLabeledEdit::setCaption(const QString& Caption) {
    if (!FLabel)
        return;
    FLabel->setText(Caption);
    FLabel->adjustSize();
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
    if (FLabel)
        FLabel->move(x(), y() - FLabel->height() - LabelSpacing);
}

bool TLabeledEdit::event(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        PlaceLabel();
        break;
    case QEvent::FontChange:
        if (FLabel) {
            FLabel->adjustSize();
            PlaceLabel();
        }
        break;
    case QEvent::ParentChange:
        // The label lives beside the edit, on the edit's parent.
        if (QWidget* Parent = parentWidget()) {
            if (!FLabel)
                FLabel = new QLabel(Parent);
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
