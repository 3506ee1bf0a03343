// The examples of the README's command-line section, run as they stand: each
// "$ command" must print the lines under it, so the examples cannot drift.
#include "shell_command.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kelvarin::testing::ShellQuoted;

struct Example {
    std::string command;
    std::string output;
};

// From `heading` to the next heading of its level.
std::string ReadmeSection(const std::string& heading)
{
    const std::string text = kelvarin::testing::ReadFileBytes(KELVARIN_README);
    const std::size_t begin = text.find("\n" + heading + "\n");
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find("\n## ", begin + 1) - begin);
}

// Every "$ command" of the code blocks in `section`, with the lines after it
// up to the next command or the end of its block.
std::vector<Example> Examples(const std::string& section)
{
    std::vector<Example> examples;
    std::istringstream lines(section);
    bool inBlock = false;
    bool inExample = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            inExample = false;
        } else if (inBlock && line.rfind("$ ", 0) == 0) {
            examples.push_back({line.substr(2), ""});
            inExample = true;
        } else if (inExample) {
            examples.back().output += line + "\n";
        }
    }
    return examples;
}

// In one directory, so that a file an example writes is there for the next.
TEST(ReadmeExamples, CommandLineExamplesPrintWhatTheReadmeShows)
{
    const std::vector<Example> examples = Examples(ReadmeSection("## Command line"));
    ASSERT_FALSE(examples.empty()) << "no \"$ \" example in the README's Command line section";
    const std::filesystem::path directory = kelvarin::testing::NewTempDirectory("kelvarin-readme-");
    const std::string programFolder =
        std::filesystem::path(KELVARIN_LOOKUP_PROGRAM).parent_path().string();
    const std::string setUp = "PATH=" + ShellQuoted(programFolder) + ":\"$PATH\"; cd " +
                              ShellQuoted(directory.string()) + " && ";
    for (const Example& example : examples) {
        const auto result = kelvarin::testing::RunShellCommand(
            setUp + "{ " + example.command + "\n} 2>&1", directory);
        EXPECT_EQ(result.out, example.output) << example.command;
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
