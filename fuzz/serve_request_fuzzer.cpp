// kelvarin-serve's request handler below the HTTP library, over arbitrary
// requests: the first byte picks the method, the bytes up to the first line
// feed are the target, the rest the body. Every answer has a status the
// service uses and a body of valid JSON in UTF-8 (one value, or one object a
// line for a POST, as many lines as numbers); only 405 names the methods
// allowed.
#include "fuzz_check.h"
#include "number_body.h"
#include "request_handler.h"
#include "served_table.h"
#include "shipped_table.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvarin::fuzz::Require;
using namespace kelvarin::serve;

// Strict JSON (RFC 8259) with strings in valid UTF-8, as a client's parser
// reads it.
class JsonChecker final {
public:
    // Holds only a view, so the text must outlive the checker; at_ is never reset, so each checker
    // serves one check.
    explicit JsonChecker(std::string_view text) : text_(text) {}

    // True when the text is exactly one JSON value with optional whitespace around it; any bytes
    // left after the value make it false.
    bool IsOneValue()
    {
        SkipSpace();
        if (!Value(0))
            return false;
        SkipSpace();
        return at_ == text_.size();
    }

    // Tests the first byte before parsing, so leading whitespace fails here though IsOneValue
    // would skip it.
    bool IsObject() { return !text_.empty() && text_.front() == '{' && IsOneValue(); }

private:
    // Value refuses depths above this; the top value is depth 0 and each object or array gives its
    // contents one more.
    static constexpr int kDeepest = 8;

    void SkipSpace()
    {
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
            ++at_;
    }
    bool Take(char c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Matches the literal's bytes only; whatever follows, as the X of trueX, is left for the
    // caller, whose next check then fails.
    bool Word(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }

    // Anything that does not open an object, array, string or literal goes to Number, which fails
    // on a byte that is not a digit.
    bool Value(int depth)
    {
        if (depth > kDeepest || at_ >= text_.size())
            return false;
        switch (text_[at_]) {
            case '{': return Members(depth);
            case '[': return Elements(depth);
            case '"': return String();
            case 't': return Word("true");
            case 'f': return Word("false");
            case 'n': return Word("null");
            default: return Number();
        }
    }
    // Entered with at_ on the opening brace; a comma loops to another member and anything else
    // must close the object, so a trailing comma fails when String meets no quote.
    bool Members(int depth)
    {
        ++at_;
        SkipSpace();
        if (Take('}'))
            return true;
        do {
            SkipSpace();
            if (!String())
                return false;
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            if (!Value(depth + 1))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }
    bool Elements(int depth)
    {
        ++at_;
        SkipSpace();
        if (Take(']'))
            return true;
        do {
            SkipSpace();
            if (!Value(depth + 1))
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(']');
    }
    // The service writes whole numbers that are not negative only.
    bool Number()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
            ++at_;
        // Only unsigned integers pass, with no fraction or exponent and a leading zero only as the
        // whole number: 0 and 40 pass, 04 and -1 fail.
        return at_ > start && (text_[start] != '0' || at_ == start + 1);
    }
    bool String()
    {
        if (!Take('"'))
            return false;
        // Raw bytes below 0x20 fail, escapes and bytes from 0x80 go to their own checks, and
        // running out before the closing quote fails.
        while (at_ < text_.size()) {
            const unsigned char c = Byte(at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (!Escape())
                    return false;
            } else if (c >= 0x80) {
                if (!Utf8Sequence())
                    return false;
            } else {
                ++at_;
            }
        }
        return false;
    }
    // Entered with at_ on the backslash; one of the eight single-character escapes, or u with four
    // hex digits, passes.
    bool Escape()
    {
        ++at_;
        if (at_ >= text_.size())
            return false;
        const char c = text_[at_++];
        if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos)
            return true;
        if (c != 'u' || text_.size() - at_ < 4)
            return false;
        for (int i = 0; i < 4; ++i, ++at_)
            if (std::string_view("0123456789abcdefABCDEF").find(text_[at_]) ==
                std::string_view::npos)
                return false;
        return true;
    }
    bool Utf8Sequence()
    {
        const unsigned char lead = Byte(at_);
        // Lead bytes C2 to DF, E0 to EF and F0 to F4 give lengths 2, 3 and 4; every other byte,
        // C0, C1 and F5 up included, fails.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || text_.size() - at_ < length)
            return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((Byte(at_ + i) & 0xC0) != 0x80)
                return false;
        const unsigned char second = Byte(at_ + 1);
        // These second-byte bounds exclude overlong forms after E0 and F0, surrogates after ED and
        // values above U+10FFFF after F4; e.g. ED A0 80 fails.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
        at_ += length;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

const ServiceLimits kLimits{256, 4096, 32, std::chrono::milliseconds(60'000)};

const ServedTable& Served()
{
    // Built from the shipped table on first use and shared by every later run.
    static const ServedTable served(
        kelvarin::LocationTable::FromImage(kelvarin::ShippedTableImage()),
        std::chrono::steady_clock::now());
    return served;
}

void CheckJsonLines(std::string_view body, std::string_view requestBody)
{
    std::vector<std::string> numbers;
    // A JSON-lines answer means the request body must read without error under the same limit, in
    // which case ReadNumberBody returns a false value.
    Require(!ReadNumberBody(requestBody, kLimits.maxNumbers, numbers),
            "a body answered with 200 reads without error");
    std::size_t lines = 0;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        // A last fragment without a line feed fails, so a body holding two objects with only the
        // first followed by a line feed is refused.
        Require(end != std::string_view::npos, "every JSON line ends in a line feed");
        Require(JsonChecker(body.substr(0, end)).IsObject(), "every line is a JSON object");
        body.remove_prefix(end + 1);
        ++lines;
    }
    Require(lines == numbers.size(), "one line a number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static constexpr std::array<std::string_view, 4> kMethods = {"GET", "POST", "HEAD", "PUT"};
    if (size == 0)
        return 0;
    // The first byte modulo four picks the method: 0x05 gives POST.
    const std::string_view method = kMethods[data[0] % kMethods.size()];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view target = rest.substr(0, lineEnd);
    // Without a line feed all of the rest is the target and the body is empty; with one, the line
    // feed belongs to neither.
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);

    static ServiceMetrics metrics;
    const RequestHandler handler(kLimits, metrics);
    const HttpResponse response =
        handler.Handle({method, target, body}, Served(), false,
                       std::chrono::steady_clock::now() + std::chrono::hours(1));

    constexpr std::array<int, 7> kStatuses = {200, 400, 404, 405, 413, 414, 503};
    Require(std::find(kStatuses.begin(), kStatuses.end(), response.status) != kStatuses.end(),
            "a status the service uses");
    const std::string_view type = response.contentType;
    // allow is dereferenced for every answer, so it must never be null; it must be empty exactly
    // when the status is not 405.
    Require((response.status == 405) == (*response.allow != '\0'), "only 405 names the methods");
    if (type == kJsonType) {
        Require(!response.body.empty() && response.body.back() == '\n', "a JSON body ends a line");
        // The final line feed is cut off before checking, and IsObject needs the opening brace as
        // the very first byte.
        Require(JsonChecker(std::string_view(response.body).substr(0, response.body.size() - 1))
                    .IsObject(),
                "a JSON body is one object");
    } else if (type == kJsonLinesType) {
        CheckJsonLines(response.body, body);
    } else {
        // Any other content type is accepted only with status 200.
        Require(response.status == 200, "only /healthz and /metrics answer in plain text");
    }
    return 0;
}
