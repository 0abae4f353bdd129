#include "ScaleFactorCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

void RefuseUnusableScaleFactor(const std::string& Program) {
    const QByteArray Value = qgetenv("QT_SCALE_FACTOR");
    if (Value.isEmpty()) // unset, or empty, which Qt takes for unset
        return;
    bool Number = false;
    const double Factor = Value.toDouble(&Number);
    if (Number && Factor > 0 && Factor <= 16)
        return;
    std::fprintf(stderr,
                 "%s: QT_SCALE_FACTOR=\"%s\" is not a scale factor to show a window with; give "
                 "a number above 0 and at most 16, or unset it\n",
                 Program.c_str(), Value.constData());
    std::exit(1);
}
