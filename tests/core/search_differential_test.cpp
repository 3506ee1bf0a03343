// The indexed search against the linear scan it replaces, over random tables
// built to put the index's edge cases side by side.
#include "gbk_text.h"
#include "number_search.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kelvarin {
namespace {

// Holds everything one search hands to LookupOutput, in call order, plus its result, so the
// indexed and linear searches can be compared call by call.
struct Recorded {
    std::vector<std::string> lines;  // code page 936, as handed over
    std::vector<std::string> captions;
    LookupResult result;
};

// Runs any callable with the SearchLocations signature. The callbacks capture `recorded` by
// reference and are used only during that call.
template <typename Search>
Recorded Record(Search search, const LocationTable& table, const std::string& number,
                bool autoAdjust)
{
    Recorded recorded;
    const LookupOutput output{
        [&](std::string_view line) { recorded.lines.emplace_back(line); },
        [&](std::string_view caption) { recorded.captions.emplace_back(caption); }};
    recorded.result = search(table, number, autoAdjust, output);
    return recorded;
}

// Builds table lines and lookup numbers from one seeded mt19937, so a seed named in a failure
// reproduces the same table, numbers and shuffle.
class RandomTable {
public:
    explicit RandomTable(unsigned seed) : random_(seed) {}

    // Lines in UTF-8; a few short stems shared by many keys make keys that
    // are prefixes of each other and numbers that match at every level.
    std::vector<std::string> Lines(int count)
    {
        std::vector<std::string> lines;
        while (static_cast<int>(lines.size()) < count) {
            // After the first line, one line in eight is a copy of an earlier one, so duplicate
            // entries reach both searches.
            if (!lines.empty() && Chance(8))
                lines.push_back(lines[Below(lines.size())]);  // an exact duplicate
            else
                lines.push_back(Line());
        }
        return lines;
    }

    // Numbers grown from the keys of `lines`, and some wholly random ones.
    std::vector<std::string> Numbers(const std::vector<std::string>& lines, int count)
    {
        std::vector<std::string> numbers;
        for (int i = 0; i < count; ++i) {
            // Half the numbers are 11 digits long and half are 12.
            const std::size_t length = Chance(2) ? 11 : 12;
            // One number in five starts empty and is wholly random. The rest take the leading
            // digits of a random line, cut to the length and padded with random digits. A line
            // that starts with "中" or a sign gives no digits, so that number is random too.
            std::string number =
                Chance(5) ? std::string() : LeadingDigits(lines[Below(lines.size())]);
            number.resize(std::min(number.size(), length));
            while (number.size() < length)
                number.push_back(Digit());
            numbers.push_back(number);
        }
        return numbers;
    }

    // Shared with std::shuffle, so the shuffle depends on the seed as well.
    std::mt19937& Engine() { return random_; }

private:
    std::string Line()
    {
        std::string key = Key();
        // One line in twelve has no comma.
        if (Chance(12))
            return key;  // no comma: the whole line is shown
        return key + "," + Location();
    }

    std::string Key()
    {
        // The stems include "0" and the empty stem, so some keys start with few fixed digits.
        static const std::vector<std::string> stems = {"0105880", "010588", "0202220", "07554",
                                                       "0917691", "13800",  "0",       ""};
        std::string key = stems[Below(stems.size())];
        // The target length runs from 4 to 15. A stem longer than the target stays whole, so
        // "0105880" with a target of 5 keeps all 7 digits.
        const std::size_t length = 4 + Below(12);
        while (key.size() < length)
            key.push_back(Digit());
        AddOddCharacters(key);
        return key;
    }

    void AddOddCharacters(std::string& key)
    {
        // One key in ten gets one to four copies of a single '*', 'x' or 'X' at the end.
        if (Chance(10))
            key.append(1 + Below(4), "*xX"[Below(3)]);
        // One key in fifteen gets '-' or '+' at position 3, 4 or 5, or at the end if the key is
        // shorter.
        if (Chance(15))
            key.insert(std::min<std::size_t>(key.size(), 3 + Below(3)), 1, Chance(2) ? '-' : '+');
        if (Chance(15))
            key.push_back(' ');
        // One key in forty gets "中" at any position, including before the first digit.
        if (Chance(40))
            key.insert(Below(key.size() + 1), "中");
    }

    std::string Location()
    {
        // The "," word puts extra commas after the first one, and the "a" and "88号" words mix
        // other characters into the location.
        static const std::vector<std::string> words = {
            "北京市", "广州", "陕西岐山县城", "深圳市", "宁波渔业钢丝绳厂", "a", "88号", ","};
        std::string location;
        // A location has zero to four words, so it may be empty, leaving the line ending in the
        // comma.
        const std::size_t count = Below(5);
        for (std::size_t i = 0; i < count; ++i)
            location += words[Below(words.size())];
        return location;
    }

