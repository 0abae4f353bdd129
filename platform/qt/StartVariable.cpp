/*
 * May override an environment variable for an object's lifetime.
 */
#include "StartVariable.h"

#include <QtGlobal>

// Name is kept by pointer, so it must outlive this object.
TStartVariable::TStartVariable(const char* Name)
    : FName(Name), FUserSet(qEnvironmentVariableIsSet(Name)), FUserValue(qgetenv(Name)) {
    if (!FUserSet)
        qputenv(FName, "1");
    else if (FUserValue == "0")
        qunsetenv(FName);
}

TStartVariable::~TStartVariable() {
    if (FUserSet)
        qputenv(FName, FUserValue);
    else
        qunsetenv(FName);
}
