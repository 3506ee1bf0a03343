#include "written_number.h"

#include "ascii_digits.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <optional>

namespace kelvarin {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

constexpr int kChina = 86;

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
    return national.size() == 11 && national[0] == '1' && national[1] >= '3' &&
           national[1] <= '9';
}

// A mobile number is dialled as it is; any other with its trunk 0.
WrittenNumberReading FromNationalNumber(const std::string& national)
{
    std::string number = IsMobileNumber(national) ? national : "0" + national;
    if (number.size() != 11 && number.size() != 12)
        return Refused("reads as " + number + ", not 11 or 12 digits");
    return {std::move(number), {}};
}

// The search's own form: kept as written, but for a mobile number dialled
// with a leading 0.
std::optional<WrittenNumberReading> FromSearchForm(std::string_view text)
{
    if ((text.size() != 11 && text.size() != 12) || !AreAllAsciiDigits(text))
        return std::nullopt;
    if (text.size() == 12 && text[0] == '0' && IsMobileNumber(text.substr(1)))
        return WrittenNumberReading{std::string(text.substr(1)), {}};
    return WrittenNumberReading{std::string(text), {}};
}

WrittenNumberReading Parsed(std::string_view text)
{
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util.Parse(std::string(text), "CN", &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return Refused("not a telephone number");
    if (parsed.country_code() != kChina)
        return Refused("a number of another country (+" + std::to_string(parsed.country_code()) +
                       ")");
    std::string national;
    util.GetNationalSignificantNumber(parsed, &national);
    return FromNationalNumber(national);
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

WrittenNumberReading ReadWrittenNumber(std::string_view written)
{
    const std::string_view text = Trimmed(written);
    if (auto searchForm = FromSearchForm(text))
        return *searchForm;
    if (const auto national = PlainNationalNumber(text))
        return FromNationalNumber(*national);
    return text.empty() ? Refused("empty") : Parsed(text);
}

WrittenNumberReading ReadWrittenNumberWithParser(std::string_view written)
{
    const std::string_view text = Trimmed(written);
    if (auto searchForm = FromSearchForm(text))
        return *searchForm;
    return text.empty() ? Refused("empty") : Parsed(text);
}

}  // namespace kelvarin
