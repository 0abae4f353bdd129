/*
 * Remembers the user's variable, changes it while the object lives and then restores it, so the
 * application object must be created in between.
 */
#include "QtEventDispatcher.h"

#include <QtGlobal>

namespace {
constexpr const char* Variable = "QT_NO_GLIB";
}

TQtEventDispatcher::TQtEventDispatcher()
    : FUserSet(qEnvironmentVariableIsSet(Variable)), FUserValue(qgetenv(Variable)) {
    if (!FUserSet)
        qputenv(Variable, "1");
    else if (FUserValue == "0")
        qunsetenv(Variable);
}

TQtEventDispatcher::~TQtEventDispatcher() {
    if (FUserSet)
        qputenv(Variable, FUserValue);
    else
        qunsetenv(Variable);
}
