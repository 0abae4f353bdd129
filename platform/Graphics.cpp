#include "Graphics.h"

#include "qt/PooledPainting.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVarLengthArray>

#include <algorithm>

namespace {
// The pen's one colour.
constexpr QRgb PenColour = qRgb(0, 0, 0);
} // namespace

QColor ColorToQColor(TColor Color) {
    if (IsSystemColor(Color))
        return QGuiApplication::palette().color(QPalette::Window);
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

TCanvas::TCanvas(QImage& Bitmap, TChangedEvent Changed)
    : FBitmap(Bitmap), FMixed(Bitmap.rect()), FChanged(std::move(Changed)) {
    if (!FBitmap.isNull()) {
        FPainter.begin(&FBitmap);
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        const QPen Pen(QColor(PenColour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        FPainter.setPen(Pen);
        FPolygons = std::make_unique<TBrushPainters>(FBitmap, Pen);
    }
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
    // The pen may reach a pixel beyond the vertices. A polygon wholly off the
    // bitmap changes nothing: Qt would still work through it, at many times
    // the cost of this test.
    const QRect Touched =
        QRect(QPoint(Left, Top), QPoint(Right, Bottom)).adjusted(-1, -1, 1, 1) & FBitmap.rect();
    if (Touched.isEmpty())
        return;
    QPainter* Painter = FPolygons->For(Brush.Color, ColorToQColor);
    if (!Painter)
        return;
    DrawPolygonInPieces(*Painter, QtPoints.constData(), static_cast<int>(QtPoints.size()), Touched);
    FMixed |= Touched;
    Touch(Touched);
}

void TCanvas::FillRect(const TRect& Rect) {
    if (!FPainter.isActive())
        return;
    const QRect Area = QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1)) &
                       FBitmap.rect();
    const QColor Colour = ColorToQColor(Brush.Color);
    // What the fill changes: within Area, where the colour is not known to
    // be there already. A colour that is not opaque blends with what is
    // there: the pixels it fills are then known no more.
    const bool Opaque = Colour.alpha() == 255;
    const bool Plain = Opaque && Colour.rgba64() == FPlain;
    const QRect Filled = Plain ? Area & FMixed : Area;
    if (!Filled.isEmpty())
        FPainter.fillRect(Filled, Colour);
    if (Opaque && Area.contains(FBitmap.rect())) {
        FPlain = Colour.rgba64();
        FMixed = QRect();
    } else if (Plain && !FMixed.isEmpty() && Area.contains(FMixed)) {
        FMixed = QRect();
    } else if (!Plain) {
        FMixed |= Area;
    }
    Touch(Filled);
}

TRect TCanvas::ClipRect() const {
    return {0, 0, FBitmap.width(), FBitmap.height()};
}
