#include "batch_lookup.h"

#include "field_text.h"
#include "line_reader.h"
#include "number_search.h"
#include "output_buffer.h"
#include "progress_bar.h"
#include "row_writer.h"
#include "written_number.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace kelvarin::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint64_t kNumbersBetweenProgressChecks = 4096;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The numbers' source: standard input, or a file opened and closed here.
class NumberInput final {
public:
    explicit NumberInput(const Options& options)
    {
        if (!options.numbers.empty() && options.numbers.front() != "-")
            Open(options.numbers.front());
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            return;
        if (S_ISDIR(status.st_mode)) {
            // No destructor runs for a constructor that throws.
            if (owned_)
                ::close(fd_);
            throw std::system_error(EISDIR, std::generic_category(), "cannot read " + name_);
        }
        if (S_ISREG(status.st_mode))
            regularFileBytes_ = static_cast<uint64_t>(status.st_size);
    }
    ~NumberInput()
    {
        if (owned_)
            ::close(fd_);
    }
    NumberInput(const NumberInput&) = delete;
    NumberInput& operator=(const NumberInput&) = delete;

    int Fd() const { return fd_; }
    // The size of a regular file, else 0.
    uint64_t RegularFileBytes() const { return regularFileBytes_; }

private:
    void Open(const std::string& path)
    {
        name_ = path;
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read " + path);
        owned_ = true;
    }

    std::string name_ = "standard input";
    int fd_ = STDIN_FILENO;
    bool owned_ = false;
    uint64_t regularFileBytes_ = 0;
};

// Only a person watching a terminal wants the bar, and only when the rows
// go elsewhere and the input has a known size.
std::unique_ptr<ProgressBar> ProgressFor(const NumberInput& input)
{
    if (input.RegularFileBytes() == 0 || !::isatty(STDERR_FILENO) || ::isatty(STDOUT_FILENO))
        return nullptr;
    return std::make_unique<ProgressBar>(STDERR_FILENO, input.RegularFileBytes());
}

class BatchLookup final {
public:
    BatchLookup(const LocationTable& table, const Options& options, OutputBuffer& out)
        : table_(table),
          autoAdjust_(options.autoAdjust),
          lenient_(options.lenient),
          rows_(table, options.encoding, options.format.value_or(RowFormat::Tsv), out,
                options.lenient),
          out_(out)
    {
    }

    // Looks up the number on line `lineNumber` of the input.
    void LookUp(std::string_view text, uint64_t lineNumber)
    {
        if (!lenient_) {
            LookUpNumber(text, text);
            return;
        }
        if (const std::string_view number = SearchForm(text); !number.empty()) {
            LookUpNumber(text, number);
            return;
        }
        const WrittenNumberReading reading = ReadWrittenNumber(text);
        if (!reading.Read()) {
            Refuse(text);
            // The reason follows the rows before it, where both go to one terminal.
            out_.Flush();
            std::string shown;
            AppendTsvField(shown, text);
            std::cerr << "kelvarin-lookup: line " << lineNumber << ": " << shown << ": "
                      << reading.reason << '\n';
            return;
        }
        LookUpNumber(text, reading.number);
    }

    void Refuse(std::string_view text)
    {
        rows_.WriteInvalid(text);
        status_ = kInvalidInput;
    }

    ExitStatus Status() const { return status_; }

private:
    void LookUpNumber(std::string_view input, std::string_view number)
    {
        if (!IsValidNumber(number)) {
            Refuse(input);
            return;
        }
        const BestMatch match = FindBestMatch(table_, number, autoAdjust_, scratch_);
        if (!match.Found()) {
            rows_.WriteNotFound(input, number);
            status_ = Worse(status_, kSomeNotFound);
            return;
        }
        for (const uint32_t entry : match.entries)
            rows_.WriteFound(input, number, match.level, entry);
    }

    const LocationTable& table_;
    bool autoAdjust_;
    bool lenient_;
    RowWriter rows_;
    OutputBuffer& out_;
    std::vector<uint32_t> scratch_;
    ExitStatus status_ = kAllFound;
};

}  // namespace

std::string_view TrimNumberLine(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

ExitStatus RunBatch(const LocationTable& table, const Options& options)
{
    const NumberInput input(options);
    OutputBuffer out(STDOUT_FILENO);
    // Rows found so far go out before waiting for more numbers, so that a
    // person typing them, or a pipe fed one at a time, sees each answer.
    LineReader reader(input.Fd(), [&out] { out.Flush(); });
    BatchLookup lookup(table, options, out);
    const std::unique_ptr<ProgressBar> progress = ProgressFor(input);
    uint64_t numbers = 0;
    uint64_t lineNumber = 0;
    std::string_view line;
    for (bool first = true; reader.Next(line); first = false) {
        ++lineNumber;
        if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            line.remove_prefix(kByteOrderMark.size());
        const std::string_view number = TrimNumberLine(line);
        const bool cut = reader.LastLineCut();
        if (number.empty() && !cut)
            continue;
        // A line cut for its length is no number, whatever its kept part shows.
        if (cut)
            lookup.Refuse(number);
        else
            lookup.LookUp(number, lineNumber);
        if (++numbers % kNumbersBetweenProgressChecks == 0 && progress)
            progress->Update(reader.BytesRead(), numbers);
    }
    out.Flush();
    if (progress)
        progress->Finish(numbers);
    return lookup.Status();
}

}  // namespace kelvarin::cli
