#include "field_text.h"

#include "gbk_text.h"

#include <algorithm>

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

// How many bytes of `text` the character it starts with takes, and what
// stands for them when they are not a character: empty when they are copied.
std::size_t NonAsciiLength(std::string_view text, Encoding encoding, std::string_view& replacement)
{
    if (encoding == Encoding::Gbk) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        // A lead byte without its trail byte is not a character; the byte
        // after it, a quote perhaps, is read on its own.
        const bool lead = IsGbkLeadByte(byte(0));
        const bool paired = lead && text.size() >= 2 && IsGbkTrailByte(byte(1));
        replacement = lead && !paired ? std::string_view("?") : std::string_view();
        return paired ? 2 : 1;
    }
    const std::size_t length = Utf8SequenceLength(text);
    replacement = length == 0 ? kReplacementCharacter : std::string_view();
    return length == 0 ? 1 : length;
}

// Appends `text` with each ASCII byte as `appendAscii` writes it, and each
// other character copied, or replaced when it is none of `encoding`.
template <typename AppendAscii>
void AppendCharacters(std::string& out, std::string_view text, Encoding encoding,
                      AppendAscii&& appendAscii)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            appendAscii(out, c);
            ++i;
            continue;
        }
        std::string_view replacement;
        const std::size_t length = NonAsciiLength(text.substr(i), encoding, replacement);
        out += replacement.empty() ? text.substr(i, length) : replacement;
        i += length;
    }
}

}  // namespace

void AppendJsonStringBody(std::string& out, std::string_view text, Encoding encoding)
{
    AppendCharacters(out, text, encoding, AppendJsonAscii);
}

void AppendTsvField(std::string& out, std::string_view text)
{
    for (const char c : text)
        out += IsControl(static_cast<unsigned char>(c)) ? '?' : c;
}

void AppendCsvField(std::string& out, std::string_view text, Encoding encoding)
{
    std::string safe;
    AppendCsvSafeText(safe, text, encoding);
    AppendCsvQuoted(out, safe);
}

void AppendCsvSafeText(std::string& out, std::string_view text, Encoding encoding)
{
    AppendCharacters(out, text, encoding, [](std::string& to, unsigned char c) {
        to += IsControl(c) ? '?' : static_cast<char>(c);
    });
}

// Neither a comma nor a quote occurs inside a double-byte character of
// either encoding, so the bytes are searched as they are.
void AppendCsvQuoted(std::string& out, std::string_view safeText)
{
    // A loop, not find_first_of, which searches the set for every byte.
    if (std::none_of(safeText.begin(), safeText.end(),
                     [](char c) { return c == ',' || c == '"'; })) {
        out += safeText;
        return;
    }
    out += '"';
    for (const char c : safeText) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace kelvarin::cli
