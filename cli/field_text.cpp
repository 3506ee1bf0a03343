#include "field_text.h"

#include "gbk_text.h"

namespace kelvarin::cli {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

void AppendJsonAscii(std::string& out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (c < 0x20) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    } else {
        out += static_cast<char>(c);
    }
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts `text` (not ASCII),
// or 0 when it is not one: no overlong forms, surrogates or values past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(byte(i)))
            return 0;
    const unsigned char second = byte(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The bytes of the character that starts `text` to copy unescaped, with
// whether they are to be replaced by U+FFFD.
std::size_t NonAsciiLength(std::string_view text, Encoding encoding, bool& replace)
{
    if (encoding == Encoding::Gbk) {
        replace = false;
        return IsGbkLeadByte(static_cast<unsigned char>(text[0])) && text.size() >= 2 ? 2 : 1;
    }
    const std::size_t length = Utf8SequenceLength(text);
    replace = length == 0;
    return replace ? 1 : length;
}

}  // namespace

void AppendJsonStringBody(std::string& out, std::string_view text, Encoding encoding)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            AppendJsonAscii(out, c);
            ++i;
            continue;
        }
        bool replace = false;
        const std::size_t length = NonAsciiLength(text.substr(i), encoding, replace);
        out += replace ? kReplacementCharacter : text.substr(i, length);
        i += length;
    }
}

void AppendTsvField(std::string& out, std::string_view text)
{
    for (const char c : text)
        out += IsControl(static_cast<unsigned char>(c)) ? '?' : c;
}

}  // namespace kelvarin::cli
