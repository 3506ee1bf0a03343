/*
 * Checks that the bulk exporter writes the same bytes as the command-line lookup for CSV, GBK text
 * with CRLF endings for the log format, and an xlsx workbook that matches the CSV and reads back
 * through ReadXlsx. Each test uses the shared texts looked up in the shipped table and writes into
 * a fresh temporary directory, which TearDown removes. Other tests cover exporting a selection in
 * its given order, cancelling without touching the old file, a missing folder, and choosing the
 * format from the file extension.
 */
#include "bulk_export.h"
#include "bulk_input_error.h"
#include "bulk_xlsx_reader.h"
#include "cells_of.h"
#include "location_table.h"
#include "looked_up_rows.h"
#include "number_text.h"
#include "platform_error.h"
#include "shell_command.h"
#include "shipped_table.h"
#include "table_fixture.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin::bulk {
namespace {

using testing::LookedUpRows;
using testing::ReadFileBytes;
using testing::RunShellCommand;
using testing::ShellQuoted;

// Found, found through the lenient reading, several entries, not found,
// refused, and texts that CSV must quote or make safe.
const std::vector<std::string> kTexts = {"13800138000",
                                         "+86 138 0013 8000",
                                         "(010) 5880-0001",
                                         " 13900139000\t",
                                         "１３７００１３７０００",
                                         "010-5880-0001转2",
                                         "075512345678",
                                         "19999999999",
                                         "10000000000",
                                         "abc",
                                         "a,\"b\"",
                                         "12345",
                                         "+1 650 253 0000",
                                         "057487136814"};

class BulkExport : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path Path(const std::string& name) const { return directory_ / name; }
    static QString Q(const std::filesystem::path& path)
    {
        return QString::fromStdString(path.string());
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in declaration order, so rows_ can look the texts up in table_,
    // which is declared above it.
    const LocationTable table_ = LocationTable::FromImage(ShippedTableImage());
    const LookedUpRows rows_{table_, kTexts};
    std::filesystem::path directory_ = testing::NewTempDirectory("kelvarin-bulk-export");
};

// The CSV export is the command-line tool's, byte for byte.
TEST_F(BulkExport, CsvIsWhatKelvarinLookupWrites)
{
    // Writes the texts one per line, so the command-line tool reads the same inputs that rows_
    // looked up.
    std::ofstream(Path("numbers.txt"), std::ios::binary) << [] {
        std::string lines;
        for (const std::string& text : kTexts)
            lines.append(text).push_back('\n');
        return lines;
    }();
    // The tool runs in the test directory and reads the texts leniently in batch; its standard
    // output is the expected CSV.
    const testing::CommandResult lookup =
        RunShellCommand(std::string(KELVARIN_LOOKUP_PROGRAM " --batch --lenient --format csv ")
                            .append(ShellQuoted(Path("numbers.txt").string())),
                        directory_);
    // Only a status of -1, meaning the command could not be run, stops the test here; any other
    // status still goes on to the byte comparison.
    ASSERT_NE(lookup.status, -1) << lookup.err;
    ASSERT_TRUE(ExportRows(Q(Path("out.csv")), ExportFormat::Csv, rows_.All()));
    EXPECT_EQ(ReadFileBytes(Path("out.csv")), lookup.out);
}

TEST_F(BulkExport, TextIsWhatTheResultsLogSaves)
{
    const LocationTable five = testing::FiveLineTable();
    // Three kinds of answer: a number found in the five-line table, one not in it, and text
    // refused as a number. Each gets its own block in the expected text.
    const LookedUpRows rows(five, {"01058800000", "13800138000", "12-34"});
    ASSERT_TRUE(ExportRows(Q(Path("out.txt")), ExportFormat::LogText, rows.All()));
    // Each block starts with an empty line; every line ends in CRLF, and the whole text is encoded
    // in GBK.
    EXPECT_EQ(ReadFileBytes(Path("out.txt")),
              testing::Gbk("\r\n您所查的号码是：01058800000\r\n\r\n北京师范大学\r\n北京师范大学\r\n"
                           "\r\n您所查的号码是：13800138000\r\n\r\n没有找到13800138000的记录。\r\n"
                           "\r\n您所查的号码是：12-34\r\n\r\n"
                           "请正确输入您要查找号码，区号加电话号码（如：010543216789）\r\n"));
}

// openpyxl reads the workbook's rows as the CSV's, on one sheet here.
TEST_F(BulkExport, XlsxHoldsTheCsvRows)
{
    ASSERT_TRUE(ExportRows(Q(Path("out.csv")), ExportFormat::Csv, rows_.All()));
    ASSERT_TRUE(ExportRows(Q(Path("out.xlsx")), ExportFormat::Xlsx, rows_.All()));
    // The script compares the workbook with the CSV, and a status of 0 means they match. Its
    // output and errors are printed when the status differs.
    const testing::CommandResult check = RunShellCommand(
        std::string("/usr/bin/python3 ")
            .append(ShellQuoted(KELVARIN_SOURCE_DIR "/tests/bulk/xlsx_matches_csv.py"))
            .append(" ")
            .append(ShellQuoted(Path("out.xlsx").string()))
            .append(" ")
            .append(ShellQuoted(Path("out.csv").string())),
        directory_);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// The reader takes back what the export wrote: the number as written and
// the number looked up, leading zeros and all.
TEST_F(BulkExport, XlsxReadsBackWithTheReader)
{
    ASSERT_TRUE(ExportRows(Q(Path("out.xlsx")), ExportFormat::Xlsx, rows_.All()));
    const std::string bytes = ReadFileBytes(Path("out.xlsx"));
    XlsxReadOptions options;
    // With default options the reader makes its own choices. It should find a header row and the
    // column named number, and give one cell per text, starting at sheet row 2, each as
    // TrimmedNumber makes it.
    const BulkInput asWritten = ReadXlsx(bytes, options);
    EXPECT_TRUE(asWritten.choices.headerRow);
    EXPECT_EQ(asWritten.choices.columnNames.at(asWritten.choices.column), "number");
    ASSERT_EQ(asWritten.cells.Count(), kTexts.size());
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        EXPECT_EQ(asWritten.cells.RowOf(i), i + 2);
        EXPECT_EQ(asWritten.cells.TextOf(i), TrimmedNumber(kTexts[i]));
    }
    // Column 10, counted from zero, is the looked_up column. The third text, (010) 5880-0001,
    // reads back as 01058800001 with its leading zero kept.
    options.column = 10;
    const BulkInput lookedUp = ReadXlsx(bytes, options);
    EXPECT_EQ(lookedUp.choices.columnNames.at(10), "looked_up");
    EXPECT_EQ(lookedUp.cells.TextOf(2), "01058800001");
}

TEST_F(BulkExport, WritesTheSelectionInItsOrder)
{
    // Rows 2 and then 0 of the shared texts. The third text must appear before the first, and the
    // file holds a header plus two rows, so it has three line feeds.
    const std::vector<uint32_t> selection = {2, 0};
    RowsToExport rows = rows_.All();
    rows.selection = selection;
    ASSERT_TRUE(ExportRows(Q(Path("out.csv")), ExportFormat::Csv, rows));
    const std::string csv = ReadFileBytes(Path("out.csv"));
    const std::size_t third = csv.find("(010) 5880-0001");
    const std::size_t first = csv.find("\r\n13800138000,");
    EXPECT_NE(third, std::string::npos);
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(third, first);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

// A cancelled export leaves the old file and nothing else, whatever the type.
TEST_F(BulkExport, CancelledLeavesTheOldFile)
{
    // Forty thousand rows. The callback records the count written and returns false, which must
    // cancel the export; told above zero shows that it was called at least once.
    const std::vector<std::string> many(40000, "13800138000");
    const LookedUpRows rows(table_, many);
    for (const char* name : {"old.xlsx", "old.csv", "old.txt"}) {
        std::ofstream(Path(name)) << "old";
        std::size_t told = 0;
        EXPECT_FALSE(ExportRows(Q(Path(name)), *FormatOfName(QString::fromLatin1(name)), rows.All(),
                                [&](std::size_t written) {
                                    told = written;
                                    return false;
                                }))
            << name;
        EXPECT_GT(told, 0u) << name;
        EXPECT_EQ(ReadFileBytes(Path(name)), "old") << name;
    }
    // Only the three old files remain, so no export, whatever its format, leaves a partial or
    // extra file behind.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"old.csv", "old.txt", "old.xlsx"}));
}

TEST_F(BulkExport, AFolderThatIsNotThereIsSaid)
{
    for (const ExportFormat format :
         {ExportFormat::Xlsx, ExportFormat::Csv, ExportFormat::LogText}) {
        try {
            // The folder "absent" does not exist, so each format must throw a PlatformError whose
            // text begins with the cannot-create-file message.
            ExportRows(Q(Path("absent/out")), format, rows_.All());
            ADD_FAILURE() << "exported";
        } catch (const platform::PlatformError& error) {
            EXPECT_TRUE(error.Text().startsWith(QStringLiteral("无法创建文件“"))) << error.what();
        }
    }
    EXPECT_TRUE(Listing().empty());
}

TEST(BulkExportFormat, FollowsTheExtension)
{
    // The extension is matched without regard to letter case, and the folder part is ignored; .xls
    // maps to no format.
    EXPECT_EQ(FormatOfName(QStringLiteral("a/b.XLSX")), ExportFormat::Xlsx);
    EXPECT_EQ(FormatOfName(QStringLiteral("b.csv")), ExportFormat::Csv);
    EXPECT_EQ(FormatOfName(QStringLiteral("b.txt")), ExportFormat::LogText);
    EXPECT_EQ(FormatOfName(QStringLiteral("b.xls")), std::nullopt);
}

}  // namespace
}  // namespace kelvarin::bulk
