#include "bulk_text_reader.h"

#include "bulk_column_choice.h"
#include "bulk_input_error.h"
#include "bulk_text_encoding.h"
#include "number_text.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvarin::bulk {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kSniffedBytes = 64 * 1024;

// The records of RFC 4180 text: fields separated by either delimiter (none
// when both are '\n'), a quoted field's quotes doubled inside it and its line
// breaks kept, records ended by CR LF, LF or CR. A quote that is never
// closed runs to the end; text after a closing quote joins the field.
class RecordSplitter final {
public:
    RecordSplitter(std::string_view text, char delimiter, char otherDelimiter = '\n')
        : text_(text), delimiter_(delimiter), otherDelimiter_(otherDelimiter)
    {
    }

    // The next record's fields in fields[0 .. count); false at the end.
    bool Next(std::vector<std::string>& fields, std::size_t& count)
    {
        if (at_ >= text_.size())
            return false;
        count = 0;
        while (true) {
            if (count == fields.size())
                fields.emplace_back();
            std::string& field = fields[count++];
            field.clear();
            // A delimiter may end the text: the field after it is empty.
            if (at_ < text_.size() && text_[at_] == '"')
                ReadQuoted(field);
            ReadPlain(field);
            if (at_ >= text_.size())
                return true;
            const char end = text_[at_++];
            if (end == '\r' && at_ < text_.size() && text_[at_] == '\n')
                ++at_;
            if (end == '\r' || end == '\n')
                return true;
        }
    }

private:
    bool EndsField(char c) const
    {
        return c == '\n' || c == '\r' || c == delimiter_ || c == otherDelimiter_;
    }

    void ReadQuoted(std::string& field)
    {
        ++at_;
        while (at_ < text_.size()) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) {
                field.append(text_.substr(at_));
                at_ = text_.size();
                return;
            }
            field.append(text_.substr(at_, quote - at_));
            at_ = quote + 1;
            if (at_ >= text_.size() || text_[at_] != '"')
                return;
            field.push_back('"');
            ++at_;
        }
    }

    void ReadPlain(std::string& field)
    {
        std::size_t end = at_;
        while (end < text_.size() && !EndsField(text_[end]))
            ++end;
        field.append(text_.substr(at_, end - at_));
        at_ = end;
    }

    std::string_view text_;
    char delimiter_;
    char otherDelimiter_;
    std::size_t at_ = 0;
};

// Tabs when the start of the text has any outside quotes, else commas when
// it has any, else none ('\n': one field a line).
char DelimiterOf(std::string_view text)
{
    bool quoted = false;
    bool comma = false;
    for (const char c : text.substr(0, kSniffedBytes)) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\t')
            return '\t';
        else if (!quoted && c == ',')
            comma = true;
    }
    return comma ? ',' : '\n';
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The text in UTF-8: as it is, or converted whole from UTF-16, or left in
// GB18030 for each field to be converted alone (a GB18030 byte that is a
// delimiter, quote or line break is always that character).
struct DecodedText {
    std::string_view text;
    std::string converted;          // holds `text` when converted whole
    std::optional<TextDecoder> gb;  // set when the fields are GB18030
    std::string encoding;
};

void Decode(std::string_view bytes, DecodedText& decoded)
{
    const auto startsWith = [&](std::string_view mark) {
        return bytes.substr(0, mark.size()) == mark;
    };
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        TextDecoder(little ? "UTF-16LE" : "UTF-16BE").ToUtf8(bytes.substr(2), decoded.converted);
        decoded.text = decoded.converted;
        decoded.encoding = little ? "UTF-16LE" : "UTF-16BE";
        return;
    }
    if (LooksBinary(bytes))
        throw BulkInputError("这不是文本文件，无法从中读取号码。", "a binary file, not text");
    if (startsWith(kUtf8ByteOrderMark) || IsValidUtf8(bytes)) {
        decoded.text =
            startsWith(kUtf8ByteOrderMark) ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
        decoded.encoding = "UTF-8";
        return;
    }
    decoded.text = bytes;
    decoded.gb.emplace("GB18030");
    decoded.encoding = "GB18030";
}

// Calls visit(record, cells) for each record of `decoded`, numbered from 1,
// until it returns false.
template <typename Visit>
void ForEachRecord(DecodedText& decoded, char delimiter, char otherDelimiter, Visit&& visit)
{
    RecordSplitter splitter(decoded.text, delimiter, otherDelimiter);
    std::vector<std::string> fields;
    std::vector<SourceCell> cells;
    std::size_t count = 0;
    std::string utf8;
    for (uint64_t record = 1; splitter.Next(fields, count); ++record) {
        cells.clear();
        for (std::size_t i = 0; i < count; ++i) {
            if (decoded.gb && !IsAscii(fields[i])) {
                decoded.gb->ToUtf8(fields[i], utf8);
                fields[i].swap(utf8);
            }
            cells.push_back({i, fields[i], false});
        }
        if (!visit(record, std::span<const SourceCell>(cells)))
            return;
    }
}

}  // namespace

BulkInput ReadTextTable(std::string_view bytes, const TextReadOptions& options)
{
    DecodedText decoded;
    Decode(bytes, decoded);
    ColumnCollector collector(options.column, options.limits);
    ForEachRecord(decoded, DelimiterOf(decoded.text), '\n',
                  [&](uint64_t record, std::span<const SourceCell> cells) {
                      collector.AddRecord(record, cells);
                      return true;
                  });
    BulkInput input = collector.Finish();
    input.choices.encoding = decoded.encoding;
    return input;
}

BulkInput ReadPastedText(std::string_view utf8, const ReadLimits& limits)
{
    DecodedText decoded;
    decoded.text = utf8;
    decoded.encoding = "UTF-8";
    // The first line with a field, whether it holds a number, and whether a
    // line below it does, among the first lines.
    std::optional<uint64_t> firstLine;
    bool firstHasNumber = false;
    bool belowHasNumber = false;
    uint64_t seen = 0;
    ForEachRecord(decoded, '\t', ',', [&](uint64_t line, std::span<const SourceCell> cells) {
        for (const SourceCell& cell : cells) {
            const bool number = ReadsAsNumber(cell.text);
            if (!firstLine && !TrimmedNumber(cell.text).empty())
                firstLine = line;
            if (firstLine == line)
                firstHasNumber = firstHasNumber || number;
            else if (firstLine)
                belowHasNumber = belowHasNumber || number;
        }
        return ++seen < ColumnCollector::kSampleRecords && !belowHasNumber;
    });
    const bool heading = firstLine && !firstHasNumber && belowHasNumber;
    BulkInput input;
    input.choices.encoding = decoded.encoding;
    input.choices.headerRow = heading;
    input.choices.columnNames = {UnnamedColumn(0)};
    ForEachRecord(decoded, '\t', ',', [&](uint64_t line, std::span<const SourceCell> cells) {
        if (heading && line == *firstLine) {
            for (const SourceCell& cell : cells)
                if (const std::string_view name = TrimmedNumber(cell.text); !name.empty()) {
                    input.choices.columnNames = {std::string(name)};
                    break;
                }
            return true;
        }
        for (const SourceCell& cell : cells)
            TakeCell(input.cells, line, cell.text, false, false, limits);
        return true;
    });
    return input;
}

}  // namespace kelvarin::bulk
