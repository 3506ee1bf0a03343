/*
 * Checks how ChosenTables combines the table options: the base path stays the table, and the added
 * list holds the explicitly added tables first, followed by the .txt and .dat files of the
 * added-table directory in name order.
 */
#include "table_source.h"

#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvarin::serve {
namespace {

TEST(TableSource, AddsTheTableFilesOfTheDirectoryInNameOrderAfterTheOthers)
{
    const std::filesystem::path directory =
        kelvarin::testing::NewTempDirectory("kelvarin-serve-tables-");
    // Only a.dat and b.txt should count; the .md file and the .txt.bak file do not.
    for (const char* name : {"b.txt", "a.dat", "notes.md", "c.txt.bak"})
        std::ofstream(directory / name) << "075512,x\n";
    // A directory whose name ends in .txt must be skipped as well.
    std::filesystem::create_directory(directory / "d.txt");
    ServerOptions options;
    options.tablePath = "base.txt";
    options.addedTables = {"z.txt"};
    options.addedTableDir = directory.string();
    const TableChoice choice = ChosenTables(options);
    EXPECT_EQ(choice.table, "base.txt");
    EXPECT_EQ(choice.added, (std::vector<std::string>{"z.txt", (directory / "a.dat").string(),
                                                      (directory / "b.txt").string()}));
    std::filesystem::remove_all(directory);
    // Gone, it adds nothing.
    EXPECT_EQ(ChosenTables(options).added, std::vector<std::string>{"z.txt"});
}

}  // namespace
}  // namespace kelvarin::serve
