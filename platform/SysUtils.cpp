/*
 * Turns text into 32-bit integers and completes the wording of error messages. StrToInt leaves the
 * parsing to ParseInt, whose empty result covers bad input of every kind, and turns that into the
 * exception.
 */
#include "SysUtils.h"

#include <optional>
#include <string>

namespace {

int DigitValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    // Above either base, so the caller's single test against Base also rejects characters that are
    // no digit.
    return 99;
}

std::optional<std::int32_t> ParseInt(std::string_view Text) {
    std::size_t I = Text.find_first_not_of(' ');
    if (I == std::string_view::npos)
        return std::nullopt;
    bool Negative = false;
    if (Text[I] == '+' || Text[I] == '-')
        Negative = Text[I++] == '-';
    const std::string_view Rest = Text.substr(I);

    int Base = 10;
    std::string_view Digits = Rest;
    if (Rest.starts_with('$') || Rest.starts_with('x') || Rest.starts_with('X'))
        Base = 16, Digits = Rest.substr(1);
    else if (Rest.starts_with("0x") || Rest.starts_with("0X"))
        Base = 16, Digits = Rest.substr(2);
    if (Digits.empty())
        return std::nullopt;

    // Decimal: up to 2^31 in magnitude. Hexadecimal: up to 2^32 - 1, taken
    // as 32 bits. Leading zeros are not significant in either.
    const std::uint64_t Limit = Base == 10 ? (Negative ? 2147483648u : 2147483647u) : 0xFFFFFFFFu;
    std::uint64_t Value = 0;
    for (const char C : Digits) {
        const int D = DigitValue(C);
        if (D >= Base)
            return std::nullopt;
        Value = Value * static_cast<std::uint64_t>(Base) + static_cast<std::uint64_t>(D);
        // Tested at each digit: Value is below 2^32 before every multiplication, so 64 bits cannot
        // overflow however long the text.
        if (Value > Limit)
            return std::nullopt;
    }
    auto Bits = static_cast<std::uint32_t>(Value);
    // Negated as unsigned, where wrapping is defined: "-2147483648" keeps the bits 0x80000000, and
    // "-$FFFFFFFF" gives 1.
    if (Negative)
        Bits = 0u - Bits;
    return static_cast<std::int32_t>(Bits);
}

} // namespace

std::string ErrorBoxText(std::string_view Message) {
    std::string Text(Message);
    // Without the cast, bytes from 0x80 up would compare as negative where char is signed.
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    return Text;
}

std::int32_t StrToInt(std::string_view Text) {
    if (const std::optional<std::int32_t> Value = ParseInt(Text))
        return *Value;
    std::string Message = "'";
    Message.append(Text);
    Message += "' is not a valid integer value";
    throw EConvertError(std::move(Message));
}
