#pragma once

// Errors and small run-time services of the platform. No Qt here.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

// The base of the platform's errors. An error that escapes an event handler
// is shown by the application's standard error box with its Message.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A text that does not convert to the requested type.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The text the standard error box shows for an error message: the message,
// with a full stop appended when its last character comes after "." in
// character order (so not after ".", "!", ")" or a blank). The text is UTF-8,
// whose bytes of a multi-byte character all come after ".", as the character
// itself does.
std::string ErrorBoxText(std::string_view Message);

// Converts a text to a signed 32-bit integer: leading blanks (spaces only),
// one optional sign right before the digits, then either decimal digits within
// the 32-bit range, or hexadecimal digits after "$", "x", "X", "0x" or "0X",
// at most 8 significant ones, taken as 32 bits ("$FFFFFFFF" is -1). Nothing
// may follow the digits. Otherwise raises EConvertError with the message
// "'TEXT' is not a valid integer value", the text inserted as it stands,
// every byte of it (how the error box shows control characters and
// right-to-left text is the box's own affair).
std::int32_t StrToInt(std::string_view Text);

// Opens the standard streams that are closed (on the null device), so that
// no file or connection the program opens later takes one of their numbers
// and gets written to as one. Does nothing where there are no such numbers.
// Defined beside the other stream services, in StandardStreams<system>.cpp.
void OpenStandardStreams();

// Waits that many milliseconds without processing anything. Zero or less
// gives up the rest of the time slice and returns at once.
void Sleep(std::int32_t Milliseconds);
