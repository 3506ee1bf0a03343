/*
 * Turns one written cell into a RowAnswer. NumberIn trims and reads the cell into 11 or 12 digits,
 * or into nothing. LookUp parses those digits into an integer and searches the table. NumberText
 * rebuilds the digits from the integer and their count.
 */
#include "bulk_row_lookup.h"

#include "number_text.h"
#include "written_number.h"

#include <charconv>

namespace kelvarin::bulk {

std::string RowAnswer::NumberText() const
{
    if (numberLength == 0)
        return {};
    // Zeros fill the front: the number 10123456789 with length 12 gives 010123456789.
    std::string text(numberLength, '0');
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    std::copy(digits.data(), end, text.end() - static_cast<std::ptrdiff_t>(length));
    return text;
}

std::string NumberIn(std::string_view written, bool storedAsNumber)
{
    const std::string_view text = TrimmedNumber(written);
    std::string number = ReadWrittenNumber(text).number;
    // A reading may drop a country code from stored digits, never add a 0.
    if (storedAsNumber && !text.ends_with(number))
        return {};
    return IsValidNumber(number) ? number : std::string();
}

RowAnswer RowLookup::LookUp(std::string_view written, bool storedAsNumber)
{
    RowAnswer row;
    const std::string number = NumberIn(written, storedAsNumber);
    if (number.empty())
        return row;
    // The digits are 11 or 12 long, so they always fit in the 64-bit field.
    std::from_chars(number.data(), number.data() + number.size(), row.number);
    row.numberLength = static_cast<uint8_t>(number.size());
    const BestMatch match = FindBestMatch(answers_.Table(), number, autoAdjust_, scratch_);
    row.level = static_cast<uint8_t>(match.level);
    if (!match.Found()) {
        row.status = RowStatus::NotFound;
        return row;
    }
    row.status = RowStatus::Found;
    row.answer = answers_.IdOf(match);
    return row;
}

}  // namespace kelvarin::bulk
