#include "gbk_text.h"
#include "list_collation.h"
#include "number_search.h"
#include "program_table.h"
#include "table_file.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kelvarin {
namespace {

std::vector<std::string> SourceLines()
{
    std::ifstream file(KELVARIN_TABLE_SOURCE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    return ParseTableText(text, KELVARIN_TABLE_SOURCE);
}

TEST(ShippedTable, SourceIsInListOrderAndEveryLineHasAKey)
{
    const std::vector<std::string> lines = SourceLines();
    ASSERT_FALSE(lines.empty());
    const ListCollation collation;
    std::string previousKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(','), std::string::npos) << Utf8FromGbk(lines[i]);
        std::string key = collation.SortKey(lines[i]);
        if (i > 0) {
            EXPECT_LE(previousKey, key) << Utf8FromGbk(lines[i - 1]) << " / " << Utf8FromGbk(lines[i]);
        }
        previousKey = std::move(key);
    }
}

TEST(ShippedTable, CompiledInLinesAreTheSourceInCodePage936)
{
    const std::vector<std::string> lines = SourceLines();
    LoadLocationTable();
    const LocationTable* table = ProgramLocationTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(table->EntryCount()), lines.size());
    for (int32_t i = 0; i < table->EntryCount(); ++i)
        ASSERT_EQ(table->EntryText(i), lines[static_cast<std::size_t>(i)]) << i;
    ReleaseLocationTable();
    EXPECT_EQ(ProgramLocationTable(), nullptr);
}

TEST(ShippedTable, KnownNumbersResolve)
{
    LoadLocationTable();
    std::vector<std::string> lines;
    const LookupOutput output{[&](std::string_view line) { lines.push_back(Utf8FromGbk(line)); },
                              [](std::string_view) {}};
    SearchLocations(*ProgramLocationTable(), "01058800001", true, output);
    ReleaseLocationTable();
    EXPECT_EQ(lines, (std::vector<std::string>{"", "您所查的号码是：01058800001", "",
                                               "北京师范大学", "北京师范大学"}));
}

}  // namespace
}  // namespace kelvarin
