#include "table_file.h"

#include "gbk_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace kelvarin {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a UTF-16 file begins with, either byte order.
constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};

[[noreturn]] void RefuseLine(const std::string& sourceName, std::size_t lineNumber,
                             std::size_t offset, const std::string& reason)
{
    throw TableFileError(sourceName + ":" + std::to_string(lineNumber) + ":" +
                         std::to_string(offset + 1) + ": " + reason);
}

std::size_t FirstControlCharacter(std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F)
            return i;
    }
    return std::string_view::npos;
}

std::string ConvertLine(std::string_view line, const std::string& sourceName,
                        std::size_t lineNumber)
{
    const std::size_t control = FirstControlCharacter(line);
    if (control != std::string_view::npos)
        RefuseLine(sourceName, lineNumber, control, "holds a control character");
    try {
        return GbkFromUtf8(line);
    } catch (const TextEncodingError& error) {
        RefuseLine(sourceName, lineNumber, error.offset(), error.what());
    }
}

std::string ReadWholeFile(const std::string& path)
{
    const auto refuse = [&] {
        throw TableFileError("cannot read table " + path + ": " + std::strerror(errno));
    };
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file)
        refuse();
    std::string contents;
    char buffer[1 << 16];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get()))
        contents.append(buffer, count);
    // A read that fails part-way must not pass for the end of the table.
    if (std::ferror(file.get()))
        refuse();
    return contents;
}

}  // namespace

std::vector<std::string> ParseTableText(std::string_view utf8Text, const std::string& sourceName)
{
    // Said plainly: line by line it would be refused for a NUL byte.
    for (const std::string_view mark : kUtf16Marks)
        if (utf8Text.substr(0, mark.size()) == mark)
            RefuseLine(sourceName, 1, 0, "is UTF-16 text, not UTF-8");
    if (utf8Text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        utf8Text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> lines;
    std::size_t lineNumber = 0;
    while (!utf8Text.empty()) {
        ++lineNumber;
        const std::size_t end = utf8Text.find('\n');
        std::string_view line = utf8Text.substr(0, end);
        utf8Text.remove_prefix(end == std::string_view::npos ? utf8Text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(ConvertLine(line, sourceName, lineNumber));
    }
    return lines;
}

LocationTable ReadLocationTableFile(const std::string& path)
{
    std::vector<std::string> lines = ParseTableText(ReadWholeFile(path), path);
    // An empty file is a table that went wrong, not one that knows no
    // number: answering "not found" for every number would hide that.
    if (lines.empty())
        throw TableFileError("table " + path + " holds no entries");
    return LocationTable::FromLines(std::move(lines));
}

}  // namespace kelvarin
