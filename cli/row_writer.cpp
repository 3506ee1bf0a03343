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
                     OutputBuffer& out)
    : locations_(table, encoding, format), encoding_(encoding), format_(format), out_(out)
{
}

void RowWriter::WriteFound(std::string_view number, int level, uint32_t entry)
{
    WriteRow(number, LevelText(level), locations_.Of(entry));
}

void RowWriter::WriteNotFound(std::string_view number)
{
    if (format_ == RowFormat::Tsv)
        WriteRow(number, "", "");
    else
        WriteRow(number, "null", "null");
}

void RowWriter::WriteInvalid(std::string_view text)
{
    scratch_.clear();
    if (format_ == RowFormat::Tsv) {
        AppendTsvField(scratch_, text);
        WriteRow(scratch_, "invalid", "");
    } else {
        AppendJsonStringBody(scratch_, text, encoding_);
        WriteRow(scratch_, "\"invalid\"", "null");
    }
}

// In JSON Lines the number field is the inside of a string, the other two
// are whole JSON values.
void RowWriter::WriteRow(std::string_view numberField, std::string_view levelField,
                         std::string_view locationField)
{
    if (format_ == RowFormat::Tsv) {
        out_.Append(numberField);
        out_.Append('\t');
        out_.Append(levelField);
        out_.Append('\t');
        out_.Append(locationField);
    } else {
        out_.Append("{\"number\":\"");
        out_.Append(numberField);
        out_.Append("\",\"level\":");
        out_.Append(levelField);
        out_.Append(",\"location\":");
        out_.Append(locationField);
        out_.Append('}');
    }
    out_.Append('\n');
}

}  // namespace kelvarin::cli
