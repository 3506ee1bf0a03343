// The command-line examples of the README and the documents, run as they
// stand: each "$ command" must print the lines under it, so the examples
// cannot drift.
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

// Where examples live: a document of the source folder, and the heading of
// its section that holds them (empty: the whole document).
struct ExampleSource {
    const char* name;
    const char* document;
    const char* heading;
};

void PrintTo(const ExampleSource& source, std::ostream* out)
{
    *out << source.document;
}

// From `heading` to the next heading of its level; the whole text without one.
std::string Section(const std::string& text, const std::string& heading)
{
    if (heading.empty())
        return text;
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

class ReadmeExamples : public ::testing::TestWithParam<ExampleSource> {};

// In one directory a document, so that a file an example writes is there for
// the next.
TEST_P(ReadmeExamples, PrintWhatTheDocumentShows)
{
    const ExampleSource source = GetParam();
    const std::string text = kelvarin::testing::ReadFileBytes(
        std::filesystem::path(KELVARIN_SOURCE_DIR) / source.document);
    const std::vector<Example> examples = Examples(Section(text, source.heading));
    ASSERT_FALSE(examples.empty())
        << "no \"$ \" example in " << source.document << " " << source.heading;
    const std::filesystem::path directory = kelvarin::testing::NewTempDirectory("kelvarin-readme-");
    const std::string programFolder =
        std::filesystem::path(KELVARIN_LOOKUP_PROGRAM).parent_path().string();
    const std::string setUp = "PATH=" + ShellQuoted(programFolder) + ":\"$PATH\"; cd " +
                              ShellQuoted(directory.string()) + " && ";
    for (const Example& example : examples) {
        const auto result = kelvarin::testing::RunShellCommand(
            setUp + "{ " + example.command + "\n} 2>&1", directory);
        EXPECT_EQ(result.out, example.output) << source.document << ": " << example.command;
    }
    std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(Documents, ReadmeExamples,
                         ::testing::Values(ExampleSource{"Readme", "README.md", "## Command line"},
                                           ExampleSource{"CommandLine", "docs/command-line.md", ""},
                                           ExampleSource{"TableFormats", "docs/table-formats.md",
                                                         ""}),
                         [](const ::testing::TestParamInfo<ExampleSource>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
