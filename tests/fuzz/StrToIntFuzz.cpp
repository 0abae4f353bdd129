// Fuzzes StrToInt against a second, independent reading of its rules: a
// pattern for the texts that convert and the C library for their values.
// Every converted value must print back to the digits it came from, and
// every error must carry the text exactly.

#include "SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

// Aborts, so that the fuzzer records the input as a crash; callers rely on it not returning.
void Fail(const char* What, std::string_view Text) {
    std::fprintf(stderr, "StrToInt: %s for a text of %zu bytes\n", What, Text.size());
    std::abort();
}

// Keeps one digit for zero: "007" gives "7" and "000" gives "0", as printf would write them.
std::string WithoutLeadingZeros(const std::string& Digits) {
    const std::size_t First = Digits.find_first_not_of('0');
    return First == std::string::npos ? "0" : Digits.substr(First);
}

std::string Lower(std::string S) {
    for (char& C : S)
        if (C >= 'A' && C <= 'F')
            C = static_cast<char>(C - 'A' + 'a');
    return S;
}

struct Reading {
    bool Negative = false;
    bool Hex = false;
    std::string Digits; // significant digits, lower case
    std::int32_t Value = 0;
};

std::optional<Reading> Read(std::string_view Text) {
    static const std::regex Decimal("^ *([+-]?)([0-9]+)$");
    static const std::regex Hexadecimal("^ *([+-]?)(\\$|0[xX]|[xX])([0-9A-Fa-f]+)$");
    const std::string S(Text);
    std::smatch M;
    Reading R;
    if (std::regex_match(S, M, Decimal)) {
        R.Negative = M[1] == "-";
        R.Digits = WithoutLeadingZeros(M[2]);
        // The largest magnitude, 2147483648, has ten digits. Refusing longer texts here also keeps
        // strtoll within its range.
        if (R.Digits.size() > 10)
            return std::nullopt;
        const long long Magnitude = std::strtoll(R.Digits.c_str(), nullptr, 10);
        // The sign is applied in 64 bits before the range is checked, so "-2147483648" passes
        // while "2147483648" is refused.
        const long long Signed = R.Negative ? -Magnitude : Magnitude;
        if (Signed < INT32_MIN || Signed > INT32_MAX)
            return std::nullopt;
        R.Value = static_cast<std::int32_t>(Signed);
        return R;
    }
    if (std::regex_match(S, M, Hexadecimal)) {
        R.Negative = M[1] == "-";
        R.Hex = true;
        R.Digits = Lower(WithoutLeadingZeros(M[3]));
        if (R.Digits.size() > 8)
            return std::nullopt;
        // Hexadecimal digits are a 32-bit pattern rather than a magnitude, so eight of them always
        // fit. A minus negates modulo 2^32: "$FFFFFFFF" reads as -1 and "-$FFFFFFFF" as 1.
        auto Bits = static_cast<std::uint32_t>(std::strtoul(R.Digits.c_str(), nullptr, 16));
        if (R.Negative)
            Bits = 0u - Bits;
        R.Value = static_cast<std::int32_t>(Bits);
        return R;
    }
    return std::nullopt;
}

// The value printed the way its text wrote it, without sign and zeros.
std::string PrintBack(std::int32_t Value, const Reading& R) {
    char Buffer[16];
    if (R.Hex) {
        // Undoes the negation Read made: for "-$FFFFFFFF" the value 1 turns back into ffffffff,
        // the digits of the text.
        auto Bits = static_cast<std::uint32_t>(Value);
        if (R.Negative)
            Bits = 0u - Bits;
        std::snprintf(Buffer, sizeof Buffer, "%x", static_cast<unsigned>(Bits));
    } else {
        // Widened before it is negated, since the magnitude of INT32_MIN does not fit in 32 bits.
        const long long Magnitude = Value < 0 ? -static_cast<long long>(Value) : Value;
        std::snprintf(Buffer, sizeof Buffer, "%lld", Magnitude);
    }
    return Buffer;
}

} // namespace

// Both outcomes are checked against Read: a value needs a reading that agrees with it, an
// EConvertError needs there to be none. An exception of another type is not caught and ends the
// run too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<Reading> Expected = Read(Text);
    try {
        const std::int32_t Value = StrToInt(Text);
        if (!Expected)
            Fail("converted a text the rules refuse", Text);
        if (Value != Expected->Value)
            Fail("gave another value", Text);
        if (PrintBack(Value, *Expected) != Expected->Digits)
            Fail("gave a value that does not print back to its digits", Text);
    } catch (const EConvertError& Error) {
        if (Expected)
            Fail("refused a text the rules accept", Text);
        // The expected message is built from the view's full length, so zero bytes within the text
        // must appear in it as well.
        if (Error.Message() != "'" + std::string(Text) + "' is not a valid integer value")
            Fail("raised a message without the text as it stands", Text);
    }
    return 0;
}
