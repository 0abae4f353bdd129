// Draws the program's icon with the program's own tree code: a tree of yellow
// squares and black triangles, grown deep enough for each size to stay
// legible (a few elements at 16 pixels, a dozen levels at 256), and writes it
// as PNG files and one SVG file for the freedesktop icon theme, one
// multi-size .ico for Windows and one .icns for macOS.
//   make_icons OUTPUT_DIR

#include "Element.h"
#include "Growth.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

struct TIconSize {
    int Pixels;
    int BaseLength; // of the tree's base, in the tree's own pixels: sets its depth
};

// Larger icons take longer bases, so deeper trees. Up to 32 pixels, the
// sizes of menus, panels and title bars, one design: the three elements of
// a short base, drawn as the program draws them, with the paper's pen and
// every corner on a whole pixel: crisp, no grey edges.
constexpr int LargestCrisp = 32;
constexpr int CrispBase = 7;
constexpr TIconSize Sizes[] = {{16, CrispBase}, {20, CrispBase}, {22, CrispBase}, {24, CrispBase},
                               {32, CrispBase}, {40, 16},        {48, 19},        {64, 23},
                               {128, 40},       {256, 64}};

struct TElement {
    TPoint A, B, C, D, E;
};

std::vector<TElement> TreeOn(int BaseLength) {
    std::vector<TElement> Elements;
    GrowTree({0, 0}, {BaseLength, 0}, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        Elements.push_back({A, B, C, D, E});
    });
    return Elements;
}

// The smallest rectangle that holds every point of the tree.
QRect Bounds(const std::vector<TElement>& Elements) {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    for (const TElement& El : Elements)
        for (const TPoint& P : {El.A, El.B, El.C, El.D, El.E}) {
            Left = std::min(Left, P.X);
            Right = std::max(Right, P.X);
            Top = std::min(Top, P.Y);
            Bottom = std::max(Bottom, P.Y);
        }
    return QRect(QPoint(Left, Top), QPoint(Right, Bottom));
}

// Where the tree's points go in the icon: scaled and centred, with a margin.
struct TPlacement {
    double Scale = 1;
    double OffsetX = 0;
    double OffsetY = 0;
    QPointF operator()(TPoint P) const { return {OffsetX + P.X * Scale, OffsetY + P.Y * Scale}; }
};

TPlacement Fit(const QRect& Tree, int Pixels) {
    const double Margin = Pixels / 32.0;
    TPlacement Place;
    Place.Scale = (Pixels - 2 * Margin) / std::max(Tree.width() - 1, Tree.height() - 1);
    Place.OffsetX = (Pixels - (Tree.width() - 1) * Place.Scale) / 2 - Tree.left() * Place.Scale;
    Place.OffsetY = (Pixels - (Tree.height() - 1) * Place.Scale) / 2 - Tree.top() * Place.Scale;
    return Place;
}

const QColor Outline(40, 40, 40);

// A colour of the program's (0x00BBGGRR) as Qt's.
QColor ColourOf(TColor Colour) {
    return QColor(static_cast<int>(Colour & 0xFF), static_cast<int>((Colour >> 8) & 0xFF),
                  static_cast<int>((Colour >> 16) & 0xFF));
}

// The elements on a transparent icon, each square yellow under its black
// triangle, at the places Map gives their corners (QPoint or QPointF).
template <class TMap>
QImage Painted(int Pixels, const std::vector<TElement>& Elements, const TMap& Map, const QPen& Pen,
               bool Smooth) {
    QImage Icon(Pixels, Pixels, QImage::Format_ARGB32_Premultiplied);
    Icon.fill(Qt::transparent);
    QPainter Painter(&Icon);
    Painter.setRenderHint(QPainter::Antialiasing, Smooth);
    Painter.setPen(Pen);
    using TPolygon =
        std::conditional_t<std::is_same_v<decltype(Map(TPoint{})), QPoint>, QPolygon, QPolygonF>;
    for (const TElement& El : Elements)
        PaintElement(
            [&](std::initializer_list<TPoint> Points, TColor Colour) {
                TPolygon Polygon;
                for (const TPoint& P : Points)
                    Polygon << Map(P);
                Painter.setBrush(ColourOf(Colour));
                Painter.drawPolygon(Polygon);
            },
            El.A, El.B, El.C, El.D, El.E);
    return Icon;
}

// A small icon: the tree as large as fits, its corners rounded to whole
// pixels, drawn without smoothing with the paper's pen.
QImage DrawCrisp(const TIconSize& Size) {
    const std::vector<TElement> Elements = TreeOn(Size.BaseLength);
    const QRect Tree = Bounds(Elements);
    // A pixel of room around the tree, at most: the pen covers the pixel of
    // the last corner, and the longest side spans one pixel more than its
    // length. At 16 pixels the tree is drawn at its own size.
    const int Room = Size.Pixels - 1;
    const double Scale =
        static_cast<double>(Size.Pixels - 2) / std::max(Tree.width() - 1, Tree.height() - 1);
    const double OffsetX =
        std::floor((Room - (Tree.width() - 1) * Scale) / 2) - Tree.left() * Scale;
    const double OffsetY =
        std::floor((Room - (Tree.height() - 1) * Scale) / 2) - Tree.top() * Scale;
    auto Map = [&](TPoint P) {
        return QPoint(static_cast<int>(std::lround(OffsetX + P.X * Scale)),
                      static_cast<int>(std::lround(OffsetY + P.Y * Scale)));
    };

    return Painted(Size.Pixels, Elements, Map,
                   QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin), false);
}

