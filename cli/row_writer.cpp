#include "row_writer.h"

#include "field_text.h"
#include "gbk_text.h"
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

void AppendLocationRowEnd(std::string& out, std::string_view gbkLocation, Encoding encoding,
                          RowFormat format)
{
    const std::string utf8 = encoding == Encoding::Utf8 ? Utf8FromGbk(gbkLocation) : "";
    const std::string_view text = encoding == Encoding::Utf8 ? std::string_view(utf8) : gbkLocation;
    if (format == RowFormat::JsonLines) {
        out += ",\"location\":\"";
        AppendJsonStringBody(out, text, encoding);
        out += "\"}\n";
    } else {
        out += '\t';
        AppendTsvField(out, text);
        out += '\n';
    }
}

RowWriter::RowWriter(Encoding encoding, RowFormat format, std::string& out, bool lookedUpColumn)
    : encoding_(encoding), format_(format), out_(out), lookedUpColumn_(lookedUpColumn)
{
}

void RowWriter::WriteFound(std::string_view input, std::string_view number, int level,
                           std::string_view rowEnd)
{
    WriteStart(input, LevelText(level));
    WriteEnd(rowEnd, number);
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
        out_.append("{\"number\":\"");
    AppendField(input);
    out_.append(format_ == RowFormat::Tsv ? "\t" : "\",\"level\":");
    out_.append(levelField);
}

// The location field and what closes the row, with the number looked up
// before the close when that column is wanted (none for an invalid line).
void RowWriter::WriteEnd(std::string_view rowEnd, std::string_view number)
{
    if (!lookedUpColumn_) {
        out_.append(rowEnd);
        return;
    }
    const bool tsv = format_ == RowFormat::Tsv;
    out_.append(rowEnd.substr(0, rowEnd.size() - (tsv ? 1 : 2)));
    if (tsv) {
        out_.push_back('\t');
        out_.append(number);
        out_.push_back('\n');
    } else if (number.empty()) {
        out_.append(",\"looked_up\":null}\n");
    } else {
        out_.append(",\"looked_up\":\"");
        out_.append(number);
        out_.append("\"}\n");
    }
}

// A number the search took is digits and goes out as it is; other text is
// made safe for its format.
void RowWriter::AppendField(std::string_view text)
{
    if (IsValidNumber(text)) {
        out_.append(text);
        return;
    }
    if (format_ == RowFormat::Tsv)
        AppendTsvField(out_, text);
    else
        AppendJsonStringBody(out_, text, encoding_);
}

}  // namespace kelvarin::cli
