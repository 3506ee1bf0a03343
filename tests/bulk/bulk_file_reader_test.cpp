/*
 * Checks that ReadBulkFile chooses its reader from a file's bytes rather than its extension, and
 * that a path it cannot open raises BulkInputError with the reason. Files are written into a
 * temporary directory, which TearDown removes.
 */
#include "bulk_file_reader.h"
#include "bulk_input_error.h"
#include "cells_of.h"
#include "temp_directory.h"
#include "xlsx_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin::bulk {
namespace {

using testing::CellSeen;
using testing::CellsOf;

class BulkFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(directory_); }

    QString Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = directory_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QString::fromStdString(path.string());
    }

    std::filesystem::path directory_ = testing::NewTempDirectory("kelvarin-bulk-file");
};

// The content decides, not the name.
TEST_F(BulkFile, ReadsByContent)
{
    const std::string workbook = testing::ZipOf(testing::WorkbookParts(
        {{"S", R"(<row r="2"><c r="A2" t="inlineStr"><is><t>13800138000</t></is></c></row>)"}}));
    // A zipped workbook named .txt is read as a sheet and gives its row 2. CSV text named .xlsx is
    // read as text, and its second field is chosen as the number column.
    EXPECT_EQ(CellsOf(ReadBulkFile(Write("numbers.txt", workbook), {}).cells),
              (std::vector<CellSeen>{{2, "13800138000"}}));
    EXPECT_EQ(CellsOf(ReadBulkFile(Write("numbers.xlsx", "a,13900139000\n"), {}).cells),
              (std::vector<CellSeen>{{1, "13900139000"}}));
    // An empty file gives no cells rather than an error.
    EXPECT_EQ(ReadBulkFile(Write("empty.csv", ""), {}).cells.Count(), 0u);
}

TEST_F(BulkFile, SaysWhatCannotBeRead)
{
    const struct {
        QString path;
        std::string message;
    } cases[] = {
        {QString::fromStdString((directory_ / "absent.csv").string()), "没有那个文件"},
        {QString::fromStdString(directory_.string()), "目录"},
    };
    // Each case expects the cannot-open message together with the system's reason: no such file
    // for a missing path, and a directory for the folder itself.
    for (const auto& c : cases) {
        try {
            ReadBulkFile(c.path, {});
            ADD_FAILURE() << c.path.toStdString();
        } catch (const BulkInputError& error) {
            EXPECT_NE(error.Message().find("无法打开文件"), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
}

}  // namespace
}  // namespace kelvarin::bulk
