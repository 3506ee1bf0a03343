#include "table_merge.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace kelvarin {
namespace {

using testing::GbkLines;
using testing::Utf8Entries;

// Merging must give what sorting all lines together gives, where keys of
// digits differ (one the beginning of another, or at a digit) and where
// they are equal, and for keys the byte comparison cannot order.
TEST(TableMerge, GivesTheOrderOfSortingEverythingAndKeepsEveryLine)
{
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> tables;
    } cases[] = {
        {"keys that begin other keys",
         {{"010,北京", "0101,甲", "01010,乙", "1300001,北京 中国联通"},
          {"01,x", "0100,丙", "010100,丁", "130000,联通", "13000010,y"}}},
        {"equal keys, hyphens, the same line twice",
         {{"1895750,浙江省绍兴市 中国电信", "0101,甲", "0101,乙-丙"},
          {"1895750,浙江绍兴 中国电信", "0101,乙丙", "0101,甲", "0101,阿"}}},
        {"keys that are not digits alone",
         {{"0830-3152069,四川省泸州市", "0202220****,广州", "0101,甲"},
          {"08303152069,泸州", "0202220,广州", "abc,d", ",空"},
          {"0101 ,空格", "0101,z"}}},
        {"an empty table", {{"0101,甲"}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LocationTable> tables;
        std::vector<std::string> all;
        for (const std::vector<std::string>& lines : c.tables) {
            tables.push_back(testing::TableInListOrder(GbkLines(lines)));
            all.insert(all.end(), lines.begin(), lines.end());
        }
        EXPECT_EQ(Utf8Entries(MergedTables(tables)),
                  Utf8Entries(testing::TableInListOrder(GbkLines(all))));
    }
}

}  // namespace
}  // namespace kelvarin
