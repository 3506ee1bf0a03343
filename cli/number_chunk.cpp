#include "number_chunk.h"

#include "descriptor_io.h"
#include "ordered_chunks.h"
#include "progress_bar.h"

#include <unistd.h>

#include <iostream>
#include <system_error>

namespace kelvarin::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr uint64_t kNumbersBetweenProgressChecks = 4096;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

void WriteRows(std::string_view rows)
{
    if (const int error = WriteAll(STDOUT_FILENO, rows))
        throw std::system_error(error, std::generic_category(), "cannot write the results");
}

class ChunkReader final {
public:
    ChunkReader(int fd, OrderedChunks& chunks)
        : chunks_(chunks), reader_(fd, [this] { HandOver(); }), chunk_(chunks.Spare())
    {
    }

    // Reads to the end of the input; `progress` (may be null) follows it.
    uint64_t ReadAll(ProgressBar* progress)
    {
        std::string_view line;
        for (bool first = true; reader_.Next(line); first = false) {
            ++lineNumber_;
            if (first && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
                line.remove_prefix(kByteOrderMark.size());
            const std::string_view number = TrimNumberLine(line);
            const bool cut = reader_.LastLineCut();
            if (number.empty() && !cut)
                continue;
            chunk_.Add(number, lineNumber_, cut);
            if (chunk_.Full())
                HandOver();
            if (++numbers_ % kNumbersBetweenProgressChecks == 0 && progress)
                progress->Update(reader_.BytesRead(), numbers_);
        }
        HandOver();
        return numbers_;
    }

private:
    void HandOver()
    {
        if (!chunk_.Empty())
            chunks_.Submit(std::exchange(chunk_, chunks_.Spare()));
    }

    OrderedChunks& chunks_;
    LineReader reader_;
    NumberChunk chunk_;
    uint64_t lineNumber_ = 0;
    uint64_t numbers_ = 0;
};

}  // namespace

void ChunkRows::WriteOut()
{
    const std::string_view rows = rows_;
    std::size_t written = 0;
    for (const auto& [offset, message] : messages_) {
        WriteRows(rows.substr(written, offset - written));
        written = offset;
        // Unbuffered: on a terminal or pipe shared with the rows, it lands
        // between the rows before and after it.
        std::cerr << message;
    }
    WriteRows(rows.substr(written));
    rows_.clear();
    messages_.clear();
    messageBytes_ = 0;
}

std::string_view TrimNumberLine(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

uint64_t ReadIntoChunks(int fd, OrderedChunks& chunks, ProgressBar* progress)
{
    return ChunkReader(fd, chunks).ReadAll(progress);
}

}  // namespace kelvarin::cli
