/*
 * Decodes percent-encoding in one pass. It copies plain bytes, turns '+' into a space in query
 * mode, and replaces each valid %XY by one byte.
 */
#include "percent_decoding.h"

namespace kelvarin::serve {
namespace {

// The value of a hexadecimal digit, or -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> PercentDecoded(std::string_view encoded, PlusSign plus)
{
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+' && plus == PlusSign::Space) {
            decoded += ' ';
            continue;
        }
        if (c != '%') {
            decoded += c;
            continue;
        }
        // The bounds checks make a '%' within two bytes of the end fail rather than read past it,
        // so "%4" gives an empty result. A decoded "%2B" stays '+', since only a literal '+'
        // becomes a space.
        const int high = i + 1 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

}  // namespace kelvarin::serve
