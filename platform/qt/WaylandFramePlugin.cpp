// The program's window frame on Wayland, where the compositor draws none: a
// frame plugin of Qt's Wayland client in place of Qt's own (see
// WaylandFrame.h for which Qt needs it and why). A plain frame of the
// program's own design: a flat caption with the icon, the title and three
// buttons, a thin border that resizes, a press on the caption that moves;
// every pixel of the content is the content's.

#include "WaylandFrameGeometry.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformcursor.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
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
    // In the surface's pixels (see WaylandFrameGeometry.h).
    QMargins margins(MarginsType Type = Full) const override {
        return Type == ShadowsOnly ? QMargins() : SurfaceMargins(ScaleFactor());
    }

    bool handleMouse(QWaylandInputDevice* Device, const QPointF& Local, const QPointF& Global,
                     Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) override;
    bool handleTouch(QWaylandInputDevice* Device, const QPointF& Local, const QPointF& Global,
                     QEventPoint::State State, Qt::KeyboardModifiers Modifiers) override;

protected:
    void paint(QPaintDevice* Device) override;

private:
    // How many of the surface's pixels make one of the window's
    // device-independent ones.
    qreal ScaleFactor() const {
        const QWindow* Window = window();
        return Window ? QHighDpiScaling::factor(Window) : 1.0;
    }
    // Hands a pointer event on the content to the window, as Qt does for
    // the content it takes for its own.
    void Forward(const QPointF& Local, const QPointF& Global, Qt::MouseButtons Buttons,
                 Qt::KeyboardModifiers Modifiers);
    void PressFrame(QWaylandInputDevice* Device, const TFrameHit& Hit, Qt::MouseButtons Buttons);
    // What a caption button does (a border is not a button: nothing).
    void ClickButton(TFramePart Button);
    // Shows the pointer's shape for a part of the frame; none: the content's.
    void SetCursor(std::optional<Qt::CursorShape> Shape);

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
// content only the points of a rectangle that is as many pixels short of
// the content's right and bottom edges as the margins there are wide (all
// in the surface's pixels). The content's points Qt would take as its own
// are left to Qt; the others this frame hands on itself.
bool QtTakesAsContent(QPointF Local, QSize Content, const QMargins& M) {
    return QRect(M.left(), M.top(), Content.width() - M.right(), Content.height() - M.bottom())
        .contains(Local.toPoint());
}

bool TWaylandFrame::handleMouse(QWaylandInputDevice* Device, const QPointF& Local,
                                const QPointF& Global, Qt::MouseButtons Buttons,
                                Qt::KeyboardModifiers Modifiers) {
    const TFrameHit Hit = FrameHitAt(Local, window()->size(), ScaleFactor());
    bool Taken = true;
    if (FForwarded || Hit.Part == TFramePart::Content) {
        const QPlatformWindow* Platform = window()->handle();
        if (!FForwarded && Platform &&
            QtTakesAsContent(Local, Platform->geometry().size(), margins())) {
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
    const Qt::MouseButtons Pressed = Buttons & ~FButtons;
    const Qt::MouseButtons Released = FButtons & ~Buttons;
    const Qt::MouseButtons Changed = Pressed ? Pressed : Released;
    const QEvent::Type Type = Pressed    ? QEvent::MouseButtonPress
                              : Released ? QEvent::MouseButtonRelease
                                         : QEvent::MouseMove;
    // One button changes at a time; should more, the lowest is the one.
    const auto Button = static_cast<Qt::MouseButton>(Changed.toInt() & -Changed.toInt());
    // Qt takes the positions in the surface's pixels.
    const QMargins M = margins();
    const QPointF Offset(M.left(), M.top());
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
    const TFrameHit Hit = FrameHitAt(Local, window()->size(), ScaleFactor());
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
    const QPalette::ColorGroup Group = Window->isActive() ? QPalette::Active : QPalette::Disabled;
    const QColor Face = Palette.color(QPalette::Active, QPalette::Window);
    const QColor Ink = Palette.color(Group, QPalette::WindowText);

    QPainter P(Device);
    // In the window's device-independent pixels, so that the frame grows
    // with the content at every scale factor.
    P.scale(ScaleFactor(), ScaleFactor());
    // A flat face everywhere but on the content, edged by a line.
    P.setClipRegion(QRegion(Surface) -
                    QRegion(QRect(M.left(), M.top(), Content.width(), Content.height())));
    P.fillRect(Surface, Face);
    P.setPen(QPen(Palette.color(QPalette::Active, QPalette::Mid), 1));
    P.drawRect(QRectF(Surface).adjusted(0.5, 0.5, -0.5, -0.5));
    P.setClipping(false);

    // The icon at the left, the title after it, cut short with an ellipsis
    // before the buttons.
    constexpr int Pad = 8;
    constexpr int IconSize = 16;
    int TitleLeft = M.left() + Pad;
    if (const QIcon Icon = Window->icon(); !Icon.isNull()) {
        Icon.paint(&P, QRect(TitleLeft, (M.top() - IconSize) / 2, IconSize, IconSize));
        TitleLeft += IconSize + Pad;
    }
    if (const QString Title = Window->title(); !Title.isEmpty()) {
        QFont Font = P.font();
        Font.setPixelSize(13);
        Font.setBold(Window->isActive());
        P.setFont(Font);
        const QRectF Room(TitleLeft, 0,
                          FrameButtonRect(TFramePart::Minimize, Content).left() - Pad - TitleLeft,
                          M.top());
        P.setPen(Ink);
        P.drawText(Room, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(Font).elidedText(Title, Qt::ElideRight, Room.width()));
    }

    // The buttons' signs, each in the middle eight pixels of its square.
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::FlatCap));
    const auto Sign = [&](TFramePart Button) {
        return FrameButtonRect(Button, Content).adjusted(6, 6, -6, -6);
    };
    const QRectF Close = Sign(TFramePart::Close);
    P.drawLine(Close.topLeft(), Close.bottomRight());
    P.drawLine(Close.bottomLeft(), Close.topRight());
    const QRectF Maximize = Sign(TFramePart::Maximize);
    if (Window->windowStates() & Qt::WindowMaximized) {
        // Restore: a smaller square, and the corner of one behind it.
        const QRectF Front = Maximize.adjusted(0, 3, -3, 0);
        P.drawRect(Front);
        P.drawPolyline(QPolygonF({Front.topRight() + QPointF(-3, -3), Maximize.topRight(),
                                  Front.bottomRight() + QPointF(3, -3)}));
    } else {
        P.drawRect(Maximize);
    }
    const QRectF Minimize = Sign(TFramePart::Minimize);
    P.drawLine(Minimize.bottomLeft(), Minimize.bottomRight());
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
