#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorBoxText, FullStopAfterCharactersBeyondDot) {
    struct Case {
        const char* Message;
        const char* Shown;
    };
    for (const Case& C : {
             Case{"'x' is not a valid integer value", "'x' is not a valid integer value."},
             Case{"", ""},
             Case{"ends.", "ends."},
             Case{"wow!", "wow!"},        // '!' comes before '.'
             Case{"(a)", "(a)"},          // so does ')'
             Case{"a-", "a-"},            // and '-', right before it
             Case{"a/", "a/."},           // '/' comes right after it
             Case{"value 5", "value 5."}, // digits come after it
             Case{"blank ", "blank "},
             Case{"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F."}, // a non-ASCII last character
         }) {
        SCOPED_TRACE(C.Message);
        EXPECT_EQ(ErrorBoxText(C.Message), C.Shown);
    }
}

} // namespace
