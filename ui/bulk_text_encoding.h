#pragma once

#include <memory>
#include <string>
#include <string_view>

// The encodings a list of numbers comes in: UTF-8, or GB18030 (what Excel
// on Chinese Windows saves as CSV), or UTF-16 with its byte-order mark
// (Excel's "Unicode text"); all read into UTF-8 with ICU.
namespace kelvarin::bulk {

bool IsValidUtf8(std::string_view bytes);

// Bytes that no text file holds: a NUL among the first 64 KiB, or more
// control characters there than a text has.
bool LooksBinary(std::string_view bytes);

// Converts from one encoding to UTF-8, reusing its ICU converter from text
// to text: a byte sequence that is no character becomes U+FFFD.
class TextDecoder final {
public:
    // `icuName`: an ICU converter name, "GB18030", "UTF-16LE" ...
    explicit TextDecoder(const char* icuName);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    // `bytes` in UTF-8 into `utf8`, replacing what it held.
    void ToUtf8(std::string_view bytes, std::string& utf8);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

}  // namespace kelvarin::bulk
