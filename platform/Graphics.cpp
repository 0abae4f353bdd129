#include "Graphics.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVarLengthArray>

#include <algorithm>

QColor ColorToQColor(TColor Color) {
    if (IsSystemColor(Color)) {
        // The face of windows and buttons is the palette's window colour;
        // every other system colour is taken as the text on it.
        const QPalette::ColorRole Role =
            Color == clBtnFace ? QPalette::Window : QPalette::WindowText;
        return QGuiApplication::palette().color(Role);
    }
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TCanvas::TCanvas(QImage& Bitmap, TChangedEvent Changed)
    : FBitmap(Bitmap), FChanged(std::move(Changed)) {
    if (!FBitmap.isNull()) {
        FPainter.begin(&FBitmap);
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        ApplyPen();
    }
}

void TCanvas::ApplyBrush() {
    if (Brush.Style == bsClear) {
        FPainter.setBrush(Qt::NoBrush);
        return;
    }
    FPainter.setBrush(FBrushes.Brush(Brush.Color, ColorToQColor));
}

void TCanvas::ApplyPen() {
    QPen QtPen(ColorToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    FPainter.setPen(QtPen);
    FAppliedPen = Pen;
}

void TCanvas::Touch(QRect Rect) {
    Rect &= FBitmap.rect();
    if (!Rect.isEmpty() && FChanged)
        FChanged(Rect);
}

void TCanvas::Polygon(std::initializer_list<TPoint> Points) {
    if (!FPainter.isActive() || Points.size() == 0)
        return;
    QVarLengthArray<QPoint, 8> QtPoints;
    int Left = Points.begin()->X, Right = Left, Top = Points.begin()->Y, Bottom = Top;
    for (const TPoint& P : Points) {
        QtPoints.append(QPoint(P.X, P.Y));
        Left = std::min(Left, P.X);
        Right = std::max(Right, P.X);
        Top = std::min(Top, P.Y);
        Bottom = std::max(Bottom, P.Y);
    }
    // The pen may reach its width beyond the vertices. A polygon wholly off
    // the bitmap changes nothing: Qt would still work through it, at many
    // times the cost of this test.
    const int Margin = std::max(1, Pen.Width);
    const QRect Touched =
        QRect(QPoint(Left, Top), QPoint(Right, Bottom)).adjusted(-Margin, -Margin, Margin, Margin);
    if (!Touched.intersects(FBitmap.rect()))
        return;
    if (Pen != FAppliedPen)
        ApplyPen();
    ApplyBrush();
    FPainter.drawPolygon(QtPoints.constData(), static_cast<int>(QtPoints.size()), Qt::OddEvenFill);
    Touch(Touched);
}

void TCanvas::FillRect(const TRect& Rect) {
    if (!FPainter.isActive() || Brush.Style == bsClear)
        return;
    const QRect Area(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1));
    FPainter.fillRect(Area, ColorToQColor(Brush.Color));
    Touch(Area);
}

TRect TCanvas::ClipRect() const {
    return {0, 0, FBitmap.width(), FBitmap.height()};
}
