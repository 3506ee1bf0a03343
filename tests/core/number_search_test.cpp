/*
 * Tests SearchLocations on small tables through LookupOutput callbacks, which Search records as
 * UTF-8 lines and captions. Each search writes a three-line heading, then either the locations
 * found or a not-found line, and one caption for each precision level tried, from high down to
 * low. The result reports whether anything was found and the level where the search stopped. Mask
 * characters in keys, the 100-byte cut made by ShownLocation, IsDigitString, and refusal of
 * malformed numbers are also covered.
 */
#include "number_search.h"
#include "gbk_text.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace kelvarin {
namespace {

using testing::Gbk;

struct Recorded {
    std::vector<std::string> lines;     // UTF-8
    std::vector<std::string> captions;  // UTF-8
    LookupResult result;
};

// autoAdjust defaults to true, which lets the search step down through levels; false keeps it to
// one level, as one of the cases shows.
Recorded Search(const LocationTable& table, const std::string& number, bool autoAdjust = true)
{
    Recorded recorded;
    const LookupOutput output{
        [&](std::string_view line) { recorded.lines.push_back(Utf8FromGbk(line)); },
        [&](std::string_view caption) { recorded.captions.push_back(Utf8FromGbk(caption)); }};
    recorded.result = SearchLocations(table, number, autoAdjust, output);
    return recorded;
}

std::vector<std::string> Heading(const std::string& number)
{
    // The lines SearchLocations writes before any result: a blank line, the number, and a blank
    // line.
    return {"", "您所查的号码是：" + number, ""};
}

struct LookupCase {
    std::string number;
    bool autoAdjust;
    std::vector<std::string> locations;  // empty: the not-found line
    std::string lastCaption;
    // The number of captions expected, one for each level tried.
    std::size_t levelsTried;
};

TEST(NumberSearch, FiveLineTableCases)
{
    const LookupCase cases[] = {
        {"01058800001", true, {"北京师范大学", "北京师范大学"}, "当前搜索精度：高", 2},
        {"02022201234", true, {"广州市经济技术开发区"}, "当前搜索精度：中低", 5},
        {"05748713681",
         true,
         {"宁波市吴家塘路88号,宁波甬兴食品实业有限公司"},
         "当前搜索精度：高",
         1},
        {"08303152069", true, {}, "当前搜索精度：低", 6},
        {"010543216789", true, {}, "当前搜索精度：低", 7},
        {"01058899999", false, {"北京师范大学", "北京师范大学"}, "当前搜索精度：低", 1},
        {"10583152069", true, {}, "当前搜索精度：低", 6},
    };
    const LocationTable table = testing::FiveLineTable();
    for (const LookupCase& c : cases) {
        const Recorded recorded = Search(table, c.number, c.autoAdjust);
        std::vector<std::string> expected = Heading(c.number);
        // An empty locations list stands for a miss: the not-found line follows the heading in
        // place of any location.
        if (c.locations.empty())
            expected.push_back("没有找到" + c.number + "的记录。");
        expected.insert(expected.end(), c.locations.begin(), c.locations.end());
        EXPECT_EQ(recorded.lines, expected) << c.number;
        EXPECT_EQ(recorded.captions.size(), c.levelsTried) << c.number;
        // back() needs at least one caption; every case expects one or more.
        EXPECT_EQ(recorded.captions.back(), c.lastCaption) << c.number;
        EXPECT_EQ(recorded.result.found, !c.locations.empty()) << c.number;
    }
}

TEST(NumberSearch, CaptionsFollowEveryLevelTriedFromTheTopDown)
{
    // On an empty table every level misses. The twelve-digit number is tried at seven levels,
    // which fits prefixes of 12 down to 6 digits, and finalLevel 6 is the last of them.
    const Recorded recorded = Search(LocationTable(), "010543216789");
    EXPECT_EQ(recorded.lines.back(), "没有找到010543216789的记录。");
    EXPECT_EQ(recorded.captions,
              (std::vector<std::string>{"当前搜索精度：高", "当前搜索精度：高", "当前搜索精度：高",
                                        "当前搜索精度：中高", "当前搜索精度：中",
                                        "当前搜索精度：中低", "当前搜索精度：低"}));
    EXPECT_EQ(recorded.result.finalLevel, 6);
}

TEST(NumberSearch, MasksMatchOnlyUpToTheirFirstMaskCharacterHyphensAndPlusSignsNever)
{
    const LocationTable table = testing::TableInListOrder(
        testing::GbkLines({"091769xx,陕西岐山县城", "0202220****,广州", "07713276429 ,带空格",
                           "0830-3152069,泸州", "0755+27710085,深圳"}));
    // The hyphen in "0830-3152069" is not a mask character, so the digits after it never meet the
    // plain number.
    EXPECT_FALSE(Search(table, "08303152069").result.found);
    EXPECT_FALSE(Search(table, "075527710085").result.found);
    // "091769xx" compares only up to its first x, six characters, so the search stops at level 6.
    EXPECT_EQ(Search(table, "09176912345").result.finalLevel, 6);
    // In "0202220****" the mask begins at the eighth character, so the match comes at level 7.
    EXPECT_EQ(Search(table, "02022201234").result.finalLevel, 7);
    const Recorded spaced = Search(table, "077132764290");
    // The space in "07713276429 " ends the comparison as a mask character does, so the 11-digit
    // prefix of this 12-digit number matches at level 11.
    EXPECT_EQ(spaced.result.finalLevel, 11);
    EXPECT_EQ(spaced.lines.back(), "带空格");
}

TEST(NumberSearch, LocationIsCutAtOneHundredBytesWithoutHalfACharacter)
{
    const std::string hundredAscii(100, 'a');
    // Fifty of this character are 150 bytes in UTF-8 and exactly 100 in GBK.
    const std::string fiftyChinese = [] {
        std::string s;
        for (int i = 0; i < 50; ++i)
            s += "京";
        return s;
    }();
    const struct {
        std::string location;
        std::string shown;
    } cases[] = {
        {hundredAscii, hundredAscii},
        {hundredAscii + "b", hundredAscii},
        {fiftyChinese, fiftyChinese},
        {"a" + fiftyChinese, "a" + fiftyChinese.substr(0, 49 * 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string entry = Gbk("01012345678," + c.location);
        EXPECT_EQ(Utf8FromGbk(ShownLocation(entry)), c.shown) << c.location;
        EXPECT_LE(ShownLocation(entry).size(), kMaxLocationBytes);
    }
    // With no comma in the entry, ShownLocation returns the entry unchanged.
    EXPECT_EQ(ShownLocation(Gbk("01012345678")), Gbk("01012345678"));
}

TEST(NumberSearch, IsDigitStringChecksLengthAndDigits)
{
    const struct {
        std::string text;
        std::size_t length;
        bool expected;
    } cases[] = {
        {"01058800001", 11, true},         {"010588000012", 12, true},
        {"0105880000", 11, false},         {"", 11, false},
        {"0105880 001", 11, false},        {"01058800001a", 12, false},
        {"０１０５８８０００", 11, false}, {"01058800001", 12, false},
        {"在此输入号码", 11, false},
    };
    // Only exactly `length` ASCII digits pass; full-width digits, spaces, letters and a wrong
    // length all fail.
    for (const auto& c : cases)
        EXPECT_EQ(IsDigitString(c.text, c.length), c.expected) << c.text;
}

TEST(NumberSearch, RefusesAnInvalidNumber)
{
    const LookupOutput output{[](std::string_view) {}, [](std::string_view) {}};
    // Too short, empty, ending in a letter, and 13 digits: each is refused with
    // std::invalid_argument.
    for (const char* number : {"0105880000", "", "01058800001a", "0105880000123"})
        EXPECT_THROW(SearchLocations(LocationTable(), number, true, output), std::invalid_argument)
            << number;
}

}  // namespace
}  // namespace kelvarin