    static std::string LeadingDigits(const std::string& line)
    {
        // Stops at the first byte outside '0' to '9', so only the key's leading digits are kept.
        const auto end =
            std::find_if(line.begin(), line.end(), [](char c) { return c < '0' || c > '9'; });
        return std::string(line.begin(), end);
    }

    // Digits from a narrow range collide often, which is what the index must get right.
    char Digit() { return static_cast<char>('0' + Below(Chance(3) ? 10 : 2)); }
    // True with a probability of one in `oneIn`.
    bool Chance(unsigned oneIn) { return Below(oneIn) == 0; }
    std::size_t Below(std::size_t bound)
    {
        // Uniform over 0 to bound - 1.
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    std::mt19937 random_;
};

// Lines are made in UTF-8 and turned into code page 936 before a table is built from them.
std::vector<std::string> Gbk(const std::vector<std::string>& utf8Lines)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(GbkFromUtf8(line));
    return lines;
}

// Compares every line and caption in order, then the final level and whether anything was found.
void ExpectSameSearch(const Recorded& indexed, const Recorded& linear, const std::string& where)
{
    EXPECT_EQ(indexed.lines, linear.lines) << where;
    EXPECT_EQ(indexed.captions, linear.captions) << where;
    EXPECT_EQ(indexed.result.finalLevel, linear.result.finalLevel) << where;
    EXPECT_EQ(indexed.result.found, linear.result.found) << where;
}

struct TableOrder {
    const char* name;
    bool listOrder;  // else a shuffle, kept as given
};

TEST(SearchDifferential, IndexedSearchListsWhatTheLinearScanLists)
{
    // Each seed runs once in list order and once shuffled, with the shuffle kept as given by
    // FromOrderedLines.
    const TableOrder orders[] = {{"list order", true}, {"shuffled", false}};
    std::set<int> levelsFound;
    int notFound = 0;
    // Seeds 3, 6, 9 and 12 make three-line tables; the others make 40 times the seed in lines,
    // from 40 to 440.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        for (const TableOrder& order : orders) {
            RandomTable random(seed);
            std::vector<std::string> lines =
                random.Lines(seed % 3 == 0 ? 3 : 40 * static_cast<int>(seed));
            // Numbers are drawn before the shuffle, from the lines in generation order, and each
            // is searched with autoAdjust both on and off.
            const std::vector<std::string> numbers = random.Numbers(lines, 150);
            std::shuffle(lines.begin(), lines.end(), random.Engine());
            const LocationTable table = order.listOrder
                                            ? testing::TableInListOrder(Gbk(lines))
                                            : LocationTable::FromOrderedLines(Gbk(lines));
            for (const std::string& number : numbers) {
                for (const bool autoAdjust : {true, false}) {
                    const Recorded linear =
                        Record(SearchLocationsLinear, table, number, autoAdjust);
                    const std::string where =
                        "seed " + std::to_string(seed) + ", " + order.name + ", number " + number;
                    ExpectSameSearch(Record(SearchLocations, table, number, autoAdjust), linear,
                                     where);
                    // Stops at the first mismatch so that one fault does not repeat for every
                    // later number.
                    if (HasFailure())
                        return;
                    if (linear.result.found)
                        levelsFound.insert(linear.result.finalLevel);
                    else
                        ++notFound;
                }
            }
            // The same keys behind a directory of every size and none: the
            // shipped table's has 6 digits, one this small would have 1 to 3.
            for (int digits = 0; digits <= kLongestDirectoryDigits; ++digits) {
                // Tries directory widths 0 to kLongestDirectoryDigits over the same keys. The
                // copied image points at this index, which lives through the inner loop that uses
                // withDirectory.
                const PrefixIndex index = PrefixIndex::Build(table.Image(), digits);
                TableImage image = table.Image();
                image.index = &index.Image();
                const LocationTable withDirectory = LocationTable::FromImage(image);
                for (const std::string& number : numbers) {
                    ExpectSameSearch(Record(SearchLocations, withDirectory, number, true),
                                     Record(SearchLocationsLinear, table, number, true),
                                     "seed " + std::to_string(seed) + ", directory of " +
                                         std::to_string(digits) + " digits, number " + number);
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    // The comparison only means something if the tables gave answers at every level.
    EXPECT_EQ(levelsFound, (std::set<int>{6, 7, 8, 9, 10, 11, 12}));
    // At least one number must also miss, so the not-found path is compared too.
    EXPECT_GT(notFound, 0);
}

}  // namespace
}  // namespace kelvarin
