/*
 * Turns the command line into Options. getopt_long runs in "-" mode, so operands come back in
 * their place as kOperand. Take records each option, and Refuse throws UsageError for a refused,
 * shortened or unknown one. Arguments after "--" are all operands. CheckCombination runs last,
 * once every option is known, so the order in which options are given never changes what is
 * refused.
 */
#include "options.h"

#include "long_options.h"

#include <getopt.h>

#include <string_view>

namespace kelvarin::cli {

const char* const kHelpText =
    "Usage: kelvarin-lookup [OPTION]... [--] NUMBER...\n"
    "  or:  kelvarin-lookup --batch [FILE|-] [OPTION]...\n"
    "  or:  kelvarin-lookup --print-table [--table FILE] [--add-table FILE]...\n"
    "\n"
    "Prints where each Chinese telephone NUMBER (area code with its 0 and the\n"
    "local number, 11 or 12 digits) is registered, as the desktop program's\n"
    "results log shows it.\n"
    "\n"
    "An option's value is the next argument or follows an equals sign, as in\n"
    "--table=FILE; --batch=FILE names the input too. Options and numbers may\n"
    "come in any order. Every argument after -- is a NUMBER (or the FILE of\n"
    "--batch), even one that begins with a hyphen.\n"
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
    "                     extension after ext., # or 转 (dropped); a mobile\n"
    "                     number dialled with a leading 0. A number of another\n"
    "                     country, or text of more than 250 characters, is\n"
    "                     refused. With --batch, a last column (\"looked_up\")\n"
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
    "                     \"entries\":1,\"location\":\"...\",\"kind\":\"mobile\",\n"
    "                     \"province\",\"city\",\"carrier\",\"area_code\",\"postcode\"}\n"
    "                     (entries: how many the answer lists; a field is null\n"
    "                     when the table does not give it), level and location\n"
    "                     null when nothing was found, level \"invalid\" for an\n"
    "                     invalid number\n"
    "  --format csv       one row a number, after a header row: number,valid,\n"
    "                     level,entries,location,province,city,carrier,area_code,\n"
    "                     postcode; the locations of several entries joined\n"
    "                     with \"；\" and the fields of the first; in UTF-8 with a\n"
    "                     byte-order mark, for Excel\n"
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

// What getopt_long gives back for each option; 1 is what it gives for a
// NUMBER (or FILE) in "-" mode.
enum OptionId : int {
    kOperand = 1,
    kHelp = 'h',
    // Long-only options start at 256, above any byte value. They cannot clash with a short letter
    // such as 'h', nor with the ':' and '?' results.
    kTable = 256,
    kAddTable,
    kPrintTable,
    kNoAutoAdjust,
    kCaption,
    kEncoding,
    kLenient,
    kBatch,
    kFormat,
    kJobs,
};

// The last, all-null entry ends the array for getopt_long. IsShortenedOrUnknown skips it because
// it tests for a null name.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"table", required_argument, nullptr, kTable},
    {"add-table", required_argument, nullptr, kAddTable},
    {"print-table", no_argument, nullptr, kPrintTable},
    {"no-auto-adjust", no_argument, nullptr, kNoAutoAdjust},
    {"caption", no_argument, nullptr, kCaption},
    {"encoding", required_argument, nullptr, kEncoding},
    {"lenient", no_argument, nullptr, kLenient},
    // --batch FILE is an operand; --batch=FILE names it here.
    {"batch", optional_argument, nullptr, kBatch},
    {"format", required_argument, nullptr, kFormat},
    {"jobs", required_argument, nullptr, kJobs},
    {nullptr, 0, nullptr, 0},
};

// "-": operands come back in place as kOperand, whatever POSIXLY_CORRECT
// says, so that `--batch FILE --format jsonl` reads alike everywhere.
// ":": a missing value comes back as ':', told apart from an unknown option.
constexpr char kShortOptions[] = "-:h";

// Two spellings give UTF-8; any other name is refused with the choices listed.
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
    // At most three digits, so stoi can neither overflow nor throw. "0", "-1", "1e3" and "" all
    // give 0 and fall into the same refusal.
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
    if (name == "csv")
        return RowFormat::Csv;
    throw UsageError("unknown format '" + name + "' (use tsv, jsonl or csv)");
}

