/*
 * Parses numbers as dialled in China with libphonenumber and asks its offline geocoder for a
 * description in Chinese, either once per call or once per benchmark iteration over a list. Both
 * paths share one function-local static geocoder.
 */
#include "geocoder.h"

#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>

namespace kelvarin::bench {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberOfflineGeocoder;
using i18n::phonenumbers::PhoneNumberUtil;

// Built once: its data loads on construction, which no lookup should pay.
const PhoneNumberOfflineGeocoder& Geocoder()
{
    static const PhoneNumberOfflineGeocoder geocoder;
    return geocoder;
}

std::string Describe(const std::string& number, const icu::Locale& chinese)
{
    PhoneNumber parsed;
    // A number that fails to parse gives an empty string instead of a description.
    if (PhoneNumberUtil::GetInstance()->Parse(number, "CN", &parsed) !=
        PhoneNumberUtil::NO_PARSING_ERROR)
        return std::string();
    return Geocoder().GetDescriptionForNumber(parsed, chinese);
}

}  // namespace

std::string GeocoderDescription(const std::string& number)
{
    return Describe(number, icu::Locale("zh"));
}

void DescribeInTurn(benchmark::State& state, const std::vector<std::string>& numbers)
{
    const icu::Locale chinese("zh");
    // Called only so that the shared geocoder is built here, before the timed loop starts.
    Geocoder();
    std::size_t next = 0;
    for (auto _ : state) {
        std::string description = Describe(numbers[next], chinese);
        benchmark::DoNotOptimize(description);
        // Wraps to 0 after the last number, so `numbers` must hold at least one entry.
        next = next + 1 == numbers.size() ? 0 : next + 1;
    }
}

}  // namespace kelvarin::bench
