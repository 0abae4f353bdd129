// Draws the program's icon with the program's own tree code: a tree of yellow
// squares and black triangles, grown deep enough for each size to stay
// legible (a few elements at 16 pixels, a dozen levels at 256), and writes it
// as PNG files for the freedesktop icon theme, one multi-size .ico for
// Windows and one .icns for macOS.
//   make_icons OUTPUT_DIR

#include "Growth.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TIconSize {
    int Pixels;
    int BaseLength; // of the tree's base, in the tree's own pixels: sets its depth
};

// Larger icons take longer bases, so deeper trees.
constexpr TIconSize Sizes[] = {{16, 8},  {20, 9},  {24, 11},  {32, 13}, {40, 16},
                               {48, 19}, {64, 23}, {128, 40}, {256, 64}};

struct TElement {
    TPoint A, B, C, D, E;
};

QImage DrawIcon(const TIconSize& Size) {
    std::vector<TElement> Elements;
    GrowTree({0, 0}, {Size.BaseLength, 0}, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        Elements.push_back({A, B, C, D, E});
    });
    // Fit the whole tree into the square, with a small margin.
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    for (const TElement& El : Elements)
        for (const TPoint& P : {El.A, El.B, El.C, El.D, El.E}) {
            Left = std::min(Left, P.X);
            Right = std::max(Right, P.X);
            Top = std::min(Top, P.Y);
            Bottom = std::max(Bottom, P.Y);
        }
    const double Margin = Size.Pixels / 32.0;
    const double Scale = (Size.Pixels - 2 * Margin) / std::max(Right - Left, Bottom - Top);
    const double OffsetX = (Size.Pixels - (Right - Left) * Scale) / 2 - Left * Scale;
    const double OffsetY = (Size.Pixels - (Bottom - Top) * Scale) / 2 - Top * Scale;
    auto Map = [&](TPoint P) { return QPointF(OffsetX + P.X * Scale, OffsetY + P.Y * Scale); };

    QImage Icon(Size.Pixels, Size.Pixels, QImage::Format_ARGB32_Premultiplied);
    Icon.fill(Qt::transparent);
    QPainter Painter(&Icon);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(QColor(40, 40, 40), std::max(0.4, Size.Pixels / 128.0)));
    for (const TElement& El : Elements) {
        Painter.setBrush(QColor(255, 255, 0));
        Painter.drawPolygon(QPolygonF({Map(El.A), Map(El.B), Map(El.C), Map(El.D)}));
        Painter.setBrush(QColor(0, 0, 0));
        Painter.drawPolygon(QPolygonF({Map(El.D), Map(El.C), Map(El.E)}));
    }
    return Icon;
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
        Images.emplace_back(Size.Pixels, Data);
    }
    Ok = Write(Out.filePath("orvane-tree.ico"), Ico(Images)) && Ok;
    Ok = Write(Out.filePath("orvane-tree.icns"), Icns(Images)) && Ok;
    return Ok ? 0 : 1;
}
