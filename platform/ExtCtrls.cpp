#include "ExtCtrls.h"

#include "EditCaption.h"
#include "Forms.h"
#include "qt/DensePixels.h"
#include "qt/LongTextField.h"
#include "qt/PooledPainting.h"
#include "qt/SlowOutlines.h"
#include "qt/TruncatedPointerPositions.h"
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
    new TRoundedOffPresses(*this);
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
        FRatio = devicePixelRatioF();
        const QSize DeviceSize = size() * FRatio;
        FBitmap = std::make_unique<QImage>(DeviceSize, OutlinedBitmapFormat);
        FBitmap->fill(Qt::white);
        // From now on the paint event paints every pixel itself (see there):
        // Qt need not paint the window's background under the paper first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        FCanvas = std::make_unique<TCanvas>(*FBitmap, [this](const QRect& R) { Changed(R); });
    }
    return FCanvas.get();
}

void TImage::Changed(const QRect& DeviceRect) {
    // Only what the drawing touched is repainted; nothing is painted before
    // the paint event. One to one, the rectangle is its own.
    const QRect Rect = FRatio == 1 ? DeviceRect : ScaleOutwards(DeviceRect, 1 / FRatio);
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
    const qreal Ratio = FRatio = devicePixelRatioF();
    QPainter Painter(this);
    // Where the control has grown beyond its bitmap, what Qt would have
    // painted there: the window's background. The pixels the bitmap covers
    // only in part get it too, under the bitmap's.
    const QRect Covered(0, 0, static_cast<int>(std::floor(FBitmap->width() / Ratio)),
                        static_cast<int>(std::floor(FBitmap->height() / Ratio)));
    for (const QRect& Rect : Event->region() - Covered)
        Painter.fillRect(Rect, palette().window());
    for (const QRect& Rect : Event->region()) {
        const QRect Source = ScaleOutwards(Rect, Ratio) & FBitmap->rect();
        if (Source.isEmpty())
            continue;
        // One to one, in bands that Qt draws on this thread (qt/PooledPainting.h);
        // scaled, as one image, as before.
        if (Ratio == 1) {
            DrawImageInBands(Painter, *FBitmap, Source);
            continue;
        }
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
    const qreal Step = ShortPositionStep(*this);
    const int X = PressPixel(At.x(), Ratio, Step);
    const int Y = PressPixel(At.y(), Ratio, Step);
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

TLabeledEdit::TLabeledEdit(QWidget* Parent)
    : QLineEdit(Parent), FCaption(std::make_unique<TEditCaption>(*this, LabelSpacing)) {
    setMaxLength(std::numeric_limits<int>::max());
    new TLongTextField(*this, LongText);
}

TLabeledEdit::~TLabeledEdit() = default;

QLabel* TLabeledEdit::EditLabel() const {
    return FCaption->Label();
}

QString TLabeledEdit::Caption() const {
    return FCaption->Text();
}

// The caption is the edit's accessible name too.
void TLabeledEdit::setCaption(const QString& Caption) {
    setAccessibleName(Caption);
    FCaption->SetText(Caption);
}

// The focus policy; the caption follows the edit in TEditCaption.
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
    default:
        break;
    }
    return QLineEdit::event(Event);
}
