#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvarin::cli {

enum class Encoding { Utf8, Gbk };
enum class RowFormat { Tsv, JsonLines, Csv };

// The most threads --jobs starts, given or by default.
inline constexpr int kMostJobs = 256;

struct Options {
    std::optional<std::string> tablePath;
    std::vector<std::string> addedTables;  // --add-table, in the order given
    bool printTable = false;
    bool autoAdjust = true;
    bool showCaption = false;
    Encoding encoding = Encoding::Utf8;
    bool showHelp = false;
    bool batch = false;
    bool lenient = false;             // numbers as people write them
    std::optional<RowFormat> format;  // given with --format; tsv otherwise
    std::optional<int> jobs;          // given with --jobs; one a processor otherwise
    // The numbers to look up; with --batch, at most one: the input file ("-" or none: stdin).
    std::vector<std::string> numbers;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name, as GNU tools do: a value
// after its option or after '=', operands anywhere, none but operands
// after "--". Throws UsageError. Uses getopt's process-wide state, so one
// thread at a time.
Options ParseOptions(const std::vector<std::string>& arguments);

extern const char* const kHelpText;

}  // namespace kelvarin::cli
