#include "row_writer.h"

#include "field_text.h"
#include "number_search.h"

#include <array>

namespace kelvarin::cli {
namespace {

constexpr std::array<std::string_view, 7> kLevelTexts = {"6", "7", "8", "9", "10", "11", "12"};

std::string_view LevelText(int level)
{
    return kLevelTexts.at(static_cast<std::size_t>(level - kLowestPrecisionLevel));
}

}  // namespace

RowWriter::RowWriter(const LocationTable& table, Encoding encoding, RowFormat format,
                     OutputBuffer& out, bool lookedUpColumn)
    : rowEnds_(table, encoding, format),
      encoding_(encoding),
      format_(format),
      out_(out),
      lookedUpColumn_(lookedUpColumn)
{
}

void RowWriter::WriteFound(std::string_view input, std::string_view number, int level,
                           uint32_t entry)
{
    WriteStart(input, LevelText(level));
    WriteEnd(rowEnds_.Of(entry), number);
}

void RowWriter::WriteNotFound(std::string_view input, std::string_view number)
{
    const bool tsv = format_ == RowFormat::Tsv;
    WriteStart(input, tsv ? "" : "null");
    WriteEnd(tsv ? "\t\n" : ",\"location\":null}\n", number);
}

void RowWriter::WriteInvalid(std::string_view text)
{
    const bool tsv = format_ == RowFormat::Tsv;
    WriteStart(text, tsv ? "invalid" : "\"invalid\"");
    WriteEnd(tsv ? "\t\n" : ",\"location\":null}\n", {});
}

// The input and the level; in JSON Lines the level field is a whole JSON value.
void RowWriter::WriteStart(std::string_view input, std::string_view levelField)
{
    if (format_ == RowFormat::JsonLines)
        out_.Append("{\"number\":\"");
    AppendField(input);
    out_.Append(format_ == RowFormat::Tsv ? "\t" : "\",\"level\":");
    out_.Append(levelField);
}

// The location field and what closes the row, with the number looked up
// before the close when that column is wanted (none for an invalid line).
void RowWriter::WriteEnd(std::string_view rowEnd, std::string_view number)
{
    if (!lookedUpColumn_) {
        out_.Append(rowEnd);
        return;
    }
    const bool tsv = format_ == RowFormat::Tsv;
    out_.Append(rowEnd.substr(0, rowEnd.size() - (tsv ? 1 : 2)));
    if (tsv) {
        out_.Append('\t');
        out_.Append(number);
        out_.Append('\n');
    } else if (number.empty()) {
        out_.Append(",\"looked_up\":null}\n");
    } else {
        out_.Append(",\"looked_up\":\"");
        out_.Append(number);
        out_.Append("\"}\n");
    }
}

// A number the search took is digits and goes out as it is; other text is
// made safe for its format.
void RowWriter::AppendField(std::string_view text)
{
    if (IsValidNumber(text)) {
        out_.Append(text);
        return;
    }
    scratch_.clear();
    if (format_ == RowFormat::Tsv)
        AppendTsvField(scratch_, text);
    else
        AppendJsonStringBody(scratch_, text, encoding_);
    out_.Append(scratch_);
}

}  // namespace kelvarin::cli
