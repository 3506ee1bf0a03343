/*
 * Checks ReadXlsx against workbooks built in memory by the fixture. One parameterised suite reads
 * sheets with given options and compares the chosen sheet, column, header flag, sheet names and
 * cells. Another feeds damaged, encrypted, oversized or unreadable inputs and expects a
 * BulkInputError whose text holds a given phrase. Every workbook comes from WorkbookParts, so
 * cases differ only in their sheet rows, shared strings and XlsxReadOptions. The inflation tests
 * pad the first sheet with spaces so that it deflates to little but inflates past
 * limits.mostInflatedBytes.
 */
#include "bulk_xlsx_reader.h"
#include "bulk_input_error.h"
#include "cells_of.h"
#include "xlsx_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace kelvarin::bulk {
namespace {

using testing::CellSeen;
using testing::CellsOf;
using testing::SheetFixture;
using testing::WorkbookParts;
using testing::ZipEntry;
using testing::ZipOf;

// Shared strings default to none, yet sharedStrings.xml is still written with an empty sst, so a
// t="s" cell then points at a string that is not there.
std::string Workbook(const std::vector<SheetFixture>& sheets,
                     const std::vector<std::string>& strings = {})
{
    return ZipOf(WorkbookParts(sheets, strings));
}

// Indexed from 0 by the <v> of t="s" cells: 0 and 1 are the header texts, 2 a mobile number, 3 the
// rich text.
const std::vector<std::string> kStrings = {
    "<t>姓名</t>", "<t>手机</t>", "<t>13800138000</t>",
    // A rich text: its runs joined, its phonetic guide left out.
    "<r><t>(010) </t></r><r><t xml:space=\"preserve\">5880-0001</t></r><rPh><t>x</t></rPh>"};

// One reading case: the sheets to zip, the options to read them with, and what the reader should
// report back. That is the zero-based sheet and column it chose, whether it took row 1 as a
// header, and the cells with their row numbers.
struct SheetCase {
    const char* name;
    std::vector<SheetFixture> sheets;
    XlsxReadOptions options;
    std::size_t sheet;
    std::size_t column;
    bool headerRow;
    std::vector<CellSeen> cells;
};

// Options that pick a sheet by name or by zero-based place; the tests set only one of the two.
XlsxReadOptions Sheet(std::optional<std::string> name, std::optional<std::size_t> index = {})
{
    XlsxReadOptions options;
    options.sheetName = std::move(name);
    options.sheetIndex = index;
    return options;
}

// The only numbers sit in A1 of the first sheet and C4 of the second, so the cell read tells which
// sheet was chosen.
const std::vector<SheetFixture> kTwoSheets = {
    {"名单", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>13800138000</t></is></c></row>)"},
    {"Second", R"(<row r="4"><c r="C4" t="inlineStr"><is><t>13900139000</t></is></c></row>)"}};

// In SharedStringsWithHeader, row 1 holds texts 0 and 1, so it is taken as a header and left out;
// column B is chosen. Rows without r are numbered from 1 by their place, and cells without r fall
// in column A. Numeric cells (no t, or t="n") are marked "#", with 1.3800138001E10 written out as
// 13800138001, while the t="str" formula cell counts as text.
const std::vector<SheetCase> kSheets = {
    {"SharedStringsWithHeader",
     {{"S", R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
            R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2" t="s"><v>2</v></c></row>)"
            R"(<row r="3"><c r="B3" t="s"><v>3</v></c></row>)"}},
     {},
     0,
     1,
     true,
     {{2, "13800138000"}, {3, "(010) 5880-0001"}}},
    {"InlineStringsAndRowsWithoutNumbers",
     {{"S", R"(<row><c t="inlineStr"><is><t>+86 138 0013 8000</t></is></c></row>)"
            R"(<row><c t="inlineStr"><is><t>13900139000</t></is></c></row>)"}},
     {},
     0,
     0,
     false,
     {{1, "+86 138 0013 8000"}, {2, "13900139000"}}},
    {"NumericCellsMarked",
     {{"S", R"(<row r="2"><c r="B2"><v>13800138000</v></c></row>)"
            R"(<row r="3"><c r="B3" t="n"><v>1.3800138001E10</v></c></row>)"
            R"(<row r="4"><c r="B4"><v>13800138000.5</v></c></row>)"
            R"(<row r="5"><c r="B5"><v>1058800001</v></c></row>)"
            R"(<row r="6"><c r="B6" t="str"><f>A1</f><v>13700137000</v></c></row>)"}},
     {},
     0,
     1,
     false,
     {{2, "13800138000#"},
      {3, "13800138001#"},
      {4, "13800138000.5#"},
      {5, "1058800001#"},
      {6, "13700137000"}}},
    {"SecondSheetByName", kTwoSheets, Sheet("Second"), 1, 2, false, {{4, "13900139000"}}},
    {"SecondSheetByPlace", kTwoSheets, Sheet({}, 1), 1, 2, false, {{4, "13900139000"}}},
    {"FirstSheetByDefault", kTwoSheets, {}, 0, 0, false, {{1, "13800138000"}}},
};

class XlsxSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(XlsxSheet, ReadsTheColumnOfNumbers)
{
    const SheetCase& c = GetParam();
    // Every case reads with kStrings, though only the first case refers to them.
    const BulkInput input = ReadXlsx(Workbook(c.sheets, kStrings), c.options);
    EXPECT_EQ(input.choices.sheet, c.sheet);
    // sheetNames lists every sheet of the workbook, whichever one was read; each case has at least
    // one sheet, so front() exists.
    EXPECT_EQ(input.choices.sheetNames.size(), c.sheets.size());
    EXPECT_EQ(input.choices.sheetNames.front(), c.sheets.front().name);
    EXPECT_EQ(input.choices.column, c.column);
    EXPECT_EQ(input.choices.headerRow, c.headerRow);
    EXPECT_EQ(CellsOf(input.cells), c.cells);
}

// Each case's name becomes its test name, so the names must stay valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, XlsxSheet, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsxSheet, HeaderNamesTheColumns)
{
    // Reads the first case's workbook with default options; its header row's shared strings 0 and
    // 1 become the column names, in column order.
    const BulkInput input = ReadXlsx(Workbook(kSheets.front().sheets, kStrings), {});
    EXPECT_EQ(input.choices.columnNames, (std::vector<std::string>{"姓名", "手机"}));
}

// A sheet that inflates to `bytes` and compresses to almost nothing.
std::string InflatingSheet(std::size_t bytes)
{
    std::vector<ZipEntry> parts =
        WorkbookParts({{"S", "<row><c t=\"inlineStr\"><is><t>13800138000</t></is></c></row>"}});
    // The padding goes before <sheetData> inside <worksheet>, where whitespace keeps the XML
    // valid; runs of spaces deflate to a few bytes while the part inflates by `bytes`.
    for (ZipEntry& part : parts)
        if (part.name == "xl/worksheets/sheet1.xml")
            part.bytes.insert(part.bytes.find("<sheetData>"), std::string(bytes, ' '));
    return ZipOf(parts);
}

// An Office file encrypted with a password: an OLE2 compound file whose
// directory names the encrypted package.
std::string CompoundFile(bool encrypted)
{
    // Eight leading signature bytes and 504 zeros make a 512-byte header sector. The encrypted
    // form then adds the stream name with a zero byte after each character, as UTF-16LE text, and
    // 512 more zero bytes follow either way.
    std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.append(504, '\0');
    if (encrypted)
        for (const char c : std::string_view("EncryptedPackage"))
            bytes.append({c, '\0'});
    bytes.append(512, '\0');
    return bytes;
}

// Zips the parts with the entry of this name dropped; a name that is not there drops nothing.
std::string Without(std::vector<ZipEntry> parts, const std::string& name)
{
    std::erase_if(parts, [&](const ZipEntry& part) { return part.name == name; });
    return ZipOf(parts);
}

// Input bytes, the options to read them with, and a phrase that the error's what() must contain.
struct RefusalCase {
    const char* name;
    std::string bytes;
    XlsxReadOptions options;
    std::string detail;
};

XlsxReadOptions MostInflated(uint64_t bytes)
{
    XlsxReadOptions options;
    options.limits.mostInflatedBytes = bytes;
    return options;
}

// A two-sheet workbook without shared strings, the base that the damaged and missing-sheet cases
// start from.
const std::string kGood = Workbook(kTwoSheets);

// DamagedZip keeps the first half, losing the central directory at the zip's end.
// ZipBombByDeclaredSize pads the sheet to 2 MiB (2 << 20) against a 1 MiB cap, reported as 1 MB.
// NoSheetAtPlace asks for zero-based place 2 of two sheets, which the message counts from 1 as
// sheet 3. XFE is the column after XFD, and the 300-digit cell passes the 250-character limit.
const std::vector<RefusalCase> kRefusals()
{
    return {
        {"DamagedZip", kGood.substr(0, kGood.size() / 2), {}, "damaged workbook"},
        {"DamagedDeflatedData",
         [] {
             std::string bytes = kGood;
             // Inside the first entry's data, past its local header.
             for (std::size_t i = 60; i < 90; ++i)
                 bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
             return bytes;
         }(),
         {},
         "damaged workbook"},
        {"NotAZip", "13800138000\n", {}, "not a zip"},
        {"ZipBombByDeclaredSize", InflatingSheet(2 << 20), MostInflated(1 << 20),
         "inflate to more than 1 MB"},
        {"EncryptedZip", ZipOf(WorkbookParts(kTwoSheets), "secret"), {}, "encrypted"},
        {"EncryptedOfficeFile", CompoundFile(true), {}, "encrypted"},
        {"OldXlsFile", CompoundFile(false), {}, "OLE2"},
        {"NoWorkbookPart",
         Without(WorkbookParts(kTwoSheets), "xl/workbook.xml"),
         {},
         "no workbook part"},
        {"NoSheetNamed", kGood, Sheet("Third"), "no sheet named Third"},
        {"NoSheetAtPlace", kGood, Sheet({}, 2), "no sheet 3"},
        {"MalformedXml",
         Workbook({{"S", "<row><c t=\"inlineStr\"><is><t>1</t></is></row>"}}),
         {},
         "damaged workbook: xl/worksheets/sheet1.xml"},
        {"SharedStringNotThere",
         Workbook({{"S", R"(<row><c t="s"><v>7</v></c></row>)"}}),
         {},
         "shared string"},
        {"ColumnBeyondExcels",
         Workbook({{"S", R"(<row><c r="XFE1" t="inlineStr"><is><t>1</t></is></c></row>)"}}),
         {},
         "beyond column XFD"},
        {"CellLongerThanANumber",
         Workbook({{"S", "<row><c t=\"inlineStr\"><is><t>" + std::string(300, '8') +
                             "</t></is></c></row>"}}),
         {},
         "more than 250 characters"},
    };
}

class XlsxRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The call must throw BulkInputError; a return fails the test, and any other exception escapes the
// catch and fails it too.
TEST_P(XlsxRefusal, SaysWhy)
{
    const RefusalCase& c = GetParam();
    try {
        ReadXlsx(c.bytes, c.options);
        FAIL() << "read";
    } catch (const BulkInputError& error) {
        // what() must carry the detail, and Message() must also be non-empty.
        EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
        EXPECT_FALSE(error.Message().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, XlsxRefusal, ::testing::ValuesIn(kRefusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// The sheet's sizes in the zip's headers set to 1,000 bytes: an archive that
// hides how much a part inflates to.
std::string Understated(std::string zip)
{
    // Only the uncompressed-size field is overwritten. It is 22 bytes into a local file header
    // (PK\x03\x04), whose name starts at byte 30, and 24 bytes into a central directory header
    // (PK\x01\x02), whose name starts at byte 46. Occurrences of the name not preceded by either
    // signature are left alone.
    const std::string name = "xl/worksheets/sheet1.xml";
    const auto setSize = [&](std::size_t header, std::size_t sizeOffset) {
        const uint32_t size = 1000;
        std::memcpy(zip.data() + header + sizeOffset, &size, sizeof size);
    };
    for (std::size_t at = zip.find(name); at != std::string::npos; at = zip.find(name, at + 1)) {
        if (at >= 30 && zip.compare(at - 30, 4, "PK\x03\x04") == 0)
            setSize(at - 30, 22);
        else if (at >= 46 && zip.compare(at - 46, 4, "PK\x01\x02") == 0)
            setSize(at - 46, 24);
    }
    return zip;
}

// What a part inflates to is counted as it inflates, not taken from the
// headers.
TEST(XlsxRefusal, AnUnderstatedSizeIsNoWayPastTheCap)
{
    XlsxReadOptions options;
    options.limits.mostInflatedBytes = 1 << 20;
    try {
        // A 1 MiB cap against 2 MiB of padding: the read must stop on the bytes it counts, even
        // though both headers claim 1000.
        ReadXlsx(Understated(InflatingSheet(2 << 20)), options);
        FAIL() << "read";
    } catch (const BulkInputError& error) {
        EXPECT_NE(std::string(error.what()).find("inflate to more than 1 MB"), std::string::npos)
            << error.what();
    }
}

// The cap is on what the parts inflate to: a workbook just under it is
// read, the same just over it refused.
TEST(XlsxRefusal, TheCapIsOnWhatInflates)
{
    XlsxReadOptions options;
    options.limits.mostInflatedBytes = 1 << 20;
    // 900 << 10 is 921,600 bytes of padding, which with the rest of the workbook stays under the
    // 1,048,576-byte cap. With the cap lowered to exactly 921,600, the sheet's own XML on top of
    // the padding exceeds it.
    EXPECT_NO_THROW(ReadXlsx(InflatingSheet(900 << 10), options));
    options.limits.mostInflatedBytes = 900 << 10;
    EXPECT_THROW(ReadXlsx(InflatingSheet(900 << 10), options), BulkInputError);
}

}  // namespace
}  // namespace kelvarin::bulk
