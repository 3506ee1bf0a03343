#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The one place where text crosses between Unicode and code page 936 (GBK).
// Everything else in the core handles the code page 936 bytes.
namespace kelvarin {

// Raised when a text cannot be converted; `offset` is the byte offset of the
// first offending sequence in the input. A text too long for ICU's 32-bit
// lengths raises std::length_error instead.
class TextEncodingError : public std::runtime_error {
public:
    enum class Kind { InvalidUtf8, NoCodePage936Code };

    TextEncodingError(const std::string& what, std::size_t offset, Kind kind)
        : std::runtime_error(what), offset_(offset), kind_(kind)
    {
    }
    std::size_t offset() const { return offset_; }
    Kind kind() const { return kind_; }

private:
    std::size_t offset_;
    Kind kind_;
};

// UTF-8 to code page 936; throws TextEncodingError on invalid UTF-8 or on a
// character that code page 936 has no code for.
std::string GbkFromUtf8(std::string_view utf8);

// GbkFromUtf8 into `gbk`, replacing what it held and reusing its memory, for
// callers that convert many texts one after another.
void GbkFromUtf8(std::string_view utf8, std::string& gbk);

// Like GbkFromUtf8, but a character without a code page 936 code is written
// as "?" instead of failing, so that the bytes are code page 936 throughout.
// Invalid UTF-8 still throws.
std::string GbkFromUtf8Substituting(std::string_view utf8);

// Code page 936 bytes to UTF-8; a byte sequence that is not a character
// becomes U+FFFD.
std::string Utf8FromGbk(std::string_view gbk);

// Code page 936 to UTF-16, for the collator; invalid sequences become U+FFFD.
std::u16string Utf16FromGbk(std::string_view gbk);

// Utf16FromGbk into `text`, replacing what it held and reusing its memory.
void Utf16FromGbk(std::string_view gbk, std::u16string& text);

// True for the bytes 0x81 to 0xFE, which lead a double-byte character; 0x80
// (the euro sign) and 0xFF (U+F8F5) are characters of their own.
constexpr bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

// True for the bytes that may follow a lead byte in a double-byte character.
constexpr bool IsGbkTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The longest length <= maxBytes that ends on a character boundary of the
// code page 936 text, so that a cut never leaves half a double-byte character.
std::size_t GbkCutLength(std::string_view gbk, std::size_t maxBytes);

}  // namespace kelvarin
