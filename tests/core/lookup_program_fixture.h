#pragma once

#include "shell_command.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A JSON Lines row of an answer from a text table, which has no fields: the
// members up to the location, `head`, then null fields, then `tail`.
inline std::string JsonRowWithoutFields(const std::string& head, const std::string& tail = "")
{
    return head +
           ",\"kind\":null,\"province\":null,\"city\":null,\"carrier\":null,"
           "\"area_code\":null,\"postcode\":null" +
           tail + "}\n";
}

// kelvarin-lookup run as a user runs it, in a temporary folder of its own.
class LookupProgram : public ::testing::Test {
protected:
    void SetUp() override { directory_ = kelvarin::testing::NewTempDirectory("kelvarin-cli-"); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // Runs kelvarin-lookup with `arguments` (already shell-quoted).
    kelvarin::testing::CommandResult Run(const std::string& arguments) const
    {
        return kelvarin::testing::RunShellCommand(
            kelvarin::testing::ShellQuoted(KELVARIN_LOOKUP_PROGRAM) + " " + arguments, directory_);
    }

    // Writes `contents` to the file `name` of the folder; returns its path.
    std::string WriteTable(const std::string& contents, const std::string& name = "table.txt") const
    {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    // Writes a table of fixed-line and mobile keys, one line twice; returns its path.
    std::string WriteFixedAndMobileTable() const
    {
        return WriteTable(
            "01058800000,北京师范大学\n01058800000,北京师范大学\n"
            "1380013,北京市 中国移动\n075512,广东省深圳市\n0830315,四川省泸州市\n");
    }

    std::filesystem::path directory_;
};
