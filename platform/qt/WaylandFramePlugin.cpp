// The program's window frame on Wayland, where the compositor draws none: a
// frame plugin of Qt's Wayland client in place of Qt's own (see
// WaylandFrame.h for which Qt needs it and why). It looks and works as Qt's
// own frame does (caption with icon, title and buttons, a thin border that
// resizes, a press on the caption that moves), but gives every pixel of the
// content to the content.

#include "WaylandFrameGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStaticText>
#include <QWindow>
#include <qpa/qplatformcursor.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

#include <optional>

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandDecorationPlugin;
using QtWaylandClient::QWaylandInputDevice;

class TWaylandFrame : public QWaylandAbstractDecoration {
public:
    TWaylandFrame() {
        QTextOption Option(Qt::AlignHCenter | Qt::AlignVCenter);
        Option.setWrapMode(QTextOption::NoWrap);
        FTitle.setTextOption(Option);
    }

    QMargins margins(MarginsType Type = Full) const override {
        return Type == ShadowsOnly ? QMargins() : FrameMargins;
    }

    bool handleMouse(QWaylandInputDevice* Device, const QPointF& Local, const QPointF& Global,
                     Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) override;
    bool handleTouch(QWaylandInputDevice* Device, const QPointF& Local, const QPointF& Global,
                     QEventPoint::State State, Qt::KeyboardModifiers Modifiers) override;

protected:
    void paint(QPaintDevice* Device) override;

private:
    // Hands a pointer event on the content to the window, as Qt does for
    // the content it takes for its own.
    void Forward(const QPointF& Local, const QPointF& Global, Qt::MouseButtons Buttons,
                 Qt::KeyboardModifiers Modifiers);
    void PressFrame(QWaylandInputDevice* Device, const TFrameHit& Hit, Qt::MouseButtons Buttons);
    // What a caption button does (a border is not a button: nothing).
    void ClickButton(TFramePart Button);
    // Shows the pointer's shape for a part of the frame; none: the content's.
    void SetCursor(std::optional<Qt::CursorShape> Shape);

    QStaticText FTitle;
    // The buttons held at the last event this frame saw.
    Qt::MouseButtons FButtons;
    // Buttons pressed on content this frame handed on: the window takes
    // every event until they are released, wherever the pointer goes.
    Qt::MouseButtons FForwarded;
    // The caption button a left press began on; its release there acts.
    TFramePart FClicking = TFramePart::Content;
    std::optional<Qt::CursorShape> FCursor;
};

// Qt's Wayland client (seen with 6.4.2) asks the frame first about every
// pointer event while no press on its content is held, and hands the
// content only the points of a rectangle that is three pixels short of the
// content's right and bottom edges. The content's points Qt would take as
// its own are left to Qt; the others this frame hands on itself.
bool QtTakesAsContent(QPointF Local, QSize Content) {
    const QMargins M = FrameMargins;
    return QRect(M.left(), M.top(), Content.width() - M.right(), Content.height() - M.bottom())
        .contains(Local.toPoint());
}

bool TWaylandFrame::handleMouse(QWaylandInputDevice* Device, const QPointF& Local,
                                const QPointF& Global, Qt::MouseButtons Buttons,
                                Qt::KeyboardModifiers Modifiers) {
    const QSize Content = window()->size();
    const TFrameHit Hit = FrameHitAt(Local, Content);
    bool Taken = true;
    if (FForwarded || Hit.Part == TFramePart::Content) {
        if (!FForwarded && QtTakesAsContent(Local, Content)) {
            FCursor.reset(); // Qt puts the content's shape back
            Taken = false;
        } else {
            SetCursor(std::nullopt);
            Forward(Local, Global, Buttons, Modifiers);
            FForwarded = Buttons;
        }
    } else {
        PressFrame(Device, Hit, Buttons);
    }
    FButtons = Buttons;
    setMouseButtons(Buttons);
    return Taken;
}

