#include "ascii_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvarin {
namespace {

// Every length up to 17 and every position, with the bytes just outside
// '0'..'9' and bytes that share their low half with a digit.
TEST(AsciiDigits, FindsAnyNonDigitAtAnyPositionOfAnyLength)
{
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string digits = std::string("0123456789012345678").substr(0, length);
        EXPECT_TRUE(AreAllAsciiDigits(digits)) << digits;
        for (std::size_t position = 0; position < length; ++position) {
            for (const char odd : {'/', ':', ' ', '\0', 'a', '\xB0', '\xB9', 'I'}) {
                std::string text = digits;
                text[position] = odd;
                EXPECT_FALSE(AreAllAsciiDigits(text)) << length << " @" << position << " " << odd;
            }
        }
    }
}

}  // namespace
}  // namespace kelvarin
