#include "written_number.h"

#include "ascii_digits.h"
#include "national_number_parser.h"

#include <optional>

namespace kelvarin {
namespace {

// libphonenumber refuses longer text too, but only after reading it through,
// in time that grows with the square of its length: hours for a megabyte.
constexpr std::size_t kLongestWrittenNumber = 250;

// Counts UTF-8 characters, not bytes, so that full-width digits count as one
// each; stops counting at the bound.
bool IsLongerThanAnyNumber(std::string_view text)
{
    if (text.size() <= kLongestWrittenNumber)
        return false;
    std::size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kLongestWrittenNumber)
            return true;
    return false;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

WrittenNumberReading Refused(std::string reason)
{
    return {{}, std::move(reason)};
}

// Mobile blocks begin 13 to 19; 10 is Beijing's area code, and no national
// number begins 11 or 12.
bool IsMobileNumber(std::string_view national)
{
    return national.size() == 11 && national[0] == '1' && national[1] >= '3' && national[1] <= '9';
}

// A mobile number is dialled as it is; any other with its trunk 0.
WrittenNumberReading FromNationalNumber(const std::string& national)
{
    std::string number = IsMobileNumber(national) ? national : "0" + national;
    if (number.size() != 11 && number.size() != 12)
        return Refused("reads as " + number + ", not 11 or 12 digits");
    return {std::move(number), {}};
}

WrittenNumberReading Parsed(std::string_view text)
{
    const ParsedNationalNumber parsed = ParseNationalNumber(text);
    if (!parsed.reason.empty())
        return Refused(parsed.reason);
    return FromNationalNumber(parsed.national);
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == '/';
}

// The digits of a text made only of ASCII digits and separators, after an
// optional "+"; nullopt for any other text.
std::optional<std::string> PlainDigits(std::string_view text, bool& plus)
{
    plus = !text.empty() && text.front() == '+';
    std::string digits;
    for (const char c : text.substr(plus ? 1 : 0)) {
        if (IsAsciiDigit(c))
            digits += c;
        else if (!IsSeparator(c))
            return std::nullopt;
    }
    return digits;
}

// The full-width forms of digits, "+" and the separators, as ASCII; nullopt
// for text with any other character beyond ASCII.
std::optional<std::string> HalfWidth(std::string_view text)
{
    std::string ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ascii += text[i];
            continue;
        }
        // U+FF01 to U+FF3F are EF BC 81 to EF BC BF, ASCII 0x21 to 0x5F moved
        // up by 0xFEE0; U+3000 (E3 80 80) is the ideographic space.
        const std::string_view sequence = text.substr(i, 3);
        if (sequence.size() == 3 && sequence.substr(0, 2) == "\xEF\xBC" &&
            static_cast<unsigned char>(sequence[2]) >= 0x81)
            ascii += static_cast<char>(static_cast<unsigned char>(sequence[2]) - 0x60);
        else if (sequence == "\xE3\x80\x80")
            ascii += ' ';
        else
            return std::nullopt;
        i += 2;
    }
    return ascii;
}

// A tel: address without parameters is the number it holds.
std::string_view WithoutTelScheme(std::string_view text)
{
    constexpr std::string_view kScheme = "tel:";
    return text.substr(0, kScheme.size()) == kScheme ? text.substr(kScheme.size()) : text;
}

// The national number of the written forms that need no parser: digits and
// separators, with +86, 0086, the trunk 0 or "(0)". nullopt where only the
// parser can tell (a bare 86, another country, carrier selection codes).
std::optional<std::string> PlainNationalNumber(std::string_view text)
{
    bool plus = false;
    std::optional<std::string> digits = PlainDigits(text, plus);
    if (!digits)
        return std::nullopt;
    std::string_view rest = *digits;
    if (plus || rest.substr(0, 4) == "0086") {
        const std::size_t code = plus ? 2 : 4;
        if (rest.size() <= code || rest.substr(code - 2, 2) != "86")
            return std::nullopt;
        rest.remove_prefix(code);
    } else if (rest.substr(0, 2) == "86") {
        return std::nullopt;
    }
    if (rest.substr(0, 1) == "0")
        rest.remove_prefix(1);
    // 179xx is also a carrier selection code, which the parser drops.
    const bool mobile = IsMobileNumber(rest) && rest.substr(0, 3) != "179";
    const bool beijing = rest.size() == 10 && rest.substr(0, 2) == "10";
    const bool otherFixed = rest.size() >= 9 && rest.size() <= 11 && rest[0] >= '2';
    if (!mobile && !beijing && !otherFixed)
        return std::nullopt;
    return std::string(rest);
}

}  // namespace

// The search's own form: kept as written, but for a mobile number dialled
// with a leading 0.
std::string_view SearchForm(std::string_view written)
{
    const std::string_view text = Trimmed(written);
    if ((text.size() != 11 && text.size() != 12) || !AreAllAsciiDigits(text))
        return {};
    if (text.size() == 12 && text[0] == '0' && IsMobileNumber(text.substr(1)))
        return text.substr(1);
    return text;
}

namespace {

// 转 ("transfer to") is how Chinese text marks an extension, as in
// 010-58800001转2; libphonenumber knows only markers such as "ext.".
std::string WithExtensionMarkerInEnglish(std::string_view text)
{
    constexpr std::string_view kTransferTo = "\xE8\xBD\xAC";  // 转
    std::string marked(text);
    if (const std::size_t at = marked.find(kTransferTo); at != std::string::npos)
        marked.replace(at, kTransferTo.size(), " ext. ");
    return marked;
}

// The search's own form as it stands; then, with `shortcut`, the forms of
// digits and separators without the parser; else the parser.
WrittenNumberReading Read(std::string_view written, bool shortcut)
{
    if (const std::string_view number = SearchForm(written); !number.empty())
        return {std::string(number), {}};
    const std::string_view text = Trimmed(written);
    if (text.empty())
        return Refused("empty");
    if (IsLongerThanAnyNumber(text))
        return Refused(std::string("longer than any telephone number (over ")
                           .append(std::to_string(kLongestWrittenNumber))
                           .append(" characters)"));
    const std::string marked = WithExtensionMarkerInEnglish(text);
    if (shortcut)
        if (const auto ascii = HalfWidth(marked))
            if (const auto national = PlainNationalNumber(WithoutTelScheme(*ascii)))
                return FromNationalNumber(*national);
    return Parsed(marked);
}

}  // namespace

WrittenNumberReading ReadWrittenNumber(std::string_view written)
{
    return Read(written, true);
}

WrittenNumberReading ReadWrittenNumberWithParser(std::string_view written)
{
    return Read(written, false);
}

}  // namespace kelvarin
