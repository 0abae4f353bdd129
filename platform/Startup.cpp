#include "Startup.h"

#include "qt/ScaleFactorCheck.h"
#include "qt/StartupMessages.h"
#include "qt/X11Transfer.h"

#include <QApplication>

#include <string>

std::unique_ptr<QApplication> StartQt(int& Argc, char** Argv) {
    std::string Program = Argc > 0 && Argv[0] ? Argv[0] : "orvane_tree";
    Program = Program.substr(Program.find_last_of("/\\") + 1);
    RefuseUnusableScaleFactors(Program);
    const TX11Transfer Transfer;
    const TStartupMessages Messages(Program);
    return std::make_unique<QApplication>(Argc, Argv);
}
