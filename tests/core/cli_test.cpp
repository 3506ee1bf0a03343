#include "temp_directory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

class LookupProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = kelvarin::testing::NewTempDirectory("kelvarin-cli-");
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Runs kelvarin-lookup with `arguments` (already shell-quoted).
    CommandResult Run(const std::string& arguments) const
    {
        const auto outPath = directory_ / "out";
        const auto errPath = directory_ / "err";
        const std::string command = std::string("'") + KELVARIN_LOOKUP_PROGRAM + "' " + arguments +
                                    " >'" + outPath.string() + "' 2>'" + errPath.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(outPath), ReadFile(errPath)};
    }

    std::string WriteTable(const std::string& contents) const
    {
        const auto path = directory_ / "table.txt";
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    std::filesystem::path directory_;
};

const std::string kFiveLines =
    "01058800000,北京师范大学\n0202220****,广州市经济技术开发区\n"
    "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司\n0830-3152069,四川省泸州市\n"
    "01058800000,北京师范大学\n";
const std::string kInputError = "请正确输入您要查找号码，区号加电话号码（如：010543216789）\n";

TEST_F(LookupProgram, PrintsTheLogBlockAndCaption)
{
    const CommandResult result = Run("--caption --table '" + WriteTable(kFiveLines) + "' 01058800001");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "\n您所查的号码是：01058800001\n\n北京师范大学\n北京师范大学\n当前搜索精度：高\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(LookupProgram, GbkOutputIsWhatSaveWrites)
{
    const CommandResult result =
        Run("--encoding gbk --no-auto-adjust --table '" + WriteTable(kFiveLines) + "' 08303152069");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "\r\n\xC4\xFA\xCB\xF9\xB2\xE9\xB5\xC4\xBA\xC5\xC2\xEB\xCA\xC7\xA3\xBA"
                          "08303152069\r\n\r\n\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD" "08303152069"
                          "\xB5\xC4\xBC\xC7\xC2\xBC\xA1\xA3\r\n");
}

TEST_F(LookupProgram, ExitStatusAndMessages)
{
    const std::string table = WriteTable(kFiveLines);
    const std::string missing = (directory_ / "missing.txt").string();
    const struct {
        std::string arguments;
        int status;
        std::string err;
    } cases[] = {
        {"--table '" + table + "' 01058800001 02022201234", 0, ""},
        {"--table '" + table + "' 01058800001 08303152069", 1, ""},
        {"--table '" + table + "' 0105880000 08303152069", 2, kInputError},
        {"--table '" + table + "' '+8610588000' 01058800001", 2, kInputError},
        {"--table '" + missing + "' 01058800001", 2,
         "kelvarin-lookup: cannot read table " + missing + ": No such file or directory\n"},
        {"--encoding latin1 01058800001", 2,
         "kelvarin-lookup: unknown encoding 'latin1' (use utf-8 or gbk)\n"},
        {"", 2, "kelvarin-lookup: no number given (see --help)\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }
}

TEST_F(LookupProgram, RefusesATableLineCodePage936CannotEncode)
{
    const std::string table = WriteTable("01058800000,北京\n01058800001,\xF0\x9F\x93\x9E\n");
    const CommandResult result = Run("--table '" + table + "' 01058800001");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kelvarin-lookup: " + table +
                              ":2:13: holds a character that code page 936 cannot encode\n");
}

TEST_F(LookupProgram, BuiltInTableAnswersWithoutATableFile)
{
    const CommandResult result = Run("--caption 01058800001");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("北京师范大学\n北京师范大学\n当前搜索精度：高\n"), std::string::npos);
}

}  // namespace
