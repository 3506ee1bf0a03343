#include "digit_key.h"

#include "ascii_digits.h"

namespace kelvarin {

std::size_t DigitKeyLength(std::string_view line)
{
    std::size_t length = 0;
    while (length < line.size() && IsAsciiDigit(line[length]))
        ++length;
    return length < line.size() && line[length] == ',' ? length : 0;
}

int CompareDigitKeys(std::string_view a, std::size_t lengthA, std::string_view b,
                     std::size_t lengthB)
{
    return a.substr(0, lengthA + 1).compare(b.substr(0, lengthB + 1));
}

std::optional<uint64_t> PackedDigitKey(std::string_view line)
{
    const std::size_t length = DigitKeyLength(line);
    if (length == 0 || length > kLongestPackedDigitKey)
        return std::nullopt;
    // Digit d is d + 1 and the comma 0, from the top half byte down; the
    // zeros after the comma come below any digit a longer key holds there.
    uint64_t packed = 0;
    for (std::size_t i = 0; i < length; ++i)
        packed |= static_cast<uint64_t>(line[i] - '0' + 1) << (60 - 4 * i);
    return packed;
}

}  // namespace kelvarin
