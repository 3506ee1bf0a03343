// Code page 936 conversions over arbitrary bytes, read once as UTF-8 and once
// as code page 936. Text that converts must read back unchanged; refusals
// must point at the first offending character; cuts must fall between
// characters as ICU's own decoder sees them.
#include "fuzz_check.h"
#include "gbk_text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvarin::fuzz::Require;

// Lets Converter release its ICU converter with ucnv_close when the pointer goes out of scope.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A failed open aborts the run through Require instead of handing back a null converter.
UConverter* Open(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &status);
    Require(U_SUCCESS(status), "ICU opens its converter");
    return converter;
}

std::u16string Utf16Of(std::string_view utf8)
{
    // UTF-16 never takes more units than UTF-8 takes bytes, so utf8.size() units suffice; length
    // reports the units written and the resize trims the rest.
    std::u16string text(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &length,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    Require(U_SUCCESS(status), "the text is valid UTF-8");
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Where ICU's windows-936 decoder starts a character in `gbk`, and the end.
std::vector<bool> CharacterStarts(std::string_view gbk)
{
    // Opened once per process; the reset below drops any state a previous input left in it.
    static const Converter decoder(Open("windows-936"));
    ucnv_reset(decoder.get());
    // At most one UTF-16 unit per byte, plus a spare; offsets receives, for each unit written, the
    // source byte where its character began.
    std::u16string text(gbk.size() + 1, u'\0');
    std::vector<int32_t> offsets(text.size());
    UChar* target = reinterpret_cast<UChar*>(text.data());
    const char* source = gbk.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(decoder.get(), &target, target + text.size(), &source, gbk.data() + gbk.size(),
                   offsets.data(), true, &status);
    Require(U_SUCCESS(status), "ICU decodes code page 936");
    std::vector<bool> starts(gbk.size() + 1, false);
    const auto units = static_cast<std::size_t>(target - reinterpret_cast<UChar*>(text.data()));
    // Both units of a surrogate pair carry the same offset, and the trail byte of a double-byte
    // character is never an offset, so it stays false.
    for (std::size_t i = 0; i < units; ++i)
        starts[static_cast<std::size_t>(offsets[i])] = true;
    // The end always counts as a boundary, so a limit at or past the size keeps the whole text.
    starts[gbk.size()] = true;
    return starts;
}

// Every cut of valid code page 936 text ends at the last character start
// within the limit.
void CheckCuts(std::string_view gbk)
{
    const std::vector<bool> starts = CharacterStarts(gbk);
    std::size_t lastStart = 0;
    // The limit runs one past the size; e.g. for one ASCII byte then one double-byte character
    // (starts 0, 1, 3), limits 0 to 4 must give 0, 1, 1, 3, 3.
    for (std::size_t limit = 0; limit <= gbk.size() + 1; ++limit) {
        if (limit <= gbk.size() && starts[limit])
            lastStart = limit;
        Require(kelvarin::GbkCutLength(gbk, limit) == lastStart,
                "a cut ends at the last character boundary within the limit");
    }
}

// Only for text GbkFromUtf8 accepted: decoding must give the input back, the substituting encoder
// must agree with the strict one, and cuts must follow ICU's boundaries.
void CheckConverted(std::string_view utf8, const std::string& gbk)
{
    Require(kelvarin::Utf8FromGbk(gbk) == utf8, "converted text reads back unchanged");
    Require(kelvarin::GbkFromUtf8Substituting(utf8) == gbk,
            "substituting changes nothing when all characters have a code");
    CheckCuts(gbk);
}

bool IsInvalidUtf8(const kelvarin::TextEncodingError& error)
{
    // Refusals are told apart by message alone; any other message is taken as a character the code
    // page cannot encode.
    return std::string_view(error.what()) == "not valid UTF-8";
}

// Character by character: the code page 936 code where there is one, else "?".
void CheckSubstituted(std::string_view utf8)
{
    const std::u16string text = Utf16Of(utf8);
    std::string expected;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = U16_IS_LEAD(text[i]) && i + 1 < text.size() ? 2 : 1;
        // One character's UTF-8 is never longer than the whole text, so utf8.size() bytes hold it.
        std::string character(utf8.size(), '\0');
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8(character.data(), static_cast<int32_t>(character.size()), &length,
                    reinterpret_cast<const UChar*>(text.data() + i), static_cast<int32_t>(units),
                    &status);
        character.resize(static_cast<std::size_t>(length));
        // Each character encoded alone gives the expected bytes: its code, or '?' where the strict
        // encoder refuses it.
        try {
            expected += kelvarin::GbkFromUtf8(character);
        } catch (const kelvarin::TextEncodingError&) {
            expected += '?';
        }
        i += units;
    }
    Require(kelvarin::GbkFromUtf8Substituting(utf8) == expected,
            "substituting writes \"?\" for exactly the characters without a code");
}

// Everything before the offset converts; the refusal starts at the offset.
void CheckRefused(std::string_view utf8, const kelvarin::TextEncodingError& error)
{
    Require(error.offset() < utf8.size(), "a refusal points into the text");
    try {
        kelvarin::GbkFromUtf8(utf8.substr(0, error.offset()));
    } catch (const kelvarin::TextEncodingError& before) {
        // A prefix may fail only when the whole text was refused as invalid UTF-8 and the prefix
        // for another reason, an unencodable character standing before the invalid bytes.
        Require(!IsInvalidUtf8(before) && IsInvalidUtf8(error),
                "the text before a refused character converts");
    }
    if (IsInvalidUtf8(error)) {
        // Invalid UTF-8 has nothing to substitute, so the substituting encoder must refuse it with
        // the same message.
        try {
            kelvarin::GbkFromUtf8Substituting(utf8);
            Require(false, "substituting still refuses invalid UTF-8");
        } catch (const kelvarin::TextEncodingError& again) {
            Require(IsInvalidUtf8(again), "substituting refuses for the same reason");
        }
        return;
    }
    try {
        // Encoding from the offset on must fail at once, at offset 0, which places the refused
        // character exactly at the offset.
        kelvarin::GbkFromUtf8(utf8.substr(error.offset()));
        Require(false, "the refused character is at the offset");
    } catch (const kelvarin::TextEncodingError& rest) {
        Require(rest.offset() == 0, "the refused character is at the offset");
    }
    CheckSubstituted(utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        CheckConverted(bytes, kelvarin::GbkFromUtf8(bytes));
    } catch (const kelvarin::TextEncodingError& error) {
        CheckRefused(bytes, error);
    }
    // The same bytes as code page 936: whatever they decode to encodes to
    // text that decodes to the same again.
    const std::string utf8 = kelvarin::Utf8FromGbk(bytes);
    try {
        Require(kelvarin::Utf8FromGbk(kelvarin::GbkFromUtf8(utf8)) == utf8,
                "decoded text survives a second round trip");
    } catch (const kelvarin::TextEncodingError& error) {
        // Decoded text may still hold characters the encoder refuses; only a refusal as invalid
        // UTF-8 breaks the property.
        Require(!IsInvalidUtf8(error), "decoding yields valid UTF-8");
    }
    for (std::size_t limit = 0; limit <= size + 1; ++limit) {
        const std::size_t cut = kelvarin::GbkCutLength(bytes, limit);
        // Arbitrary bytes need not match ICU, so only bounds are checked: e.g. limit 5 on 8 bytes
        // must give 4 or 5.
        Require(cut <= limit && cut <= size && cut + 1 >= std::min(limit, size),
                "a cut of any bytes drops at most one byte past the limit");
    }
    return 0;
}
