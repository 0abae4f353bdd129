// Asks the window with the given title to close, as Windows' own tools ask
// a program to end (taskkill without /f, the task manager's "End task"): a
// WM_CLOSE posted to it. Status 1 where there is no such window.
//   post_close TITLE

#include <windows.h>

int wmain(int Argc, wchar_t** Argv) {
    if (Argc != 2)
        return 2;
    const HWND Window = FindWindowW(nullptr, Argv[1]);
    return Window && PostMessageW(Window, WM_CLOSE, 0, 0) ? 0 : 1;
}