void TWaylandFrame::Forward(const QPointF& Local, const QPointF& Global, Qt::MouseButtons Buttons,
                            Qt::KeyboardModifiers Modifiers) {
    QEvent::Type Type = QEvent::MouseMove;
    Qt::MouseButtons Changed = Buttons & ~FButtons;
    if (Changed) {
        Type = QEvent::MouseButtonPress;
    } else if ((Changed = FButtons & ~Buttons)) {
        Type = QEvent::MouseButtonRelease;
    }
    // One button changes at a time; should more, the lowest is the one.
    const auto Button = static_cast<Qt::MouseButton>(Changed.toInt() & -Changed.toInt());
    const QPointF Offset(FrameMargins.left(), FrameMargins.top());
    QWindowSystemInterface::handleMouseEvent(window(), Local - Offset, Global - Offset, Buttons,
                                             Button, Type, Modifiers);
}

void TWaylandFrame::PressFrame(QWaylandInputDevice* Device, const TFrameHit& Hit,
                               Qt::MouseButtons Buttons) {
    if (Hit.Part == TFramePart::Border) {
        const Qt::Edges E = Hit.Edges;
        const bool Vertical = E & (Qt::TopEdge | Qt::BottomEdge);
        const bool Horizontal = E & (Qt::LeftEdge | Qt::RightEdge);
        Qt::CursorShape Shape = Vertical ? Qt::SplitVCursor : Qt::SplitHCursor;
        if (Vertical && Horizontal)
            Shape = (E == (Qt::TopEdge | Qt::LeftEdge) || E == (Qt::BottomEdge | Qt::RightEdge))
                        ? Qt::SizeFDiagCursor
                        : Qt::SizeBDiagCursor;
        SetCursor(Shape);
        startResize(Device, E, Buttons);
        return;
    }
    SetCursor(std::nullopt);
    const bool LeftPressed = isLeftClicked(Buttons);
    const bool LeftReleased = isLeftReleased(Buttons);
    if (Hit.Part == TFramePart::Caption) {
        FClicking = TFramePart::Content;
        if (isRightClicked(Buttons))
            showWindowMenu(Device);
        else
            startMove(Device, Buttons);
        return;
    }
    // A caption button acts when the left button is released on the one it
    // was pressed on.
    if (LeftPressed) {
        FClicking = Hit.Part;
        return;
    }
    if (!LeftReleased)
        return;
    const bool Clicked = FClicking == Hit.Part;
    FClicking = TFramePart::Content;
    if (Clicked)
        ClickButton(Hit.Part);
}

void TWaylandFrame::ClickButton(TFramePart Button) {
    QWindow* Window = window();
    switch (Button) {
    case TFramePart::Close:
        QWindowSystemInterface::handleCloseEvent(Window);
        break;
    case TFramePart::Maximize:
        Window->setWindowStates(Window->windowStates() ^ Qt::WindowMaximized);
        break;
    case TFramePart::Minimize:
        Window->setWindowState(Qt::WindowMinimized);
        break;
    default:
        break;
    }
}

bool TWaylandFrame::handleTouch(QWaylandInputDevice* Device, const QPointF& Local, const QPointF&,
                                QEventPoint::State State, Qt::KeyboardModifiers) {
    const TFrameHit Hit = FrameHitAt(Local, window()->size());
    if (Hit.Part == TFramePart::Content)
        return false;
    if (State != QEventPoint::Pressed)
        return true;
    if (Hit.Part == TFramePart::Caption)
        startMove(Device, Qt::LeftButton);
    else
        ClickButton(Hit.Part);
    return true;
}

void TWaylandFrame::SetCursor(std::optional<Qt::CursorShape> Shape) {
    if (Shape == FCursor)
        return;
    FCursor = Shape;
    QScreen* Screen = window()->screen();
    QPlatformCursor* Cursor = Screen && Screen->handle() ? Screen->handle()->cursor() : nullptr;
    if (!Cursor)
        return;
    QCursor Shown = window()->cursor();
    if (Shape)
        Shown = QCursor(*Shape);
    else if (const QCursor* Override = QGuiApplication::overrideCursor())
        Shown = *Override;
    Cursor->changeCursor(&Shown, window());
}

