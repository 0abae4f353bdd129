// For the first COUNT elements of the tree over the base X1,Y1 - X2,Y2 on a
// white paper of 800 x 600, a pixel of the paper for each element that tells
// whether that element is on the screen: the element changes it, none of
// the elements before it does, and none of the later ones up to COUNT
// changes it again. A picture of the paper that shows the first k elements
// has the first k of these pixels in their colour and none of the others.
// Prints a line "K X Y R,G,B" for each element K (from 1), the pixel and its
// colour once the element is painted. Fails if an element has no such pixel.
//   TreePrefixes X1 Y1 X2 Y2 COUNT

#include "Graphics.h"
#include "Growth.h"
#include "Main.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X1 Y1 X2 Y2 COUNT\n", argv[0]);
        return 2;
    }
    const TPoint A{std::atoi(argv[1]), std::atoi(argv[2])};
    const TPoint B{std::atoi(argv[3]), std::atoi(argv[4])};
    const int Count = std::atoi(argv[5]);

    // The paper after each element, from the white one on.
    std::vector<QImage> After;
    QImage Paper(800, 600, QImage::Format_RGB32);
    Paper.fill(Qt::white);
    After.push_back(Paper);
    {
        TCanvas Canvas(Paper, {});
        GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
            if (static_cast<int>(After.size()) > Count)
                return;
            PaintElement(Canvas, A, B, C, D, E);
            After.push_back(Paper.copy());
        });
    }
    if (static_cast<int>(After.size()) <= Count) {
        std::fprintf(stderr, "the tree has fewer than %d elements\n", Count);
        return 1;
    }

    const auto Pixel = [&](int K, int X, int Y) { return After[K].pixel(X, Y); };
    for (int K = 1; K <= Count; ++K) {
        bool Found = false;
        for (int Y = 0; Y < 600 && !Found; ++Y) {
            for (int X = 0; X < 800 && !Found; ++X) {
                const QRgb Shown = Pixel(K, X, Y);
                if (Pixel(K - 1, X, Y) == Shown)
                    continue;
                bool Stays = true;
                for (int Before = 1; Before < K && Stays; ++Before)
                    Stays = Pixel(Before, X, Y) == Pixel(0, X, Y);
                for (int Later = K + 1; Later <= Count && Stays; ++Later)
                    Stays = Pixel(Later, X, Y) == Shown;
                if (!Stays)
                    continue;
                // Inside the element, away from its outline: a pixel with
                // its neighbours the same, so that a screen's picture of it
                // is not the outline's.
                bool Inside = X > 0 && Y > 0 && X < 799 && Y < 599;
                for (int DY = -1; DY <= 1 && Inside; ++DY)
                    for (int DX = -1; DX <= 1 && Inside; ++DX)
                        Inside = Pixel(K, X + DX, Y + DY) == Shown;
                if (!Inside)
                    continue;
                std::printf("%d %d %d %d,%d,%d\n", K, X, Y, qRed(Shown), qGreen(Shown),
                            qBlue(Shown));
                Found = true;
            }
        }
        if (!Found) {
            std::fprintf(stderr, "element %d changes no pixel for good\n", K);
            return 1;
        }
    }
    return 0;
}
