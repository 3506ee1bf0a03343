#pragma once

#include "table_lines.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Location tables kept as UTF-8 text: one "key,location" line per entry, LF
// or CR LF, blank lines skipped, a leading byte-order mark ignored.
namespace kelvarin {

// Why a table could not be read. what() says it in English, as
// kelvarin-lookup prints it; details() lets the desktop program say it in
// its own words.
class TableFileError : public std::runtime_error {
public:
    enum class Problem {
        Unreadable,  // the system refused to open or read it: systemError
        TooLarge,
        LineTooLong,        // line
        ControlCharacter,   // line, column
        NotUtf8,            // line, column
        NoCodePage936Code,  // line, column: a character code page 936 lacks
        Utf16,
        NoEntries,
        DamagedPhoneDat,
        OutOfMemory,
    };
    struct Details {
        Problem problem;
        std::string source;      // the file as named; empty for tables put together
        std::size_t line = 0;    // from 1; 0 when not about a line
        std::size_t column = 0;  // from 1; 0 when not about a column
        int systemError = 0;     // errno, for Unreadable
    };

    TableFileError(const std::string& message, Details details)
        : std::runtime_error(message), details_(std::move(details))
    {
    }
    const Details& details() const { return details_; }

private:
    Details details_;
};

// The longest line a table may hold, in bytes without its line break: far
// more than any key and location need, and a bound on what one line costs.
inline constexpr std::size_t kLongestTableLine = 64 * 1024;

// Checks the lines of a table text one at a time, as they are read, and
// keeps them in code page 936, in file order.
class TableTextParser final {
public:
    explicit TableTextParser(std::string sourceName) : sourceName_(std::move(sourceName)) {}

    // Takes the next line, without its '\n'. Throws TableFileError naming the
    // source and the line when it is longer than kLongestTableLine (a line
    // that long may be given in part), and the line and column of one that
    // is not valid UTF-8, holds a control character or a character that code
    // page 936 cannot encode; a first line that begins as UTF-16 text does
    // with its byte-order mark is refused as such at 1:1.
    void Add(std::string_view line);

    // Room for `bytes` bytes of converted lines.
    void Reserve(std::size_t bytes) { lines_.Reserve(bytes); }

    // The lines kept so far, handed over.
    TableLines TakeLines() { return std::move(lines_); }

private:
    [[noreturn]] void Refuse(TableFileError::Problem problem, std::size_t offset,
                             const std::string& reason) const;
    std::string_view WithoutByteOrderMark(std::string_view firstLine) const;

    std::string sourceName_;
    std::size_t lineNumber_ = 0;
    TableLines lines_;
    std::string gbk_;
};

// The lines of a whole table text in code page 936, in file order; throws
// TableFileError as TableTextParser::Add does.
std::vector<std::string> ParseTableText(std::string_view utf8Text, const std::string& sourceName);

}  // namespace kelvarin
