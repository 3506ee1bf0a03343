/*
 * Checks that ListCollation, and the table sort built on it, order GBK lines as listed. Each group
 * is shuffled with a fixed seed, sorted through TableInListOrder, and must come back exactly as
 * written. All groups together must sort the same from either input order. Where the collator
 * finds lines equal, the table's order must match a plain sort on SortKey, and SortKey must never
 * put two lines before each other.
 */
#include "list_collation.h"
#include "location_table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kelvarin {
namespace {

using testing::GbkLines;
using testing::Utf8Entries;

// Each group is in list order; sorting any shuffle of it must restore it.
const std::vector<std::vector<std::string>> kOrderedGroups = {
    {"03756880805,河南省汝州市", "0375-6880805,河南省汝州市",
     "03756995517,河南省平顶山市汝州市蟒川村"},
    {"07549194543,广东汕头市潮阳市峡山", "0755+27710085,深圳市松岗镇锦江路三号",
     "075525087642,广东省深圳市市话通"},
    {"057487136814,宁波市吴家塘路88号,慈溪康尔保健品公司",
     "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司",
     "057487136814,宁波市吴家塘路88号,宁波渔业钢丝绳厂",
     "057487136814,宁波市吴家塘路88号,宁波紫云堂水产食品有限公司",
     "057487136814,宁波市吴家塘路88号,浙江巨鹰集团"},
    {"03175482633,沧州市中捷农场总厂部,国营中捷友谊农场",
     "03175482633,沧州市中捷农场总场部,河北省国营中捷友谊农场"},
    {"01051524153,北京海淀区西庄路69", "01051524153,北京海淀区西庄路69",
     "01051524153,北京海淀区西庄路69", "010515241535,北京海淀区西庄路69"},
    {"000190852201,北京市朝阳区", "01058800000,北京师范大学", "07713276429 ,广西",
     "07713276429,广西", "0917691,陕西", "091769xx,陕西岐山县城", "89460000,北京市顺义区南彩镇"},
    {"0202220****,广州", "02022201234,广州", "0202220x,广州", "0202220X,广州", "0202220中,广州"},
};

TEST(ListCollation, SortingRestoresEveryListedOrder)
{
    // The fixed seed makes the shuffles repeat on every run, so a failure can be reproduced.
    std::mt19937 random(20261211);
    for (const std::vector<std::string>& group : kOrderedGroups) {
        // Five shuffles per group, since a single shuffle may happen to leave ties already in
        // order.
        for (int round = 0; round < 5; ++round) {
            std::vector<std::string> shuffled = group;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            // Lines are encoded to GBK before the sort and decoded afterwards, so the comparison
            // is in UTF-8 against the group as listed.
            EXPECT_EQ(Utf8Entries(testing::TableInListOrder(GbkLines(shuffled))), group);
        }
    }
}

TEST(ListCollation, AllGroupsTogetherSortTheSameWayOnEveryRun)
{
    std::vector<std::string> all;
    for (const auto& group : kOrderedGroups)
        all.insert(all.end(), group.begin(), group.end());
    // Reversing the input starts every tie in the opposite order; equal results show that the sort
    // does not depend on where lines began.
    std::vector<std::string> reversed(all.rbegin(), all.rend());
    EXPECT_EQ(Utf8Entries(testing::TableInListOrder(GbkLines(all))),
              Utf8Entries(testing::TableInListOrder(GbkLines(reversed))));
}

// The table's sort works the ties out apart from the collator's keys; it
// must agree with the sort key that the build checks the shipped order by.
TEST(ListCollation, SortingAgreesWithTheSortKeyWhereTheCollatorFindsLinesEqual)
{
    const ListCollation collation;
    std::vector<std::string> lines = testing::GbkLines(
        {"0１,a", "01,a", "0-1,a", "01,a", "-01,a", "0-1-,a", "01-,a", "０1,a", "0--1,a", "0１,a"});
    std::mt19937 random(20261212);
    std::shuffle(lines.begin(), lines.end(), random);
    std::vector<std::string> bySortKey = lines;
    // The list holds "01,a" and "0１,a" twice each, and identical lines have identical bytes, so
    // std::sort not being stable cannot change the expected result.
    std::sort(bySortKey.begin(), bySortKey.end(), [&](const std::string& a, const std::string& b) {
        return collation.SortKey(a) < collation.SortKey(b);
    });
    const LocationTable table = testing::TableInListOrder(lines);
    ASSERT_EQ(table.EntryCount(), static_cast<int32_t>(lines.size()));
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        EXPECT_EQ(table.EntryText(i), bySortKey[static_cast<std::size_t>(i)]) << i;
}

TEST(ListCollation, OrderIsTotalOverLinesTheCollatorFindsEqual)
{
    const ListCollation collation;
    // Full-width and plain digits, and a hyphen, differ only where the
    // collator is lenient; byte order decides, and never both ways.
    const std::vector<std::string> lines = GbkLines({"0１,a", "01,a", "0-1,a", "01,a"});
    const auto before = [&](const std::string& a, const std::string& b) {
        return collation.SortKey(a) < collation.SortKey(b);
    };
    for (const std::string& a : lines)
        for (const std::string& b : lines)
            EXPECT_FALSE(before(a, b) && before(b, a));
    // lines[1] and lines[3] are both "01,a", so neither comes before the other.
    EXPECT_FALSE(before(lines[1], lines[3]));
    // The plain "01,a" comes before the hyphenated "0-1,a".
    EXPECT_TRUE(before(lines[1], lines[2]));
}

}  // namespace
}  // namespace kelvarin
