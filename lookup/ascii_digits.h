#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// ASCII digit checks for the hot paths of the search.
namespace kelvarin {

inline bool IsAsciiDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}

// True when each of the 8 bytes from `bytes` is '0' to '9': its high half
// is 3, and adding 6 (which carries into no other byte) keeps it 3.
inline bool AreEightAsciiDigits(const char* bytes)
{
    constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    constexpr uint64_t kThrees = 0x3030303030303030;
    constexpr uint64_t kSixes = 0x0606060606060606;
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return (word & kHighHalves) == kThrees && ((word + kSixes) & kHighHalves) == kThrees;
}

// True when every character of `text` is 0 to 9 (and so for empty text).
// Checks 8 bytes at a time, the last 8 overlapping, so that a telephone
// number takes two checks.
inline bool AreAllAsciiDigits(std::string_view text)
{
    if (text.size() < 8) {
        for (const char c : text)
            if (!IsAsciiDigit(c))
                return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 < text.size(); i += 8)
        if (!AreEightAsciiDigits(text.data() + i))
            return false;
    return AreEightAsciiDigits(text.data() + text.size() - 8);
}

}  // namespace kelvarin
