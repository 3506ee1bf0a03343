// kelvarin-lookup's arguments read in this process: every case parses
// again after the last, as a second parse in one process must.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kelvarin::cli {
namespace {

using Arguments = std::vector<std::string>;

// Each text is bracketed, so an empty argument still shows as [] and two lists compare exactly;
// {"a", ""} joins to "[a][]".
std::string Join(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += "[" + text + "]";
    return joined;
}

// Every field of `options`, so that two parses compare whole.
std::string Describe(const Options& options)
{
    // Unset optional fields print as "(none)". jobs prints 0 when unset, a value the parser
    // refuses because it only takes 1 to 256. format prints as its enum's number.
    return "table " + options.tablePath.value_or("(none)") + ", added " +
           Join(options.addedTables) + ", print " + std::to_string(options.printTable) + ", auto " +
           std::to_string(options.autoAdjust) + ", caption " + std::to_string(options.showCaption) +
           ", gbk " + std::to_string(options.encoding == Encoding::Gbk) + ", help " +
           std::to_string(options.showHelp) + ", batch " + std::to_string(options.batch) +
           ", lenient " + std::to_string(options.lenient) + ", format " +
           (options.format ? std::to_string(static_cast<int>(*options.format)) : "(none)") +
           ", jobs " + std::to_string(options.jobs.value_or(0)) + ", numbers " +
           Join(options.numbers);
}

// What parsing `arguments` gives: the options, or why they are refused.
std::string Outcome(const Arguments& arguments)
{
    // Folding a UsageError into its message lets one string comparison check accepted and refused
    // arguments alike; any other exception still escapes and fails the test.
    try {
        return Describe(ParseOptions(arguments));
    } catch (const UsageError& error) {
        return error.what();
    }
}

// Each pair must give the same Describe string or the same refusal, so the joined form carries
// exactly the value the spaced form would, down to an empty value and a value that holds '='.
TEST(CliOptions, AValueAfterAnEqualsSignIsTheValueAsTheNextArgumentIs)
{
    const struct {
        Arguments joined;
        Arguments apart;
    } cases[] = {
        {{"--table=t.txt", "01058800001"}, {"--table", "t.txt", "01058800001"}},
        {{"--add-table=a.dat", "--add-table=b.txt", "--print-table"},
         {"--add-table", "a.dat", "--add-table", "b.txt", "--print-table"}},
        {{"--encoding=gbk", "01058800001"}, {"--encoding", "gbk", "01058800001"}},
        {{"--batch", "--format=jsonl", "--jobs=4"},
         {"--batch", "--format", "jsonl", "--jobs", "4"}},
        {{"--batch=numbers.txt", "--lenient"}, {"--batch", "numbers.txt", "--lenient"}},
        {{"--batch=-"}, {"--batch", "-"}},
        // Only the first '=' ends the name.
        {{"--table=a=b.txt", "1"}, {"--table", "a=b.txt", "1"}},
        {{"--table=", "1"}, {"--table", "", "1"}},
    };
    // Outcomes are compared rather than success expected, so a pair that is refused must still be
    // refused with the same message.
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.joined), Outcome(c.apart)) << Join(c.joined);
}

// After "--", every argument is kept as a number in the order given, even one that begins with
// '-'. A lone "-" is a number too. A "--" taken as an option's value does not end option parsing.
TEST(CliOptions, ArgumentsAfterTwoHyphensAreNumbersInTheirPlace)
{
    const struct {
        Arguments arguments;
        Arguments numbers;
    } cases[] = {
        {{"--", "01058800001"}, {"01058800001"}},
        {{"--", "-1", "--caption", "--"}, {"-1", "--caption", "--"}},
        {{"1", "--caption", "2", "--", "3"}, {"1", "2", "3"}},
        {{"--table", "--", "1"}, {"1"}},  // "--" as the value of --table
        {{"-"}, {"-"}},
        {{"--"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Join(ParseOptions(c.arguments).numbers), Join(c.numbers)) << Join(c.arguments);
    // Because it comes after "--", --caption here is a number and not the flag, so showCaption
    // stays false.
    EXPECT_FALSE(ParseOptions({"--", "--caption"}).showCaption);
    EXPECT_EQ(ParseOptions({"--table", "--", "1"}).tablePath, "--");
    // With --batch, a "-" after "--" is taken as the batch file, just as it is without the
    // hyphens.
    EXPECT_EQ(Outcome({"--batch", "--", "-"}), Outcome({"--batch", "-"}));
}

// POSIXLY_CORRECT stops a plain getopt at the first operand: FILE here.
TEST(CliOptions, OptionsAfterTheBatchFileCountWithPosixlyCorrectSet)
{
    const Arguments arguments = {"--batch", "numbers.txt", "--format", "jsonl", "--jobs=2"};
    const std::string unset = Outcome(arguments);
    // The variable is set only around the second parse and removed before the comparison, so later
    // tests in this process parse without it; ASSERT stops the test if it cannot be set.
    ASSERT_EQ(setenv("POSIXLY_CORRECT", "1", 1), 0);
    const std::string set = Outcome(arguments);
    unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(set, unset);
}

// Each refusal must return exactly the UsageError message. The cases show that prefixes of long
// names are refused, that grouped short letters are checked one by one ("-hv" fails on v), and
// that an option that cannot apply is refused rather than ignored.
TEST(CliOptions, RefusesWhatItCannotRead)
{
    const struct {
        Arguments arguments;
        std::string error;
    } cases[] = {
        {{"--table"}, "--table needs a value"},
        {{"01058800001", "--add-table"}, "--add-table needs a value"},
        {{"--caption=yes", "1"}, "--caption takes no value"},
        {{"--print-table="}, "--print-table takes no value"},
        {{"--encoding=latin1", "1"}, "unknown encoding 'latin1' (use utf-8 or gbk)"},
        {{"--batch", "--jobs="}, "--jobs takes a whole number from 1 to 256, not ''"},
        {{"--batch", "--format=xml"}, "unknown format 'xml' (use tsv, jsonl or csv)"},
        // A shortened name would turn ambiguous once an option is added.
        {{"--tab", "t.txt", "1"}, "unknown option --tab"},
        {{"--cap=1"}, "unknown option --cap=1"},
        {{"--tab"}, "unknown option --tab"},
        {{"--colour", "1"}, "unknown option --colour"},
        {{"-x", "1"}, "unknown option -x"},
        {{"-hv"}, "unknown option -v"},
        {{"-1"}, "unknown option -1"},
        // The second would replace the first unseen.
        {{"--table", "a.txt", "--table=b.txt", "1"},
         "--table may be given once; use --add-table for more tables"},
        {{"--table=a.txt", "--print-table", "--table", "a.txt"},
         "--table may be given once; use --add-table for more tables"},
        {{"--batch=a.txt", "b.txt"},
         "--batch reads one FILE (or - for standard input), not numbers"},
        {{"--format=jsonl", "1"}, "--format applies to --batch only"},
        {{"--print-table", "--", "1"},
         "--print-table looks nothing up: give it no number and no --batch"},
        {{"--print-table", "--batch=-"},
         "--print-table looks nothing up: give it no number and no --batch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.arguments), c.error) << Join(c.arguments);
}

}  // namespace
}  // namespace kelvarin::cli
