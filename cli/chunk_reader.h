#pragma once

#include "ordered_chunks.h"
#include "progress_bar.h"

#include <cstdint>
#include <string_view>

// The input of a bulk lookup, read into chunks of numbers.
namespace kelvarin::cli {

// The number on a line of input: without the spaces, tabs and carriage
// returns around it.
std::string_view TrimNumberLine(std::string_view line);

// Reads `fd` to its end and hands its numbers to `chunks`: without a byte
// order mark at the start, blank lines and the blanks around a number, and a
// line too long for the reader marked cut. The chunk being filled goes before
// each read, which may wait, so that a person typing numbers, or a pipe fed
// one at a time, sees each answer. `progress` (may be null) follows the
// reading. Returns how many numbers (and cut lines) there were.
uint64_t ReadIntoChunks(int fd, OrderedChunks& chunks, ProgressBar* progress);

}  // namespace kelvarin::cli
