#pragma once

#include "bulk_answer_book.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One cell of a list looked up as kelvarin-lookup --batch --lenient looks up
// a line: its blanks around dropped, read as people write numbers, then
// searched. A number a sheet stored as a number is looked up as written:
// its leading 0, if it had one, is lost, and the reading never puts one back.
namespace kelvarin::bulk {

enum class RowStatus : uint8_t { Invalid, NotFound, Found };

// What a row found, in 16 bytes.
struct RowAnswer {
    uint64_t number = 0;  // the digits looked up, as an integer
    uint32_t answer = 0;  // the AnswerBook's id, when found
    RowStatus status = RowStatus::Invalid;
    uint8_t numberLength = 0;  // 11 or 12; 0 for an invalid row
    uint8_t level = 0;         // the precision level found at

    // The digits looked up, their leading zeros back; empty for an invalid row.
    std::string NumberText() const;
};

class RowLookup final {
public:
    RowLookup(AnswerBook& answers, bool autoAdjust) : answers_(answers), autoAdjust_(autoAdjust) {}

    // Not safe to share between threads: each worker has its own.
    RowAnswer LookUp(std::string_view written, bool storedAsNumber);

private:
    AnswerBook& answers_;
    bool autoAdjust_;
    std::vector<uint32_t> scratch_;
};

// The number `written` holds, as LookUp reads it: 11 or 12 digits, or
// empty when it holds none.
std::string NumberIn(std::string_view written, bool storedAsNumber);

}  // namespace kelvarin::bulk
