// The standard streams on Windows. A program of the GUI subsystem has no
// standard streams unless it was given them (redirected to a file or a
// pipe). Started from a console, it can write to that console once it is
// attached to it; started from Explorer or a shortcut, nothing would show
// its words but a message box.

#include "StandardStreams.h"
#include "SysUtils.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The system's words for an error number of its own, on one line.
std::string SystemErrorText(DWORD Error) {
    char* Buffer = nullptr;
    const DWORD Length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Error, 0, reinterpret_cast<char*>(&Buffer), 0, nullptr);
    std::string Text = Length ? std::string(Buffer, Length) : "error " + std::to_string(Error);
    LocalFree(Buffer);
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r' || Text.back() == ' '))
        Text.pop_back();
    return Text;
}

// Writes all of Text to a file or console handle; returns the failure's
// description, or nothing.
std::string WriteAll(HANDLE Out, std::string_view Text) {
    while (!Text.empty()) {
        DWORD Written = 0;
        const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Text.size(), 1 << 20));
        if (!WriteFile(Out, Text.data(), Chunk, &Written, nullptr))
            return SystemErrorText(GetLastError());
        if (Written == 0)
            return SystemErrorText(ERROR_WRITE_FAULT);
        Text.remove_prefix(Written);
    }
    return {};
}

// The text with Windows' line ends.
std::string WithCrLf(std::string_view Text) {
    std::string Out;
    for (const char C : Text) {
        if (C == '\n')
            Out += '\r';
        Out += C;
    }
    return Out;
}

// Shows Text on the standard stream (the C library's Stream, the system's
// handle Which), in the console of the program that started this one, or
// in a message box with the icon Icon; returns the failure's description,
// or nothing.
std::string ShowWhereSeen(DWORD Which, std::FILE* Stream, std::string_view Text, UINT Icon) {
    const HANDLE Out = GetStdHandle(Which);
    if (Out && Out != INVALID_HANDLE_VALUE && GetFileType(Out) != FILE_TYPE_UNKNOWN) {
        errno = 0;
        std::fwrite(Text.data(), 1, Text.size(), Stream);
        if (std::fflush(Stream) == 0 && !std::ferror(Stream))
            return {};
        const int Error = errno ? errno : EIO;
        std::clearerr(Stream);
        return std::strerror(Error);
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE Console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        if (Console != INVALID_HANDLE_VALUE) {
            // The console's prompt came back when the program started: the
            // text begins on a line of its own.
            std::string Error = WriteAll(Console, "\r\n" + WithCrLf(Text));
            CloseHandle(Console);
            FreeConsole();
            return Error;
        }
        FreeConsole();
    }
    std::wstring Wide(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Wide.data(),
                        static_cast<int>(Wide.size()));
    if (MessageBoxW(nullptr, Wide.c_str(), L"Orvane Tree", MB_OK | Icon) == 0)
        return SystemErrorText(GetLastError());
    return {};
}

} // namespace

// The handles of a GUI program are not numbers that a file could take.
void OpenStandardStreams() {}

std::string ShowCommandLineAnswer(std::string_view Text) {
    return ShowWhereSeen(STD_OUTPUT_HANDLE, stdout, Text, MB_ICONINFORMATION);
}

void ShowFailure(std::string_view Text) {
    ShowWhereSeen(STD_ERROR_HANDLE, stderr, std::string(Text) + "\n", MB_ICONERROR);
}
