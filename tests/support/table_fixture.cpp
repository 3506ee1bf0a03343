/*
 * Test helpers that turn UTF-8 literals into code page 936 lines, sort them into list order and
 * hand them to LocationTable::FromOrderedLines, then read entries back as UTF-8 so cases can
 * compare plain literals with the table's contents.
 */
#include "table_fixture.h"

#include "gbk_text.h"
#include "list_order.h"

#include <cstdio>
#include <utility>

namespace kelvarin::testing {

std::string Gbk(const std::string& utf8)
{
    return GbkFromUtf8(utf8);
}

std::vector<std::string> GbkLines(const std::vector<std::string>& utf8Lines)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(Gbk(line));
    return lines;
}

LocationTable TableInListOrder(TableLines gbkLines)
{
    return LocationTable::FromOrderedLines(SortedInListOrder(std::move(gbkLines)));
}

LocationTable TableInListOrder(const std::vector<std::string>& gbkLines)
{
    // Wraps the lines in TableLines and goes through the same sorting overload.
    return TableInListOrder(TableLines(gbkLines));
}

std::vector<std::string> Utf8Entries(const LocationTable& table)
{
    std::vector<std::string> entries;
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        entries.push_back(Utf8FromGbk(table.EntryText(i)));
    return entries;
}

LocationTable FiveLineTable()
{
    // The first and last lines are identical, so the table is built from a repeated line.
    return TableInListOrder(GbkLines({
        "01058800000,北京师范大学",
        "0202220****,广州市经济技术开发区",
        "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司",
        "0830-3152069,四川省泸州市",
        "01058800000,北京师范大学",
    }));
}

std::string NumberedTableText(int lines)
{
    std::string text;
    char line[48];
    for (int i = 0; i < lines; ++i) {
        // "0" plus i * 10 padded to ten digits: i = 3 gives "00000000030,地点3\n", eleven digits
        // before the comma.
        const int length = std::snprintf(line, sizeof line, "0%010d,地点%d\n", i * 10, i);
        text.append(line, static_cast<std::size_t>(length));
    }
    return text;
}

}  // namespace kelvarin::testing
