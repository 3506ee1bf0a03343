/*
 * Writes out a chunk's output and drives the bulk reading of the input. WriteOut sends the rows to
 * standard output and each message to standard error at the point in the rows where it was added,
 * then empties the chunk. ReadIntoChunks hands OrderedChunks one read of whole lines at a time.
 */
#include "number_chunk.h"

#include "descriptor_io.h"
#include "ordered_chunks.h"
#include "progress_bar.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <system_error>

namespace kelvarin::cli {
namespace {

void WriteRows(std::string_view rows)
{
    if (const int error = WriteAll(STDOUT_FILENO, rows))
        throw std::system_error(error, std::generic_category(), "cannot write the results");
}

}  // namespace

// Each message records how many row bytes came before it. Take a message added at 120 bytes, with
// 300 bytes of rows: bytes 0 to 120 go out, then the message, then 120 to 300.
void ChunkRows::WriteOut(uint64_t firstLine)
{
    const std::string_view rows = rows_;
    std::size_t written = 0;
    for (const Message& message : messages_) {
        WriteRows(rows.substr(written, message.rowsBefore - written));
        written = message.rowsBefore;
        // Unbuffered: on a terminal or pipe shared with the rows, it lands
        // between the rows before and after it.
        std::cerr << std::string("kelvarin-lookup: line ")
                         .append(std::to_string(firstLine + message.line))
                         .append(": ")
                         .append(message.text);
    }
    WriteRows(rows.substr(written));
    rows_.clear();
    messages_.clear();
    // Emptied here so that a worker that writes out early, before its chunk ends, can go on
    // appending.
    messageBytes_ = 0;
}

void ReadIntoChunks(int fd, OrderedChunks& chunks, ProgressBar* progress)
{
    LineBlockReader reader(fd, NumberChunk::kReadBytes);
    // Each call fills a worker's LineBlock with the next read and returns false at the end of
    // input. The bar is updated after every read, with bytes read and numbers done so far.
    chunks.Run([&](LineBlock& lines) {
        const bool read = reader.Next(lines);
        if (progress)
            progress->Update(reader.BytesRead(), chunks.NumbersDone());
        return read;
    });
}

}  // namespace kelvarin::cli
