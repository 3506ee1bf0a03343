#include "gbk_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <limits>
#include <memory>

namespace kelvarin {
namespace {

// windows-936 maps the user-defined area as the platform does
// (U+E000 -> AA A1), which the plain "GBK" converter does not.
constexpr const char* kCodePage936 = "windows-936";

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot open the ") + name + " converter");
    return converter;
}

// Opening a converter costs more than converting a short line, so each use
// keeps its own converter per thread and resets it before every text.
UConverter* Reset(const Converter& converter)
{
    ucnv_reset(converter.get());
    return converter.get();
}

// ICU counts in int32_t; past that a length would wrap into nonsense.
int32_t IcuLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long to convert");
    return static_cast<int32_t>(length);
}

// UTF-8 never takes fewer bytes than UTF-16 takes units, so one pass does.
void Utf16FromUtf8(std::string_view utf8, std::u16string& text)
{
    const int32_t inputLength = IcuLength(utf8.size());
    text.resize(utf8.size());
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), inputLength, &length, utf8.data(),
                  inputLength, &status);
    if (U_FAILURE(status))
        throw TextEncodingError("not valid UTF-8", 0, TextEncodingError::Kind::InvalidUtf8);
    text.resize(static_cast<std::size_t>(length));
}

// The byte offset in `utf8` of the UTF-16 unit at `unitIndex`, for messages.
std::size_t Utf8OffsetOfUnit(std::string_view utf8, std::size_t unitIndex)
{
    std::size_t units = 0;
    std::size_t offset = 0;
    while (offset < utf8.size() && units < unitIndex) {
        const auto lead = static_cast<unsigned char>(utf8[offset]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += width == 4 ? 2 : 1;
        offset += width;
    }
    return offset;
}

std::size_t FirstInvalidUtf8Offset(std::string_view utf8)
{
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        UChar32 c = 0;
        int32_t next = static_cast<int32_t>(offset);
        U8_NEXT(reinterpret_cast<const uint8_t*>(utf8.data()), next,
                static_cast<int32_t>(utf8.size()), c);
        if (c < 0)
            return offset;
        offset = static_cast<std::size_t>(next);
    }
    return utf8.size();
}

void CheckedUtf16FromUtf8(std::string_view utf8, std::u16string& text)
{
    try {
        Utf16FromUtf8(utf8, text);
    } catch (const TextEncodingError&) {
        throw TextEncodingError("not valid UTF-8", FirstInvalidUtf8Offset(utf8),
                                TextEncodingError::Kind::InvalidUtf8);
    }
}

std::string FromUtf16(UConverter* converter, const std::u16string& text)
{
    std::string bytes(text.size() * 4 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), IcuLength(bytes.size()),
                                           reinterpret_cast<const UChar*>(text.data()),
                                           IcuLength(text.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("code page 936 conversion failed");
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

// Leaves the error set for every character without a code. ICU's own stop
// callback lets the default-ignorable ones (U+FEFF, U+200B, the soft hyphen
// and others) vanish instead, which would change a line without a word.
void StopAtAnyUnencodable(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                          UConverterCallbackReason, UErrorCode*)
{
}

// Writes "?" for every code point without a code. ICU's own substitution
// callback lets the default-ignorable ones vanish instead, as its stop
// callback does.
void WriteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason != UCNV_UNASSIGNED)
        return;  // leaves the error set: invalid input is not ours to repair
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

}  // namespace

std::string GbkFromUtf8(std::string_view utf8)
{
    std::string gbk;
    GbkFromUtf8(utf8, gbk);
    return gbk;
}

void GbkFromUtf8(std::string_view utf8, std::string& gbk)
{
    thread_local std::u16string text;
    CheckedUtf16FromUtf8(utf8, text);
    thread_local const Converter strict = [] {
        Converter converter = OpenConverter(kCodePage936);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter.get(), StopAtAnyUnencodable, nullptr, nullptr, nullptr,
                              &status);
        return converter;
    }();
    UConverter* converter = Reset(strict);
    UErrorCode status = U_ZERO_ERROR;
    gbk.resize(text.size() * 2 + 2);
    char* target = gbk.data();
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    const UChar* const sourceEnd = source + text.size();
    ucnv_fromUnicode(converter, &target, gbk.data() + gbk.size(), &source, sourceEnd, nullptr, true,
                     &status);
    if (U_FAILURE(status)) {
        const auto consumed =
            static_cast<std::size_t>(source - reinterpret_cast<const UChar*>(text.data()));
        // ICU has consumed the offending character already; step back over it.
        const std::size_t unit =
            consumed == 0 ? 0
                          : consumed - (consumed >= 2 && U16_IS_TRAIL(text[consumed - 1]) &&
                                                U16_IS_LEAD(text[consumed - 2])
                                            ? 2
                                            : 1);
        throw TextEncodingError("holds a character that code page 936 cannot encode",
                                Utf8OffsetOfUnit(utf8, unit),
                                TextEncodingError::Kind::NoCodePage936Code);
    }
    gbk.resize(static_cast<std::size_t>(target - gbk.data()));
}

std::string GbkFromUtf8Substituting(std::string_view utf8)
{
    std::u16string text;
    CheckedUtf16FromUtf8(utf8, text);
    thread_local const Converter substituting = [] {
        Converter converter = OpenConverter(kCodePage936);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(converter.get(), WriteQuestionMark, nullptr, nullptr, nullptr,
                              &status);
        return converter;
    }();
    return FromUtf16(Reset(substituting), text);
}

std::u16string Utf16FromGbk(std::string_view gbk)
{
    std::u16string text;
    Utf16FromGbk(gbk, text);
    return text;
}

void Utf16FromGbk(std::string_view gbk, std::u16string& text)
{
    thread_local const Converter decoder = OpenConverter(kCodePage936);
    text.resize(gbk.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(Reset(decoder), reinterpret_cast<UChar*>(text.data()), IcuLength(text.size()),
                      gbk.data(), IcuLength(gbk.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("code page 936 conversion failed");
    text.resize(static_cast<std::size_t>(length));
}

std::string Utf8FromGbk(std::string_view gbk)
{
    const std::u16string text = Utf16FromGbk(gbk);
    std::string utf8(text.size() * 3 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(utf8.data(), IcuLength(utf8.size()), &length,
                reinterpret_cast<const UChar*>(text.data()), IcuLength(text.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("UTF-8 conversion failed");
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::size_t GbkCutLength(std::string_view gbk, std::size_t maxBytes)
{
    std::size_t boundary = 0;
    while (boundary < gbk.size()) {
        const bool doubleByte = IsGbkLeadByte(static_cast<unsigned char>(gbk[boundary]));
        const std::size_t next = boundary + (doubleByte ? 2 : 1);
        if (next > maxBytes)
            break;
        boundary = next;
    }
    return std::min(boundary, gbk.size());
}

}  // namespace kelvarin
