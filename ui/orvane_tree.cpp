// The program: initialise, create the main window, run the event loop.

#include "Forms.h"
#include "Main.h"

int main(int argc, char* argv[]) {
    Application->Initialize(argc, argv);
    Application->MainFormOnTaskbar = true;
    Application->CreateForm(frmMain);
    Application->Run();
    return 0;
}
