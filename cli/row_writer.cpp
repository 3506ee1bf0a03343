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
    : rowEnds_(table, encoding, format), encoding_(encoding), format_(format), out_(out)
{
}

void RowWriter::WriteFound(std::string_view number, int level, uint32_t entry)
{
    WriteStart(number, LevelText(level));
    out_.Append(rowEnds_.Of(entry));
}

void RowWriter::WriteNotFound(std::string_view number)
{
    const bool tsv = format_ == RowFormat::Tsv;
    WriteStart(number, tsv ? "" : "null");
    out_.Append(tsv ? "\t\n" : ",\"location\":null}\n");
}

void RowWriter::WriteInvalid(std::string_view text)
{
    scratch_.clear();
    if (format_ == RowFormat::Tsv) {
        AppendTsvField(scratch_, text);
        WriteStart(scratch_, "invalid");
        out_.Append("\t\n");
    } else {
        AppendJsonStringBody(scratch_, text, encoding_);
        WriteStart(scratch_, "\"invalid\"");
        out_.Append(",\"location\":null}\n");
    }
}

// Number and level; in JSON Lines the number field is the inside of a
// string and the level field a whole JSON value.
void RowWriter::WriteStart(std::string_view numberField, std::string_view levelField)
{
    if (format_ == RowFormat::Tsv) {
        out_.Append(numberField);
        out_.Append('\t');
    } else {
        out_.Append("{\"number\":\"");
        out_.Append(numberField);
        out_.Append("\",\"level\":");
    }
    out_.Append(levelField);
}

}  // namespace kelvarin::cli
