/*
 * Checks UTF-8 table text line by line and keeps each line in code page 936. Add strips a leading
 * byte-order mark and a trailing CR, enforces the length limit, skips blank lines, and refuses
 * control characters and failed conversions through Refuse, which throws. ParseTableText splits
 * the text on '\n', feeds each piece to a parser, and copies the kept lines out as strings.
 */
#include "table_text.h"

#include "gbk_text.h"

namespace kelvarin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a UTF-16 file begins with, either byte order.
constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};

std::size_t FirstControlCharacter(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // Tab is below 0x20, so it counts as a control character. A CR is refused unless it ends
        // the line, since Add strips only a trailing one.
        if (c < 0x20 || c == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

void TableTextParser::Add(std::string_view line)
{
    // Counted before any check, blank lines included, so each error names the file's own line
    // number.
    ++lineNumber_;
    if (lineNumber_ == 1)
        line = WithoutByteOrderMark(line);
    // Only one CR is removed, after the mark on the first line.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Measured after the mark and the CR are gone; this error gives a line but no column.
    if (line.size() > kLongestTableLine)
        throw TableFileError(sourceName_ + ":" + std::to_string(lineNumber_) +
                                 ": line longer than " + std::to_string(kLongestTableLine) +
                                 " bytes",
                             {TableFileError::Problem::LineTooLong, sourceName_, lineNumber_});
    if (line.empty())
        return;
    const std::size_t control = FirstControlCharacter(line);
    if (control != std::string_view::npos)
        Refuse(TableFileError::Problem::ControlCharacter, control, "holds a control character");
    try {
        // gbk_ is passed as the output for every line, so one buffer is reused across lines.
        GbkFromUtf8(line, gbk_);
    } catch (const TextEncodingError& error) {
        // Refuse never returns, so a line that fails conversion is never appended.
        Refuse(error.kind() == TextEncodingError::Kind::InvalidUtf8
                   ? TableFileError::Problem::NotUtf8
                   : TableFileError::Problem::NoCodePage936Code,
               error.offset(), error.what());
    }
    lines_.Append(gbk_);
}

void TableTextParser::Refuse(TableFileError::Problem problem, std::size_t offset,
                             const std::string& reason) const
{
    throw TableFileError(sourceName_ + ":" + std::to_string(lineNumber_) + ":" +
                             std::to_string(offset + 1) + ": " + reason,
                         {problem, sourceName_, lineNumber_, offset + 1});
}

std::string_view TableTextParser::WithoutByteOrderMark(std::string_view firstLine) const
{
    // Said plainly: as UTF-8 it would be refused for a NUL byte.
    for (const std::string_view mark : kUtf16Marks)
        if (firstLine.substr(0, mark.size()) == mark)
            Refuse(TableFileError::Problem::Utf16, 0, "is UTF-16 text, not UTF-8");
    // This is reached only when neither UTF-16 mark matched; only the first line's start is
    // checked.
    if (firstLine.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        firstLine.remove_prefix(kByteOrderMark.size());
    return firstLine;
}

std::vector<std::string> ParseTableText(std::string_view utf8Text, const std::string& sourceName)
{
    TableTextParser parser(sourceName);
    while (!utf8Text.empty()) {
        const std::size_t end = utf8Text.find('\n');
        parser.Add(utf8Text.substr(0, end));
        // For "a\nb" this yields "a" then "b". For "a\n" the text is empty after "a", so no
        // trailing empty line is added.
        utf8Text.remove_prefix(end == std::string_view::npos ? utf8Text.size() : end + 1);
    }
    const TableLines lines = parser.TakeLines();
    std::vector<std::string> gbkLines;
    gbkLines.reserve(lines.Count());
    for (std::size_t i = 0; i < lines.Count(); ++i)
        gbkLines.emplace_back(lines[i]);
    return gbkLines;
}

}  // namespace kelvarin
