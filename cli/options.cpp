#include "options.h"

namespace kelvarin::cli {

const char* const kHelpText =
    "Usage: kelvarin-lookup [OPTION]... NUMBER...\n"
    "  or:  kelvarin-lookup --batch [FILE|-] [OPTION]...\n"
    "  or:  kelvarin-lookup --print-table [--table FILE] [--add-table FILE]...\n"
    "\n"
    "Prints where each Chinese telephone NUMBER (area code with its 0 and the\n"
    "local number, 11 or 12 digits) is registered, as the desktop program's\n"
    "results log shows it.\n"
    "\n"
    "  --table FILE       use FILE instead of the built-in table: UTF-8 text, one\n"
    "                     \"key,location\" line per entry, or a phone.dat file\n"
    "  --add-table FILE   add the lines of FILE (text or phone.dat) to the table;\n"
    "                     may be given more than once. Every line is kept: a key\n"
    "                     in two tables answers with the locations of both\n"
    "  --print-table      write the table as loaded (after --add-table, in list\n"
    "                     order) as UTF-8 \"key,location\" lines, and exit\n"
    "  --no-auto-adjust   compare the first 6 digits only\n"
    "  --caption          after each number, print the precision reached\n"
    "  --lenient          read numbers as people write them: +86 or 0086, the\n"
    "                     trunk 0 or (0), spaces, hyphens, dots, parentheses,\n"
    "                     slashes, full-width digits, tel: addresses, an\n"
    "                     extension (dropped); a mobile number dialled with a\n"
    "                     leading 0. A number of another country is refused.\n"
    "                     With --batch, a fourth column (JSON Lines: \"looked_up\")\n"
    "                     gives the number looked up\n"
    "  --encoding gbk     write code page 936 with CR LF, as the desktop program\n"
    "                     saves its log (default utf-8 with LF); with --batch,\n"
    "                     the locations are code page 936 and rows still end in LF\n"
    "  --help             show this text\n"
    "\n"
    "Bulk lookups:\n"
    "  --batch [FILE|-]   read numbers from FILE (or standard input), one a line;\n"
    "                     blank lines are skipped, spaces and tabs around a number\n"
    "                     ignored, CR LF accepted. Writes one row per location\n"
    "                     found: number, precision level (6 to 12), location.\n"
    "                     A number that finds nothing gets one row with an empty\n"
    "                     level and location; an invalid one the level \"invalid\".\n"
    "                     A progress bar goes to standard error when it is a\n"
    "                     terminal, standard output is not and FILE is a file.\n"
    "  --format tsv       tab-separated rows (the default)\n"
    "  --format jsonl     one JSON object a row: {\"number\":\"...\",\"level\":10,\n"
    "                     \"location\":\"...\"}, level and location null when\n"
    "                     nothing was found, level \"invalid\" for an invalid number\n"
    "  --jobs N           look up on N threads (1 to 256; default: one for each\n"
    "                     processor); the rows keep the input's order\n"
    "\n"
    "Exit status:\n"
    "  0                  every number was found\n"
    "  1                  a number found nothing\n"
    "  2                  a number was invalid, an option was wrong, the table\n"
    "                     could not be read or held no entry, or the output could\n"
    "                     not be written\n";

namespace {

Encoding ParseEncoding(const std::string& name)
{
    if (name == "utf-8" || name == "utf8")
        return Encoding::Utf8;
    if (name == "gbk")
        return Encoding::Gbk;
    throw UsageError("unknown encoding '" + name + "' (use utf-8 or gbk)");
}

int ParseJobs(const std::string& text)
{
    const bool digits = !text.empty() && text.size() <= 3 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int jobs = digits ? std::stoi(text) : 0;
    if (jobs < 1 || jobs > kMostJobs)
        throw UsageError("--jobs takes a whole number from 1 to 256, not '" + text + "'");
    return jobs;
}

RowFormat ParseRowFormat(const std::string& name)
{
    if (name == "tsv")
        return RowFormat::Tsv;
    if (name == "jsonl")
        return RowFormat::JsonLines;
    throw UsageError("unknown format '" + name + "' (use tsv or jsonl)");
}

void CheckCombination(const Options& options)
{
    if (options.format && !options.batch)
        throw UsageError("--format applies to --batch only");
    if (options.jobs && !options.batch)
        throw UsageError("--jobs applies to --batch only");
    if (options.batch && options.numbers.size() > 1)
        throw UsageError("--batch reads one FILE (or - for standard input), not numbers");
    if (options.printTable && (options.batch || !options.numbers.empty()))
        throw UsageError("--print-table looks nothing up: give it no number and no --batch");
    if (options.printTable && (options.showCaption || options.lenient || !options.autoAdjust))
        throw UsageError(
            "--print-table looks nothing up: --caption, --lenient and "
            "--no-auto-adjust do not apply");
    if (options.printTable && options.encoding == Encoding::Gbk)
        throw UsageError("--print-table writes UTF-8, which --table and --add-table read");
    if (options.batch && options.showCaption)
        throw UsageError("--caption does not apply to --batch: every row has its level");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h")
            options.showHelp = true;
        else if (argument == "--table")
            options.tablePath = value();
        else if (argument == "--add-table")
            options.addedTables.push_back(value());
        else if (argument == "--print-table")
            options.printTable = true;
        else if (argument == "--no-auto-adjust")
            options.autoAdjust = false;
        else if (argument == "--caption")
            options.showCaption = true;
        else if (argument == "--encoding")
            options.encoding = ParseEncoding(value());
        else if (argument == "--lenient")
            options.lenient = true;
        else if (argument == "--batch")
            options.batch = true;
        else if (argument == "--format")
            options.format = ParseRowFormat(value());
        else if (argument == "--jobs")
            options.jobs = ParseJobs(value());
        else if (argument.size() > 1 && argument.rfind("--", 0) == 0)
            throw UsageError("unknown option " + argument);
        else
            options.numbers.push_back(argument);
    }
    CheckCombination(options);
    return options;
}

}  // namespace kelvarin::cli
