/*
 * Checks a byte block's encoding and converts other encodings to UTF-8 with ICU. IsValidUtf8 walks
 * every byte, skipping ASCII and letting ICU's U8_NEXT decode each multi-byte sequence.
 * LooksBinary inspects only the first 64 KiB. TextDecoder owns one ICU converter, opened in the
 * constructor and closed in the destructor, and resets it before each conversion so one text's
 * state cannot leak into the next.
 */
#include "bulk_text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kelvarin::bulk {
namespace {

constexpr std::size_t kSniffedBytes = 64 * 1024;

bool IsTextControl(unsigned char c)
{
    // Whitespace controls and 0x1A count as text, not as signs of a binary file.
    return c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    // The length must fit the signed 64-bit index handed to U8_NEXT.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int64_t>::max()))
        return false;
    const auto* const text = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int64_t>(bytes.size());
    int64_t i = 0;
    while (i < length) {
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c = 0;
        // U8_NEXT moves i past the whole sequence and sets c negative when the sequence is
        // ill-formed.
        U8_NEXT(text, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

bool LooksBinary(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, kSniffedBytes);
    std::size_t controls = 0;
    for (const char byte : head) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0)
            return true;
        if ((c < 0x20 && !IsTextControl(c)) || c == 0x7F)
            ++controls;
    }
    // A text holds hardly any: one in a hundred bytes is none.
    return controls * 100 > head.size();
}

struct TextDecoder::Converter {
    UConverter* converter = nullptr;
};

TextDecoder::TextDecoder(const char* icuName) : converter_(std::make_unique<Converter>())
{
    UErrorCode status = U_ZERO_ERROR;
    converter_->converter = ucnv_open(icuName, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(
            std::string("cannot open the ").append(icuName).append(" converter"));
}

TextDecoder::~TextDecoder()
{
    ucnv_close(converter_->converter);
}

// A byte becomes at most three bytes of UTF-8 (U+FFFD for a byte that is no
// character), so one pass does.
void TextDecoder::ToUtf8(std::string_view bytes, std::string& utf8)
{
    // The cap keeps bytes.size() * 3 + 4 within the int32_t length that ucnv_toAlgorithmic takes.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 3 - 4))
        throw std::length_error("text too long to convert");
    utf8.resize(bytes.size() * 3 + 4);
    // Drops any partial sequence left by the previous text.
    ucnv_reset(converter_->converter);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toAlgorithmic(UCNV_UTF8, converter_->converter, utf8.data(),
                                              static_cast<int32_t>(utf8.size()), bytes.data(),
                                              static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot convert: ").append(u_errorName(status)));
    // Shrinks the buffer to what was actually written.
    utf8.resize(static_cast<std::size_t>(length));
}

}  // namespace kelvarin::bulk
