/*
 * Tests LocationTable: sorting keeps identical lines next to each other, a default table is empty,
 * entries from FromImage are views into the caller's bytes, and user-defined-area characters take
 * two GBK bytes.
 */
#include "location_table.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace kelvarin {
namespace {

using testing::Gbk;
using testing::GbkLines;

TEST(LocationTable, KeepsIdenticalLinesSideBySide)
{
    const LocationTable table = testing::TableInListOrder(GbkLines(
        {"07722684855,柳州市广西工学院", "01058800000,北京师范大学", "07722684855,柳州市广西工学院",
         "01058800000,北京师范大学", "07722684855,柳州市广西工学院"}));
    ASSERT_EQ(table.EntryCount(), 5);
    EXPECT_EQ(
        testing::Utf8Entries(table),
        (std::vector<std::string>{"01058800000,北京师范大学", "01058800000,北京师范大学",
                                  "07722684855,柳州市广西工学院", "07722684855,柳州市广西工学院",
                                  "07722684855,柳州市广西工学院"}));
}

TEST(LocationTable, AnEmptyTableHasNoEntries)
{
    EXPECT_EQ(LocationTable().EntryCount(), 0);
}

TEST(LocationTable, EntryTextIsAViewIntoTheImageWithoutACopy)
{
    const std::string bytes = Gbk("0101,甲\n0102,乙\n");
    // Each entry starts at an offset, and the last offset is the end. Each line is 8 GBK bytes
    // ("0101," is 5, the character 2, the newline 1), and the entry text leaves the newline out.
    const uint32_t offsets[] = {0, 8, 16};
    const LocationTable table = LocationTable::FromImage({bytes, offsets, 2});
    EXPECT_EQ(table.EntryText(1), Gbk("0102,乙"));
    // Comparing data() pointers rather than contents shows that no copy was made, so `bytes` must
    // outlive the table.
    EXPECT_EQ(table.EntryText(0).data(), bytes.data());
    EXPECT_EQ(table.EntryText(1).data(), bytes.data() + 8);
}

TEST(LocationTable, UserDefinedAreaCharactersCountTwoBytes)
{
    const LocationTable table =
        testing::TableInListOrder(GbkLines({"0101,\xEE\x80\x80\xEE\x82\x88"}));
    // U+E000 and U+E088 become AA A1 and AB CB.
    EXPECT_EQ(table.EntryText(0), std::string("0101,\xAA\xA1\xAB\xCB"));
}

}  // namespace
}  // namespace kelvarin
