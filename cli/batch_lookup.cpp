#include "batch_lookup.h"

#include "descriptor_io.h"
#include "field_text.h"
#include "number_chunk.h"
#include "number_search.h"
#include "ordered_chunks.h"
#include "progress_bar.h"
#include "row_parts.h"
#include "row_writer.h"
#include "written_number.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kelvarin::cli {
namespace {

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

// Looks up the numbers of a chunk and hands its rows over to be written in
// order; output beyond ChunkRows::kHeldBytes goes out early, once the turn
// has come.
class BatchLookup final : public ChunkWorker {
public:
    BatchLookup(const LocationTable& table, const Options& options, RowParts& rowParts)
        : table_(table),
          autoAdjust_(options.autoAdjust),
          lenient_(options.lenient),
          csv_(options.format == RowFormat::Csv),
          rowParts_(rowParts),
          rows_(options.encoding, options.format.value_or(RowFormat::Tsv), out_.Rows(),
                options.lenient),
          locationSeparator_(options.encoding == Encoding::Gbk ? "\xA3\xBB" : "\xEF\xBC\x9B")
    {
    }

    void Process(const NumberChunk& chunk, WritingTurn& turn) override
    {
        const ChunkCounts counts =
            ForEachNumber(chunk, [&](std::string_view number, uint64_t line, bool cut) {
                // A line cut for its length is no number, whatever its kept part shows.
                if (cut)
                    Refuse(number);
                else
                    LookUp(number, line);
                if (out_.Bytes() >= ChunkRows::kHeldBytes)
                    out_.WriteOut(turn.Wait());
            });
        turn.Finish(out_, counts);
    }

    ExitStatus Status() const { return status_; }

private:
    // Looks up the number on line `line` of the chunk.
    void LookUp(std::string_view text, uint64_t line)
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
            std::string message;
            AppendTsvField(message, text);
            message.append(": ").append(reading.reason).push_back('\n');
            out_.AddLineMessage(line, std::move(message));
            return;
        }
        LookUpNumber(text, reading.number);
    }

    void Refuse(std::string_view text)
    {
        rows_.WriteInvalid(text);
        status_ = kInvalidInput;
    }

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
        if (csv_)
            WriteJoined(input, number, match);
        else
            WriteEachEntry(input, number, match);
    }

    void WriteEachEntry(std::string_view input, std::string_view number, const BestMatch& match)
    {
        rowParts_.ForEach(match, keyScratch_,
                          [&](std::string_view location, std::string_view fields) {
                              rows_.WriteFound(input, number, match.level, match.entries.size(),
                                               location, fields);
                          });
    }

    // One row for all entries: their locations joined, the first one's fields.
    // An answer of one entry, the most common, is written without a copy.
    void WriteJoined(std::string_view input, std::string_view number, const BestMatch& match)
    {
        std::string_view joined;
        std::string_view firstFields;
        bool first = true;
        rowParts_.ForEach(match, keyScratch_,
                          [&](std::string_view location, std::string_view fields) {
                              if (first) {
                                  joined = location;
                                  firstFields = fields;
                                  first = false;
                                  return;
                              }
                              if (joined.data() != locations_.data())
                                  locations_.assign(joined);
                              locations_.append(locationSeparator_).append(location);
                              joined = locations_;
                          });
        rows_.WriteFound(input, number, match.level, match.entries.size(), joined, firstFields);
    }

    const LocationTable& table_;
    bool autoAdjust_;
    bool lenient_;
    bool csv_;
    RowParts& rowParts_;
    ChunkRows out_;
    RowWriter rows_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> keyScratch_;
    // A full-width semicolon, as Chinese text separates list items.
    std::string_view locationSeparator_;
    std::string locations_;
    ExitStatus status_ = kAllFound;
};

}  // namespace

int DefaultJobs()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0)
        return std::min(CPU_COUNT(&cpus), kMostJobs);
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostJobs);
}

ExitStatus RunBatch(const LocationTable& table, const Options& options)
{
    const NumberInput input(options);
    const std::unique_ptr<ProgressBar> progress = ProgressFor(input);
    RowParts rowParts(table, options.encoding, options.format.value_or(RowFormat::Tsv));
    if (options.format == RowFormat::Csv)
        if (const int error = WriteAll(STDOUT_FILENO, CsvHeader(options.encoding, options.lenient)))
            throw std::system_error(error, std::generic_category(), "cannot write the results");
    OrderedChunks chunks(options.jobs.value_or(DefaultJobs()),
                         [&] { return std::make_unique<BatchLookup>(table, options, rowParts); });
    ReadIntoChunks(input.Fd(), chunks, progress.get());
    if (progress)
        progress->Finish(chunks.NumbersDone());
    ExitStatus status = kAllFound;
    for (const auto& worker : chunks.Workers())
        status = Worse(status, static_cast<const BatchLookup&>(*worker).Status());
    return status;
}

}  // namespace kelvarin::cli
