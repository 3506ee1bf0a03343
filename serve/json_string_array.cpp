#include "json_string_array.h"

#include <cstdint>

namespace kelvarin::serve {
namespace {

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Encodes a code point as UTF-8 in one to four bytes, chosen by its range; for 0xE9 the two-byte
// branch yields 0xC3 0xA9. Its only caller never passes a surrogate, because ReadCodePoint refuses
// lone ones and joins pairs first.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class ArrayReader final {
public:
    ArrayReader(std::string_view text, std::size_t maxItems, std::vector<std::string>& items)
        : text_(text), maxItems_(maxItems), items_(items)
    {
    }

    // The limit is checked before each string starts, so with maxItems 2 the array ["a","b"]
    // passes and ["a","b","c"] is refused at the third string. An empty array "[ ]" adds nothing.
    // Only white space may follow the closing bracket.
    std::optional<RequestError> Read()
    {
        SkipSpace();
        if (!Take('['))
            return Malformed("a JSON array must start with '['");
        SkipSpace();
        if (!Take(']')) {
            for (;;) {
                if (items_.size() == maxItems_)
                    return TooManyNumbers(maxItems_);
                if (std::optional<RequestError> error = ReadString())
                    return error;
                SkipSpace();
                if (Take(']'))
                    break;
                if (!Take(','))
                    return Malformed("expected ',' or ']'");
                SkipSpace();
            }
        }
        SkipSpace();
        if (at_ != text_.size())
            return Malformed("text after the array");
        return std::nullopt;
    }

private:
    void SkipSpace()
    {
        while (at_ < text_.size() && IsJsonSpace(text_[at_]))
            ++at_;
    }

    bool Take(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    RequestError Malformed(std::string_view what) const
    {
        return {400, std::string("the body is not a JSON array of strings: ")
                         .append(what)
                         .append(" at byte ")
                         .append(std::to_string(at_))};
    }

    std::optional<RequestError> ReadString()
    {
        if (!Take('"'))
            return Malformed("expected a string");
        // The item is appended before its content is read, so the characters go straight into the
        // vector's last element. On an error the strings already read stay in the vector, and so
        // does the partial one.
        std::string& item = items_.emplace_back();
        for (;;) {
            // Copies each stretch without quotes, backslashes or control bytes in one append
            // rather than byte by byte. The code after it then deals with whichever of those three
            // stopped the run.
            const std::size_t plain = PlainRunLength();
            item.append(text_.substr(at_, plain));
            at_ += plain;
            if (at_ >= text_.size())
                return Malformed("a string is not closed");
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return std::nullopt;
            }
            // Any byte left here is below 0x20, a raw control character, which is accepted only in
            // escaped form.
            if (c != '\\')
                return Malformed("a control character in a string");
            ++at_;
            if (std::optional<RequestError> error = ReadEscape(item))
                return error;
        }
    }

    // How many bytes from here need no unescaping.
    std::size_t PlainRunLength() const
    {
        std::size_t end = at_;
        while (end < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[end]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++end;
        }
        return end - at_;
    }

    // After a backslash.
    std::optional<RequestError> ReadEscape(std::string& item)
    {
        if (at_ >= text_.size())
            return Malformed("a string is not closed");
        const char c = text_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/': item += c; return std::nullopt;
            case 'b': item += '\b'; return std::nullopt;
            case 'f': item += '\f'; return std::nullopt;
            case 'n': item += '\n'; return std::nullopt;
            case 'r': item += '\r'; return std::nullopt;
            case 't': item += '\t'; return std::nullopt;
            case 'u': return ReadCodePoint(item);
            // Steps back so that the error's offset names the unknown escape letter, not the byte
            // after it.
            default: --at_; return Malformed("an unknown escape");
        }
    }

    // After "\u": four hexadecimal digits, and a second escape for the low
    // half of a surrogate pair.
    std::optional<RequestError> ReadCodePoint(std::string& item)
    {
        const std::optional<uint32_t> unit = HexUnit();
        if (!unit)
            return Malformed("\\u is not followed by four hexadecimal digits");
        if (*unit >= 0xDC00 && *unit <= 0xDFFF)
            return Malformed("a lone low surrogate");
        if (*unit < 0xD800 || *unit > 0xDBFF) {
            AppendUtf8(item, *unit);
            return std::nullopt;
        }
        if (!Take('\\') || !Take('u'))
            return Malformed("a high surrogate without its low half");
        const std::optional<uint32_t> low = HexUnit();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return Malformed("a high surrogate without its low half");
        AppendUtf8(item, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
        return std::nullopt;
    }

    std::optional<uint32_t> HexUnit()
    {
        // at_ never passes the end of the text, so the subtraction cannot wrap. at_ moves only
        // after all four digits are valid.
        if (text_.size() - at_ < 4)
            return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_ + static_cast<std::size_t>(i)];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        at_ += 4;
        return value;
    }

    std::string_view text_;
    std::size_t maxItems_;
    std::vector<std::string>& items_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<RequestError> ReadJsonStringArray(std::string_view text, std::size_t maxItems,
                                                std::vector<std::string>& items)
{
    return ArrayReader(text, maxItems, items).Read();
}

}  // namespace kelvarin::serve
