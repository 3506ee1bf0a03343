/*
 * Parses the text with libphonenumber, taking China as the region for numbers written without a
 * country code, and gives back the national significant number, or an empty number and a reason
 * when parsing fails or the country is not China.
 */
#include "national_number_parser.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

namespace kelvarin {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

constexpr int kChina = 86;

}  // namespace

ParsedNationalNumber ParseNationalNumber(std::string_view text)
{
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    if (util.Parse(std::string(text), "CN", &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return {{}, "not a telephone number"};
    if (parsed.country_code() != kChina)
        return {{}, "a number of another country (+" + std::to_string(parsed.country_code()) + ")"};
    ParsedNationalNumber result;
    util.GetNationalSignificantNumber(parsed, &result.national);
    return result;
}

}  // namespace kelvarin