// Each rule throws the first mismatch it finds, so only one message is given even when several
// options clash.
void CheckCombination(const Options& options)
{
    // These two tests ask whether --format and --jobs were given at all. Neither means anything
    // outside bulk mode.
    if (options.format && !options.batch)
        throw UsageError("--format applies to --batch only");
    if (options.jobs && !options.batch)
        throw UsageError("--jobs applies to --batch only");
    // In bulk mode the one operand is the FILE, and --batch=FILE is stored as an operand too. So
    // "--batch=a b" is refused like "--batch a b".
    if (options.batch && options.numbers.size() > 1)
        throw UsageError("--batch reads one FILE (or - for standard input), not numbers");
    if (options.printTable && (options.batch || !options.numbers.empty()))
        throw UsageError("--print-table looks nothing up: give it no number and no --batch");
    if (options.printTable && (options.showCaption || options.lenient || !options.autoAdjust))
        throw UsageError(
            "--print-table looks nothing up: --caption, --lenient and "
            "--no-auto-adjust do not apply");
    // The table is printed only as UTF-8, because that is what the table files it feeds are read
    // as.
    if (options.printTable && options.encoding == Encoding::Gbk)
        throw UsageError("--print-table writes UTF-8, which --table and --add-table read");
    // Bulk rows already carry their level, so a caption would have nothing to add.
    if (options.batch && options.showCaption)
        throw UsageError("--caption does not apply to --batch: every row has its level");
}

// The value is optarg: null for options without one, and for --batch when no "=FILE" was given.
void Take(Options& options, OptionId id, const char* value)
{
    switch (id) {
        case kOperand: options.numbers.emplace_back(value); return;
        case kHelp: options.showHelp = true; return;
        case kTable:
            // A second --table would replace the first unseen; --add-table adds.
            if (options.tablePath)
                throw UsageError("--table may be given once; use --add-table for more tables");
            options.tablePath = value;
            return;
        case kAddTable: options.addedTables.emplace_back(value); return;
        case kPrintTable: options.printTable = true; return;
        case kNoAutoAdjust: options.autoAdjust = false; return;
        case kCaption: options.showCaption = true; return;
        case kEncoding: options.encoding = ParseEncoding(value); return;
        case kLenient: options.lenient = true; return;
        // "--batch=FILE" brings its FILE here. "--batch FILE" brings a null value, and FILE comes
        // later as kOperand, so both end in numbers.
        case kBatch:
            options.batch = true;
            if (value != nullptr)
                options.numbers.emplace_back(value);
            return;
        case kFormat: options.format = ParseRowFormat(value); return;
        case kJobs: options.jobs = ParseJobs(value); return;
    }
}

// Refuses `argument`: a shortened or unknown name, or what getopt_long
// refused, as ':' (a value missing) or '?'.
[[noreturn]] void Refuse(int result, std::string_view argument)
{
    // Long options are worded by LongOptionFault. A short one is refused by name through optopt,
    // so "-x" gives "unknown option -x".
    if (std::optional<std::string> fault = LongOptionFault(result, argument, kLongOptions))
        throw UsageError(*fault);
    throw UsageError("unknown option -" + std::string(1, static_cast<char>(optopt)));
}

}  // namespace

// Builds its own argument vector from copies. getopt_long may reorder the pointers, but never the
// caller's strings.
Options ParseOptions(const std::vector<std::string>& arguments)
{
    ArgumentVector argv("kelvarin-lookup", arguments);
    Options options;
    optind = 0;  // a scan of its own: glibc starts over, forgetting an earlier one
    opterr = 0;  // the messages are ours
    for (;;) {
        // The argument being read: a run of short options stays at optind
        // until its last letter.
        const int at = optind == 0 ? 1 : optind;
        const int result =
            getopt_long(argv.Count(), argv.Data(), kShortOptions, kLongOptions, nullptr);
        if (result == -1)
            break;
        // getopt_long accepts a shortened name and returns its option as if given whole. So the
        // whole-name check runs on every result, not only on ':' or '?'. For an operand such as
        // "0101234567" the check is false, since it does not start with "--".
        if (result == ':' || result == '?' || IsShortenedOrUnknown(argv.At(at), kLongOptions))
            Refuse(result, argv.At(at));
        // Every result reaching here is one of the ids in kLongOptions or kOperand. Refused
        // results have already thrown.
        Take(options, static_cast<OptionId>(result), optarg);
    }
    // After "--", every argument is an operand.
    for (int i = optind; i < argv.Count(); ++i)
        options.numbers.emplace_back(argv.At(i));
    // The combination checks run on the full Options, operands after "--" included.
    CheckCombination(options);
    return options;
}

}  // namespace kelvarin::cli