QImage DrawIcon(const TIconSize& Size) {
    if (Size.Pixels <= LargestCrisp)
        return DrawCrisp(Size);
    const std::vector<TElement> Elements = TreeOn(Size.BaseLength);
    return Painted(Size.Pixels, Elements, Fit(Bounds(Elements), Size.Pixels),
                   QPen(Outline, std::max(0.4, Size.Pixels / 128.0)), true);
}

// The largest icon's tree as a scalable picture, for the icon theme.
QByteArray Svg(const TIconSize& Size) {
    const std::vector<TElement> Elements = TreeOn(Size.BaseLength);
    const TPlacement Map = Fit(Bounds(Elements), Size.Pixels);
    QByteArray Out;
    Out += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "<g stroke=\"#282828\" stroke-width=\"%2\" stroke-linejoin=\"round\">\n")
               .arg(Size.Pixels)
               .arg(Size.Pixels / 128.0)
               .toUtf8();
    auto Points = [&](std::initializer_list<TPoint> Corners) {
        QString Text;
        for (const TPoint& P : Corners) {
            const QPointF At = Map(P);
            Text += QStringLiteral("%1,%2 ").arg(At.x(), 0, 'f', 2).arg(At.y(), 0, 'f', 2);
        }
        return Text.trimmed().toUtf8();
    };
    for (const TElement& El : Elements)
        PaintElement(
            [&](std::initializer_list<TPoint> Corners, TColor Colour) {
                Out += "<polygon fill=\"" + ColourOf(Colour).name().toUtf8() + "\" points=\"" +
                       Points(Corners) + "\"/>\n";
            },
            El.A, El.B, El.C, El.D, El.E);
    Out += "</g>\n</svg>\n";
    return Out;
}

QByteArray Png(const QImage& Image) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

template <class T> void Put(QByteArray& Out, T Value) {
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

// An icon directory of PNG images: Windows Vista and later read every size so.
QByteArray Ico(const std::vector<std::pair<int, QByteArray>>& Images) {
    QByteArray Out;
    Put(Out, qToLittleEndian<quint16>(0));
    Put(Out, qToLittleEndian<quint16>(1)); // an icon
    Put(Out, qToLittleEndian<quint16>(static_cast<quint16>(Images.size())));
    quint32 Offset = 6 + 16 * static_cast<quint32>(Images.size());
    for (const auto& [Pixels, Data] : Images) {
        Put(Out, static_cast<quint8>(Pixels >= 256 ? 0 : Pixels)); // 0 stands for 256
        Put(Out, static_cast<quint8>(Pixels >= 256 ? 0 : Pixels));
        Put(Out, quint8{0}); // no palette
        Put(Out, quint8{0});
        Put(Out, qToLittleEndian<quint16>(1));  // planes
        Put(Out, qToLittleEndian<quint16>(32)); // bits per pixel
        Put(Out, qToLittleEndian<quint32>(static_cast<quint32>(Data.size())));
        Put(Out, qToLittleEndian<quint32>(Offset));
        Offset += static_cast<quint32>(Data.size());
    }
    for (const auto& Image : Images)
        Out.append(Image.second);
    return Out;
}

// An Apple icon file of PNG images, for the sizes it has types for.
QByteArray Icns(const std::vector<std::pair<int, QByteArray>>& Images) {
    QByteArray Body;
    for (const auto& [Pixels, Data] : Images) {
        const char* Type = Pixels == 16    ? "icp4"
                           : Pixels == 32  ? "icp5"
                           : Pixels == 64  ? "icp6"
                           : Pixels == 128 ? "ic07"
                           : Pixels == 256 ? "ic08"
                                           : nullptr;
        if (!Type)
            continue;
        Body.append(Type, 4);
        Put(Body, qToBigEndian<quint32>(static_cast<quint32>(Data.size() + 8)));
        Body.append(Data);
    }
    QByteArray Out("icns", 4);
    Put(Out, qToBigEndian<quint32>(static_cast<quint32>(Body.size() + 8)));
    return Out + Body;
}

bool Write(const QString& Path, const QByteArray& Data) {
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(Path));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QDir Out(QString::fromLocal8Bit(argv[1]));
    std::vector<std::pair<int, QByteArray>> Images;
    bool Ok = true;
    for (const TIconSize& Size : Sizes) {
        const QByteArray Data = Png(DrawIcon(Size));
        const QString Folder = QStringLiteral("hicolor/%1x%1/apps").arg(Size.Pixels);
        Ok = Out.mkpath(Folder) && Ok;
        Ok = Write(Out.filePath(Folder + "/orvane-tree.png"), Data) && Ok;
        // 22 pixels is a size of the icon theme only; Windows and the
        // program's own resources take the other nine.
        if (Size.Pixels != 22)
            Images.emplace_back(Size.Pixels, Data);
    }
    Ok = Out.mkpath("hicolor/scalable/apps") && Ok;
    Ok = Write(Out.filePath("hicolor/scalable/apps/orvane-tree.svg"), Svg(std::end(Sizes)[-1])) &&
         Ok;
    Ok = Write(Out.filePath("orvane-tree.ico"), Ico(Images)) && Ok;
    Ok = Write(Out.filePath("orvane-tree.icns"), Icns(Images)) && Ok;
    return Ok ? 0 : 1;
}
