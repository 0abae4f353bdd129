// The main of every test program that needs Qt: GoogleTest first, then the
// application object, on the offscreen platform unless the caller chose one.

#include "Forms.h"

#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(argc, argv);
    const int Result = RUN_ALL_TESTS();
    Application->Finalize();
    return Result;
}