void TWaylandFrame::paint(QPaintDevice* Device) {
    QWindow* Window = window();
    const QSize Content = Window->size();
    const QMargins M = FrameMargins;
    const QRect Surface(0, 0, M.left() + Content.width() + M.right(),
                        M.top() + Content.height() + M.bottom());
    const QPalette Palette;
    const QColor Face = Palette.color(QPalette::Active, QPalette::Window);
    const QColor Ink = Window->isActive() ? Palette.color(QPalette::Active, QPalette::WindowText)
                                          : Palette.color(QPalette::Disabled, QPalette::WindowText);

    QPainter P(Device);
    P.setRenderHint(QPainter::Antialiasing);
    // The face, with rounded corners, everywhere but on the content.
    QPainterPath Outline;
    Outline.addRoundedRect(Surface, 3, 3);
    P.save();
    P.setClipRegion(QRegion(Surface) -
                    QRegion(QRect(M.left(), M.top(), Content.width(), Content.height())));
    P.fillPath(Outline, Face);
    P.restore();

    constexpr int Spacing = 5;
    constexpr int IconSize = 22;
    int TitleLeft = M.left() + Spacing;
    if (const QIcon Icon = Window->icon(); !Icon.isNull()) {
        Icon.paint(&P, QRect(TitleLeft, 4, IconSize, IconSize));
        TitleLeft += IconSize + Spacing;
    }
    if (const QString Title = Window->title(); !Title.isEmpty()) {
        QFont Font = P.font();
        Font.setPixelSize(14);
        P.setFont(Font);
        if (FTitle.text() != Title)
            FTitle.setText(Title);
        FTitle.prepare(QTransform(), Font);
        // Centred over the whole caption, clipped before the buttons.
        const QRect Caption(0, 0, Surface.width(), M.top());
        const QSizeF Size = FTitle.size();
        const QRectF Room(
            TitleLeft, 0,
            FrameButtonRect(TFramePart::Minimize, Content).left() - Spacing - TitleLeft, M.top());
        P.save();
        P.setClipRect(Room);
        P.setPen(Ink);
        P.drawStaticText(QPointF(Caption.left() + (Caption.width() - Size.width()) / 2,
                                 Caption.top() + (Caption.height() - Size.height()) / 2),
                         FTitle);
        P.restore();
    }

    QPen Pen(Ink);
    // Close: a cross.
    const QRectF Close = FrameButtonRect(TFramePart::Close, Content);
    const qreal Cross = Close.height() / 2.3;
    const QRectF CrossRect(Close.center() - QPointF(Cross, Cross) / 2, QSizeF(Cross, Cross));
    Pen.setWidth(2);
    P.setPen(Pen);
    P.drawLine(CrossRect.topLeft(), CrossRect.bottomRight());
    P.drawLine(CrossRect.bottomLeft(), CrossRect.topRight());
    // Maximize: a window, or two overlapping when maximised.
    P.setRenderHint(QPainter::Antialiasing, false);
    Pen.setWidth(1);
    P.setPen(Pen);
    const QRectF Box = FrameButtonRect(TFramePart::Maximize, Content).adjusted(4, 5, -4, -5);
    if (Window->windowStates() & Qt::WindowMaximized) {
        constexpr qreal Inset = 2;
        P.drawRect(Box.adjusted(Inset, 0, 0, -Inset));
        P.setBrush(Face);
        P.drawRect(Box.adjusted(0, Inset, -Inset, 0));
    } else {
        P.drawRect(Box);
        P.drawLine(QPointF(Box.left(), Box.top() + 1), QPointF(Box.right(), Box.top() + 1));
    }
    // Minimize: a bar.
    Pen.setWidth(2);
    P.setPen(Pen);
    const QRectF Bar = FrameButtonRect(TFramePart::Minimize, Content).adjusted(5, 5, -5, -5);
    P.drawLine(Bar.bottomLeft(), Bar.bottomRight());
}

class TWaylandFramePlugin : public QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "WaylandFramePlugin.json")

public:
    QWaylandAbstractDecoration* create(const QString&, const QStringList&) override {
        return new TWaylandFrame;
    }
};

} // namespace

#include "WaylandFramePlugin.moc"
