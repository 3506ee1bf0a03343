/*
 * Chooses benchmark inputs by probing the table itself. Each candidate number goes through
 * FindBestMatch, and the level it hits decides whether it is kept, with 0 standing for a miss.
 * PickFixedLine and PickMobile walk the entries in order and pad the leading digits of each into a
 * full-length number. PickMiss draws from a fixed seed until a number misses. MixedNumbers and
 * LightNumbers build whole query lists from a seeded UniformDraw, so the same seed gives the same
 * list.
 */
#include "number_picks.h"

#include "number_search.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string_view>

namespace kelvarin::bench {
namespace {

constexpr int kGrownFromKeysPercent = 80;
constexpr int kOneInvalidIn = 997;

// Gives the run of ASCII digits at the start of `text`, and an empty view when the first character
// is not a digit. For example, "075*" gives "075".
std::string_view LeadingDigits(std::string_view text)
{
    const auto end =
        std::find_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; });
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

int HitLevel(const LocationTable& table, const std::string& number)
{
    std::vector<uint32_t> scratch;
    const BestMatch match = FindBestMatch(table, number, true, scratch);
    // A miss is returned as level 0, the same convention PickedNumber uses.
    return match.Found() ? match.level : 0;
}

// The keys of `length` digits that begin with one of `starts`.
std::vector<std::string_view> KeysBeginning(const LocationTable& table, std::size_t length,
                                            std::initializer_list<std::string_view> starts)
{
    std::vector<std::string_view> keys;
    for (int32_t i = 0; i < table.EntryCount(); ++i) {
        const std::string_view digits = LeadingDigits(table.EntryText(i));
        if (digits.size() != length)
            continue;
        // The start sets passed in this file never overlap, so each key is added at most once.
        for (const std::string_view start : starts)
            if (digits.substr(0, start.size()) == start)
                keys.push_back(digits);
    }
    return keys;
}

std::string Padded(std::string_view digits, std::size_t length, char filler)
{
    // Keeps at most `length` digits and fills up to `length` with `filler`. For example, "0755"
    // padded to 12 with '0' gives "075500000000".
    std::string number(digits.substr(0, length));
    number.resize(length, filler);
    return number;
}

}  // namespace

std::optional<PickedNumber> PickFixedLine(const LocationTable& table)
{
    std::optional<PickedNumber> best;
    for (int32_t i = 0; i < table.EntryCount(); ++i) {
        const std::string_view digits = LeadingDigits(table.EntryText(i));
        // digits[1] is read only once the size check ensures six digits. Keys whose second digit
        // is 0 are skipped.
        if (digits.size() < 6 || digits[0] != '0' || digits[1] == '0')
            continue;
        const std::string number = Padded(digits, 12, '0');
        const int level = HitLevel(table, number);
        // Only a strictly higher level replaces the current pick, so on a tie the earlier entry
        // wins.
        if (!best || level > best->level)
            best = PickedNumber{number, level};
        // 12 is the highest level a 12-digit number can hit, so nothing later can beat it.
        if (level == 12)
            break;
    }
    return best;
}

std::optional<PickedNumber> PickMobile(const LocationTable& table)
{
    for (int32_t i = 0; i < table.EntryCount(); ++i) {
        const std::string_view digits = LeadingDigits(table.EntryText(i));
        if (digits.size() < 7 || digits[0] != '1')
            continue;
        // Several fillers are tried because a longer key sharing the first seven digits can catch
        // one padding at a higher level. The first filler whose number hits at exactly 7 is
        // returned.
        for (const char filler : {'0', '5', '9'}) {
            std::string number = Padded(digits.substr(0, 7), 11, filler);
            if (HitLevel(table, number) == 7)
                return PickedNumber{number, 7};
        }
    }
    return std::nullopt;
}

PickedNumber PickMiss(const LocationTable& table)
{
    // A fixed seed of 7 gives the same miss on every run. The fixed first candidate is tried
    // before any draw, and each draw is 11 digits. The loop ends only when a number matches no
    // level.
    std::mt19937 random(7);
    std::string number = "19999999999";
    while (HitLevel(table, number) != 0) {
        number = std::to_string(
            std::uniform_int_distribution<uint64_t>(10000000000, 99999999999)(random));
    }
    return PickedNumber{number, 0};
}

namespace {

// Whole numbers below a bound, drawn the same way for a seed on every
// machine, so that generated inputs repeat.
class UniformDraw final {
public:
    explicit UniformDraw(uint32_t seed) : random_(seed) {}

    uint64_t operator()(uint64_t bound)
    {
        // Draws from 0 to bound - 1 inclusive, so below(100) gives 0 to 99. Every caller passes a
        // positive bound: MixedNumbers checks EntryCount first, and LightNumbers stops on an empty
        // key list.
        return std::uniform_int_distribution<uint64_t>(0, bound - 1)(random_);
    }

private:
    std::mt19937_64 random_;
};

}  // namespace

std::vector<std::string> MixedNumbers(const LocationTable& table, int count, uint32_t seed)
{
    UniformDraw below(seed);
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string number;
        // About 80 numbers in 100 start from a random entry's leading digits. The rest start, as
        // does every number from an empty table, with a single 0 or 1.
        if (table.EntryCount() > 0 && static_cast<int>(below(100)) < kGrownFromKeysPercent)
            number = LeadingDigits(table.EntryText(
                static_cast<int32_t>(below(static_cast<uint64_t>(table.EntryCount())))));
        else
            number.assign(1, below(2) == 0 ? '0' : '1');
        const std::size_t length = below(2) == 0 ? 11 : 12;
        // A prefix longer than the chosen length is cut; for example, a 12-digit key becomes 11
        // digits when 11 is drawn.
        number.resize(std::min(number.size(), length));
        while (number.size() < length)
            number.push_back(static_cast<char>('0' + below(10)));
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<std::string> LightNumbers(const LocationTable& table, int count, uint32_t seed)
{
    const std::vector<std::string_view> fixed = KeysBeginning(table, 6, {"0"});
    const std::vector<std::string_view> mobile = KeysBeginning(table, 7, {"13", "15", "18"});
    UniformDraw below(seed);
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Fixed lines are chosen with even odds, but never when the table has no 6-digit 0 keys;
        // then every number is mobile.
        const bool fixedLine = below(2) == 0 && !fixed.empty();
        const std::vector<std::string_view>& keys = fixedLine ? fixed : mobile;
        // With neither kind of key present, the list ends early and holds fewer than `count`
        // numbers.
        if (keys.empty())
            break;
        std::string number(keys[below(keys.size())]);
        // number[1] always exists, because fixed keys have 6 digits and mobile keys 7. Only a
        // fixed line whose second digit is not 1 or 2 grows to 12 digits.
        const bool shortAreaCode = number[1] == '1' || number[1] == '2';
        const std::size_t length = fixedLine && !shortAreaCode ? 12 : 11;
        while (number.size() < length)
            number.push_back(static_cast<char>('0' + below(10)));
        // Cuts the number at i = 996, 1993 and every further 997th index to 10 digits.
        if (i % kOneInvalidIn == kOneInvalidIn - 1)
            number.resize(10);
        numbers.push_back(number);
    }
    return numbers;
}

}  // namespace kelvarin::bench
