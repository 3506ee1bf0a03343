/*
 * Table-driven tests for the text readers. They cover how ReadTextTable chooses the encoding,
 * number column, header row and column names, and the cells it yields; the reasons it gives when
 * it refuses input; and ReadPastedText, which takes every field on every line. Each case becomes
 * one parameterised test carrying the case's name.
 */
#include "bulk_text_reader.h"
#include "bulk_input_error.h"
#include "cells_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarin::bulk {
namespace {

using testing::CellSeen;
using testing::CellsOf;

// chosenColumn counts from zero and cells carry source rows counted from 1. Without a header,
// column names take the form 第N列.
struct TableCase {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> column;
    std::string encoding;
    std::size_t chosenColumn;
    bool headerRow;
    std::vector<std::string> columnNames;
    std::vector<CellSeen> cells;
};

// "姓名,手机" and "张三" in GB18030, and full-width digits "１３８" there.
const std::string kGbHeader = "\xD0\xD5\xC3\xFB,\xCA\xD6\xBB\xFA";
const std::string kGbName = "\xD5\xC5\xC8\xFD";
const std::string kGbFullWidth138 = "\xA3\xB1\xA3\xB3\xA3\xB8";

// Rows count source lines as written. A blank line gives no cell but still counts, and a quoted
// line break keeps one record, so the next number is on row 3. Without a given column, the numbers
// below the first row decide which column is chosen, and the leftmost wins a tie.
const std::vector<TableCase> kTables = {
    {"OneNumberALine",
     "13800138000\n\n(010) 5880-0001\n",
     {},
     "UTF-8",
     0,
     false,
     {"第1列"},
     {{1, "13800138000"}, {3, "(010) 5880-0001"}}},
    {"ByteOrderMarkCrLfAndHeader",
     "\xEF\xBB\xBF电话\r\n13800138000\r\n+86 139 0013 9000\r\n",
     {},
     "UTF-8",
     0,
     true,
     {"电话"},
     {{2, "13800138000"}, {3, "+86 139 0013 9000"}}},
    {"Gb18030WithHeaderAndFullWidthDigits",
     kGbHeader + "\r\n" + kGbName + ",13800138000\r\n" + kGbName + "," + kGbFullWidth138 +
         "00138000\r\n",
     {},
     "GB18030",
     1,
     true,
     {"姓名", "手机"},
     {{2, "13800138000"}, {3, "１３８00138000"}}},
    {"QuotedFieldsWithCommasAndQuotes",
     "\"Li, Ming\",\"(010) 5880-0001\"\r\n\"He said \"\"hi\"\"\",\"+86 138 0013 8000\"\r\n",
     {},
     "UTF-8",
     1,
     false,
     {"第1列", "第2列"},
     {{1, "(010) 5880-0001"}, {2, "+86 138 0013 8000"}}},
    {"QuotedLineBreakIsOneRecord",
     "name,number\n\"two\nlines\",13800138000\nx,13900139000\n",
     {},
     "UTF-8",
     1,
     true,
     {"name", "number"},
     {{2, "13800138000"}, {3, "13900139000"}}},
    {"TabsBeforeCommas",
     "a,b\t13800138000\nc\t13900139000\n",
     {},
     "UTF-8",
     1,
     false,
     {"第1列", "第2列"},
     {{1, "13800138000"}, {2, "13900139000"}}},
    {"TheColumnAsked",
     "x,13800138000\ny,13900139000\n",
     std::size_t{0},
     "UTF-8",
     0,
     false,
     {"第1列", "第2列"},
     {{1, "x"}, {2, "y"}}},
    {"NumbersBelowTheFirstRowDecide",
     "13800138000,13900139000,z\n1,13700137000,z\n",
     {},
     "UTF-8",
     1,
     false,
     {"第1列", "第2列", "第3列"},
     {{1, "13900139000"}, {2, "13700137000"}}},
    {"LeftmostOfEquals",
     "13800138000,13900139000\n13700137000,13600136000\n",
     {},
     "UTF-8",
     0,
     false,
     {"第1列", "第2列"},
     {{1, "13800138000"}, {2, "13700137000"}}},
    {"Utf16WithByteOrderMark",
     std::string("\xFF\xFE"
                 "1\0"
                 "3\0"
                 "8\0"
                 "0\0"
                 "0\0"
                 "1\0"
                 "3\0"
                 "8\0"
                 "0\0"
                 "0\0"
                 "0\0",
                 24),
     {},
     "UTF-16LE",
     0,
     false,
     {"第1列"},
     {{1, "13800138000"}}},
    {"ALongCellOutsideTheColumnIsNoMatter",
     std::string(400, 'x') + ",13800138000\n",
     {},
     "UTF-8",
     1,
     false,
     {"第1列", "第2列"},
     {{1, "13800138000"}}},
    {"Empty", "", {}, "UTF-8", 0, false, {"第1列"}, {}},
    {"ADelimiterEndsTheText",
     "x,13800138000,",
     {},
     "UTF-8",
     1,
     false,
     {"第1列", "第2列", "第3列"},
     {{1, "13800138000"}}},
};

class TextTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(TextTable, ReadsTheColumnOfNumbers)
{
    const TableCase& c = GetParam();
    // Only the column is set; every other option keeps its default.
    TextReadOptions options;
    options.column = c.column;
    const BulkInput input = ReadTextTable(c.bytes, options);
    EXPECT_EQ(input.choices.encoding, c.encoding);
    EXPECT_EQ(input.choices.column, c.chosenColumn);
    EXPECT_EQ(input.choices.headerRow, c.headerRow);
    EXPECT_EQ(input.choices.columnNames, c.columnNames);
    EXPECT_EQ(CellsOf(input.cells), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> column;
    uint64_t mostCells;
    std::string detail;  // a part of the English detail
};

// Each case names a fragment of the English detail. With 600 blank lines, a number on row 601 and
// the long cell below it, the error reports row 602. A requested column 2, counted from zero, is
// reported as column 3.
const std::vector<RefusalCase> kRefusals = {
    {"BinaryFile",
     std::string("\x7F"
                 "ELF\x02\x01\x01\0\0\0",
                 10) +
         "13800138000\n",
     {},
     100,
     "binary"},
    {"ControlCharactersThroughout", std::string(50, '\x01') + "13800138000\n", {}, 100, "binary"},
    {"CellLongerThanANumber",
     "13800138000\n" + std::string(251, '1') + "\n",
     {},
     100,
     "row 2: a cell of more than 250 characters"},
    {"CellFarLongerThanANumberAfterTheSample",
     std::string(600, '\n') + "13800138000\n" + std::string(100000, '2') + "\n",
     {},
     100,
     "row 602: a cell of more than 250"},
    {"MoreCellsThanTheLimit",
     "13800138000\n13900139000\n13700137000\n",
     {},
     2,
     "more than 2 cells"},
    {"AColumnNotThere", "a,13800138000\n", std::size_t{2}, 100, "no column 3"},
};

class TextRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TextRefusal, SaysWhy)
{
    const RefusalCase& c = GetParam();
    TextReadOptions options;
    options.column = c.column;
    // The cell limit is 100 in every case except the one that tests the limit itself, where 2
    // refuses three numbers.
    options.limits.mostCells = c.mostCells;
    try {
        ReadTextTable(c.bytes, options);
        FAIL() << "read";
    } catch (const BulkInputError& error) {
        // what() must contain the expected English detail, and Message() must also be non-empty.
        EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
        EXPECT_FALSE(error.Message().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    std::string text;
    bool headerRow;
    std::string columnName;
    std::vector<CellSeen> cells;
};

// Pasted text is split at tabs and commas as well as at line breaks, and each field becomes a cell
// carrying its line number. Text without digits above numbers is taken as a heading; text with no
// numbers anywhere is not.
const std::vector<PasteCase> kPastes = {
    {"AColumn",
     "13800138000\r\n\r\n13900139000\r\n",
     false,
     "第1列",
     {{1, "13800138000"}, {3, "13900139000"}}},
    {"TabsAndCommasOnALine",
     "13800138000\t13900139000,(010) 5880-0001\n137 0013 7000",
     false,
     "第1列",
     {{1, "13800138000"}, {1, "13900139000"}, {1, "(010) 5880-0001"}, {2, "137 0013 7000"}}},
    {"AHeadingAboveNumbers", "\n手机号码\n13800138000\n", true, "手机号码", {{3, "13800138000"}}},
    {"TextWithoutNumbersIsNoHeading", "abc\ndef\n", false, "第1列", {{1, "abc"}, {2, "def"}}},
};

class PastedText : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastedText, TakesEveryField)
{
    const PasteCase& c = GetParam();
    // The options are left at their defaults; each case expects exactly one column name.
    const BulkInput input = ReadPastedText(c.text, {});
    EXPECT_EQ(input.choices.headerRow, c.headerRow);
    EXPECT_EQ(input.choices.columnNames, std::vector<std::string>{c.columnName});
    EXPECT_EQ(CellsOf(input.cells), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedText, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvarin::bulk
