// kelvarin-lookup: the lookup of the desktop program for scripts and terminals.
#include "batch_lookup.h"
#include "descriptor_io.h"
#include "exit_status.h"
#include "gbk_text.h"
#include "number_search.h"
#include "options.h"
#include "program_table.h"
#include "shipped_table.h"
#include "system_texts.h"
#include "written_number.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace kelvarin;
using cli::ExitStatus;

// Collects output and writes it to a file descriptor in large blocks.
class OutputBuffer final {
public:
    // What is still collected when the buffer goes is lost: call Flush.
    explicit OutputBuffer(int fd) : fd_(fd) { buffer_.reserve(kBlockBytes); }

    // Flushes first when the text would not fit the block. A text longer than the whole block is
    // then appended in one piece, and the buffer grows past kBlockBytes.
    void Append(std::string_view text)
    {
        if (text.size() > kBlockBytes - buffer_.size())
            Flush();
        buffer_.append(text);
    }

    // Writes what is collected; throws std::system_error when writing fails.
    void Flush()
    {
        // WriteAll gives zero on success and an error number otherwise. The buffer is cleared only
        // after a full write, so a throw keeps what was collected.
        if (const int error = cli::WriteAll(fd_, buffer_))
            throw std::system_error(error, std::generic_category(), "cannot write the results");
        buffer_.clear();
    }

private:
    static constexpr std::size_t kBlockBytes = 1 << 20;

    int fd_;
    std::string buffer_;
};

class LineWriter final {
public:
    LineWriter(cli::Encoding encoding, OutputBuffer& out) : encoding_(encoding), out_(out) {}

    // Table lines are code page 936. With Gbk they are copied as they are and end in CR LF; with
    // UTF-8 each is converted and ends in LF.
    void Write(std::string_view gbkLine) const
    {
        if (encoding_ == cli::Encoding::Gbk) {
            out_.Append(gbkLine);
            out_.Append("\r\n");
        } else {
            out_.Append(Utf8FromGbk(gbkLine));
            out_.Append("\n");
        }
    }

private:
    cli::Encoding encoding_;
    OutputBuffer& out_;
};

LocationTable LoadTable(const cli::Options& options)
{
    return ReadChosenTable(TableChoice{options.tablePath, options.addedTables},
                           ShippedTableImage());
}

// Always writes UTF-8, which CheckCombination enforces by refusing --encoding gbk with
// --print-table. The output can then be read back with --table.
ExitStatus PrintTable(const LocationTable& table)
{
    OutputBuffer out(STDOUT_FILENO);
    const LineWriter writer(cli::Encoding::Utf8, out);
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        writer.Write(table.EntryText(i));
    out.Flush();
    return cli::kAllFound;
}

ExitStatus LookUpAll(const LocationTable& table, const cli::Options& options)
{
    // Written through a buffer that reports a failed write, such as a full disk.
    OutputBuffer out(STDOUT_FILENO);
    const LineWriter writer(options.encoding, out);
    ExitStatus status = cli::kAllFound;
    for (const std::string& written : options.numbers) {
        // Without --lenient the argument goes on as the number unchanged. IsValidNumber below
        // still checks it.
        const WrittenNumberReading reading =
            options.lenient ? ReadWrittenNumber(written) : WrittenNumberReading{written, {}};
        if (!reading.Read()) {
            // Flushes before writing to standard error, so that on a shared terminal the message
            // comes after the rows of the numbers before it.
            out.Flush();
            std::cerr << "kelvarin-lookup: " << written << ": " << reading.reason << '\n';
            status = cli::kInvalidInput;
            continue;
        }
        const std::string& number = reading.number;
        if (!IsValidNumber(number)) {
            out.Flush();
            std::cerr << kInputErrorText << '\n';
            status = cli::kInvalidInput;
            continue;
        }
        // Only the first callback writes. Text given to the second is dropped.
        const LookupOutput output{[&](std::string_view line) { writer.Write(line); },
                                  [](std::string_view) {}};
        const LookupResult result = SearchLocations(table, number, options.autoAdjust, output);
        // The caption follows the rows of its own number and uses the final level the search
        // reached.
        if (options.showCaption)
            writer.Write(PrecisionCaption(result.finalLevel));
        // Worse keeps the worse of the two statuses, so a later number that is found cannot undo
        // an earlier miss.
        if (!result.found)
            status = cli::Worse(status, cli::kSomeNotFound);
    }
    out.Flush();
    return status;
}

}  // namespace

// Any exception becomes kInvalidInput (exit status 2 in the help text), with its message on
// standard error. This covers a usage error, a table that cannot be read and a failed write.
int main(int argc, char** argv)
{
    try {
        const cli::Options options =
            cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.showHelp) {
            OutputBuffer out(STDOUT_FILENO);
            out.Append(cli::kHelpText);
            out.Flush();
            return cli::kAllFound;
        }
        // The checks run in this order: --help wins over everything else. The table is loaded only
        // after that, and only for the mode chosen.
        if (options.printTable)
            return PrintTable(LoadTable(options));
        if (options.batch)
            return cli::RunBatch(LoadTable(options), options);
        if (options.numbers.empty())
            throw cli::UsageError("no number given (see --help)");
        return LookUpAll(LoadTable(options), options);
    } catch (const std::exception& error) {
        std::cerr << "kelvarin-lookup: " << error.what() << '\n';
        return cli::kInvalidInput;
    }
}
