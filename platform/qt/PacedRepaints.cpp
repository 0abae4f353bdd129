#include "PacedRepaints.h"

TPacedRepaints* TPacedRepaints::First = nullptr;

TPacedRepaints::TPacedRepaints() : FNext(First) {
    First = this;
}

TPacedRepaints::~TPacedRepaints() {
    for (TPacedRepaints** Link = &First; *Link; Link = &(*Link)->FNext) {
        if (*Link == this) {
            *Link = FNext;
            break;
        }
    }
}

void TPacedRepaints::BeforeEventPass() {
    // A repaint runs no event handler: the list stays as it is meanwhile.
    for (TPacedRepaints* Pacing = First; Pacing; Pacing = Pacing->FNext)
        Pacing->RepaintIfDue();
}
