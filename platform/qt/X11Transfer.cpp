/*
 * Sets or clears the variable in the constructor, by what it finds there, and restores that value
 * or its absence in the destructor.
 */
#include "X11Transfer.h"

#include <QtGlobal>

namespace {
constexpr const char* Variable = "QT_XCB_NO_MITSHM";
}

TX11Transfer::TX11Transfer()
    : FUserSet(qEnvironmentVariableIsSet(Variable)), FUserValue(qgetenv(Variable)) {
    if (!FUserSet)
        qputenv(Variable, "1");
    else if (FUserValue == "0")
        qunsetenv(Variable);
}

TX11Transfer::~TX11Transfer() {
    if (FUserSet)
        qputenv(Variable, FUserValue);
    else
        qunsetenv(Variable);
}
