// Fields stay with their lines when a table is sorted or merged, and a table
// without them answers with empty fields.
#include "entry_fields.h"
#include "gbk_text.h"
#include "list_order.h"
#include "location_table.h"
#include "table_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelvarin {
namespace {

const EntryFields kShenzhen{"fixed", "广东省", "深圳市", "", "0755", ""};
const EntryFields kBeijingMobile{"mobile", "北京市", "北京市", "中国移动", "010", "100000"};
const EntryFields kTelecom{"carrier", "", "", "中国电信", "", ""};

// Lines given out of list order, each with its fields.
TableLines LinesWithFields()
{
    TableLines lines;
    lines.Append(GbkFromUtf8("1380013,北京市 中国移动"), kBeijingMobile);
    lines.Append(GbkFromUtf8("075512,广东省深圳市"), kShenzhen);
    lines.Append(GbkFromUtf8("199123,中国电信"), kTelecom);
    lines.Append(GbkFromUtf8("075513,广东省深圳市"), kShenzhen);
    return lines;
}

// Each entry's text in UTF-8 with its fields' province, city and carrier.
std::map<std::string, EntryFields> FieldsByText(const LocationTable& table)
{
    std::map<std::string, EntryFields> byText;
    for (int32_t entry = 0; entry < table.EntryCount(); ++entry)
        byText.emplace(Utf8FromGbk(table.EntryText(entry)), table.Fields(entry));
    return byText;
}

TEST(EntryFields, FollowTheirLinesIntoListOrder)
{
    const LocationTable table =
        LocationTable::FromOrderedLines(SortedInListOrder(LinesWithFields()));
    ASSERT_TRUE(table.HasFields());
    EXPECT_EQ(Utf8FromGbk(table.EntryText(0)), "075512,广东省深圳市");
    const std::map<std::string, EntryFields> expected = {
        {"075512,广东省深圳市", kShenzhen},
        {"075513,广东省深圳市", kShenzhen},
        {"1380013,北京市 中国移动", kBeijingMobile},
        {"199123,中国电信", kTelecom},
    };
    EXPECT_EQ(FieldsByText(table), expected);
    // Entries with the same fields share one set, besides the empty set 0.
    EXPECT_EQ(table.FieldSetOf(0), table.FieldSetOf(1));
    EXPECT_EQ(table.FieldSetCount(), 4u);
    EXPECT_EQ(table.FieldSet(0), EntryFields());
}

TEST(EntryFields, ATableOfTextLinesHasNone)
{
    const LocationTable table =
        LocationTable::FromOrderedLines(std::vector<std::string>{GbkFromUtf8("075512,深圳")});
    EXPECT_FALSE(table.HasFields());
    EXPECT_EQ(table.FieldSetOf(0), 0u);
    EXPECT_EQ(table.Fields(0), EntryFields());
    EXPECT_FALSE(LocationTable().HasFields());
}

// A line appended without fields after or before lines with them gets
// empty ones, whichever table of a merge it comes from.
TEST(EntryFields, MergingKeepsEachLinesFieldsAndGivesTextLinesNone)
{
    const LocationTable withFields =
        LocationTable::FromOrderedLines(SortedInListOrder(LinesWithFields()));
    const LocationTable textOnly = LocationTable::FromOrderedLines(
        std::vector<std::string>{GbkFromUtf8("010588,北京师范大学"), GbkFromUtf8("1380014,手写")});
    for (const bool textFirst : {false, true}) {
        SCOPED_TRACE(textFirst ? "text table first" : "fields table first");
        const LocationTable merged =
            textFirst ? MergedTables({textOnly, withFields}) : MergedTables({withFields, textOnly});
        ASSERT_TRUE(merged.HasFields());
        const std::map<std::string, EntryFields> byText = FieldsByText(merged);
        EXPECT_EQ(byText.at("010588,北京师范大学"), EntryFields());
        EXPECT_EQ(byText.at("1380014,手写"), EntryFields());
        EXPECT_EQ(byText.at("1380013,北京市 中国移动"), kBeijingMobile);
        EXPECT_EQ(byText.at("199123,中国电信"), kTelecom);
        EXPECT_EQ(byText.size(), 6u);
    }
}

}  // namespace
}  // namespace kelvarin
