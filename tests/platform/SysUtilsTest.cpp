#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

TEST(ErrorBoxText, FullStopAfterCharactersBeyondDot) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    for (const Case& C : {
             Case{"'x' is not a valid integer value", "'x' is not a valid integer value."},
             Case{"", ""}, Case{"ends.", "ends."}, Case{"wow!", "wow!"}, // '!' comes before '.'
             Case{"(a)", "(a)"},                                         // so does ')'
             Case{"a-", "a-"},                                           // and '-', right before it
             Case{"a/", "a/."},                                          // '/' comes right after it
             Case{"value 5", "value 5."},                                // digits come after it
             Case{"blank ", "blank "},
             Case{"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F."}, // a non-ASCII last character
         }) {
        SCOPED_TRACE(C.Message);
        EXPECT_EQ(ErrorBoxText(C.Message), C.Shown);
    }
}

} // namespace

namespace {

struct ConvertCase {
    const char* Name;
    std::string Text;
    std::optional<std::int32_t> Value; // none: the text does not convert
    friend void PrintTo(const ConvertCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class StrToIntTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(StrToIntTest, ConvertsOrRaises) {
    const ConvertCase& Case = GetParam();
    if (Case.Value) {
        EXPECT_EQ(StrToInt(Case.Text), *Case.Value);
        return;
    }
    try {
        StrToInt(Case.Text);
        ADD_FAILURE() << "converted";
    } catch (const EConvertError& Error) {
        EXPECT_EQ(Error.Message(), "'" + Case.Text + "' is not a valid integer value");
    }
}

constexpr std::optional<std::int32_t> Fails = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Rules, StrToIntTest,
    testing::Values(
        // Decimal digits, leading zeros plain zeros.
        ConvertCase{"Digit", "5", 5}, ConvertCase{"LeadingZeros", "007", 7},
        ConvertCase{"Zero", "0", 0}, ConvertCase{"Empty", "", Fails},
        // Leading blanks are spaces only, and only leading.
        ConvertCase{"LeadingSpaces", "   5", 5}, ConvertCase{"OnlySpaces", "   ", Fails},
        ConvertCase{"LeadingTab", "\t5", Fails}, ConvertCase{"TrailingSpace", "5 ", Fails},
        // One sign, directly before the digits.
        ConvertCase{"Plus", "+5", 5}, ConvertCase{"Minus", "-5", -5},
        ConvertCase{"SpacesThenSign", "  -12", -12}, ConvertCase{"SignAlone", "-", Fails},
        ConvertCase{"TwoSigns", "+-5", Fails}, ConvertCase{"BlankAfterSign", "- 5", Fails},
        // The 32-bit range.
        ConvertCase{"Max", "2147483647", 2147483647},
        ConvertCase{"Min", "-2147483648", -2147483647 - 1},
        ConvertCase{"AboveMax", "2147483648", Fails}, ConvertCase{"BelowMin", "-2147483649", Fails},
        ConvertCase{"ManyLeadingZeros", std::string(50, '0') + "42", 42},
        // Nothing may follow the digits.
        ConvertCase{"DecimalPoint", "1.5", Fails}, ConvertCase{"Comma", "1,5", Fails},
        ConvertCase{"Exponent", "1e3", Fails}, ConvertCase{"Letters", "abc", Fails},
        ConvertCase{"NonAsciiDigit", "\xD9\xA3", Fails},
        // Hexadecimal after each of its prefixes.
        ConvertCase{"Dollar", "$10", 16}, ConvertCase{"SmallX", "x10", 16},
        ConvertCase{"BigX", "X1f", 31}, ConvertCase{"ZeroX", "0x10", 16},
        ConvertCase{"ZeroBigX", "0XaB", 171}, ConvertCase{"SignedHex", "-$10", -16},
        ConvertCase{"SpacedHex", "  +0x10", 16}, ConvertCase{"PrefixAlone", "$", Fails},
        ConvertCase{"ZeroXAlone", "0x", Fails}, ConvertCase{"NotHexDigit", "$1G", Fails},
        ConvertCase{"DoublePrefix", "0x$1", Fails}, ConvertCase{"ZeroZeroX", "00x1", Fails},
        ConvertCase{"HexThenBlank", "$10 ", Fails},
        // Eight significant hexadecimal digits, taken as 32 bits.
        ConvertCase{"AllBitsSet", "$FFFFFFFF", -1},
        ConvertCase{"TopBit", "$80000000", -2147483647 - 1},
        ConvertCase{"NegatedAllBits", "-$FFFFFFFF", 1},
        ConvertCase{"LeadingZerosNotSignificant", "$000000000001", 1},
        ConvertCase{"NineDigits", "$100000000", Fails}),
    [](const testing::TestParamInfo<ConvertCase>& Info) { return Info.param.Name; });

// The message holds the text exactly as it stands, whatever it holds: a
// right-to-left text, a NUL, a DEL, an override, invalid UTF-8, a text of
// tens of thousands of characters.
TEST(StrToInt, MessageHoldsEveryTextExactly) {
    for (const std::string& Text : {
             std::string("x ~!"),
             std::string("\u05e9\u05dc\u05d5\u05dd"),
             std::string("5\0"
                         "5",
                         3),
             std::string("\x7f"),
             std::string("\u202e"
                         "5x"),
             std::string("\xff\xfe"),
             std::string(40000, '9'),
         }) {
        try {
            StrToInt(Text);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError& Error) {
            EXPECT_EQ(Error.Message(), "'" + Text + "' is not a valid integer value");
        }
    }
}

TEST(Sleep, NegativeWaitsNothing) {
    Sleep(-1); // would be about 49 days taken as unsigned
    Sleep(-2147483647 - 1);
    Sleep(0);
}

} // namespace
