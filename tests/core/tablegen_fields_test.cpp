// kelvarin-tablegen reads the entries' fields beside the table, as the build
// runs it, and stops on a fields file that does not fit the table.
#include "shell_command.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kelvarin::testing::ShellQuoted;

// Two keys share the location 广东省深圳市, and one line is a mobile location.
constexpr const char* kTable =
    "075512,广东省深圳市\n075513,广东省深圳市\n1380013,北京市 中国移动\n";
// Seven tab-separated columns; each row must have exactly this many.
constexpr const char* kHeader = "prefix\tlocation\tkind\tprovince\tcity\tcarrier\tarea_code\n";
// The prefix 0755 covers both Shenzhen keys, 075512 and 075513.
constexpr const char* kShenzhenRow = "0755\t广东省深圳市\tfixed\t广东省\t深圳市\t\t0755\n";
// An empty prefix is the row for the Beijing line, whatever its key.
constexpr const char* kBeijingRow = "\t北京市 中国移动\tmobile\t北京市\t北京市\t中国移动\t010\n";

class TableGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = kelvarin::testing::NewTempDirectory("kelvarin-tablegen-");
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Both files are rewritten on each call, so one case never sees another's fields. The program
    // runs inside the directory, writes to ".", and its exit status and standard error come back
    // in the result.
    kelvarin::testing::CommandResult Generate(const std::string& fields) const
    {
        Write("table.txt", kTable);
        Write("fields.tsv", fields);
        return kelvarin::testing::RunShellCommand(
            "cd " + ShellQuoted(directory_.string()) + " && " +
                ShellQuoted(KELVARIN_TABLEGEN_PROGRAM) + " table.txt fields.tsv .",
            directory_);
    }

    void Write(const std::string& name, const std::string& contents) const
    {
        std::ofstream(directory_ / name, std::ios::binary) << contents;
    }

    std::filesystem::path directory_;
};

TEST_F(TableGenerator, LaysOutTheFieldsOfEveryLine)
{
    const auto result = Generate(std::string(kHeader) + kShenzhenRow + kBeijingRow);
    EXPECT_EQ(result.status, 0) << result.err;
    // Twelve bytes are four for each of the table's three lines, so the Shenzhen row serves both
    // of its keys.
    EXPECT_EQ(std::filesystem::file_size(directory_ / "shipped_field_sets.bin"), 3 * 4u);
}

TEST_F(TableGenerator, RefusesFieldsThatDoNotFitTheTable)
{
    const struct {
        const char* name;
        std::string fields;
        std::string error;
    } cases[] = {
        {"no header", std::string(kShenzhenRow) + kBeijingRow,
         "fields.tsv: the first line is not the header"},
        {"a column missing", std::string(kHeader) + kShenzhenRow + "\t北京市 中国移动\tmobile\n",
         "fields.tsv: line 3 has 3 columns, not 7"},
        {"a line without its row", std::string(kHeader) + kShenzhenRow,
         "fields.tsv has no row for the line \"1380013,北京市 中国移动\""},
        // The longer prefix wins, so the row for every key goes unused.
        {"a row no line takes",
         std::string(kHeader) + kShenzhenRow + kBeijingRow + "\t广东省深圳市\tfixed\t\t\t\t\n",
         "fields.tsv: no line takes the row \"\t广东省深圳市\""},
        {"a row twice", std::string(kHeader) + kShenzhenRow + kShenzhenRow + kBeijingRow,
         "fields.tsv: line 3 repeats the prefix and location of another"},
    };
    for (const auto& c : cases) {
        const auto result = Generate(c.fields);
        // Every refusal exits with status 1. Only part of the error text is checked, so
        // surrounding words may change.
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << c.name << ": " << result.err;
    }
}

}  // namespace
