/*
 * Formats the rows of a bulk lookup as tab-separated values, JSON Lines or CSV, appending them to
 * a string the caller owns. The free functions build a row's location part and fields part apart
 * from any row, so a caller can make them once and reuse them, or join several entries' locations
 * before CSV quotes them. RowWriter then writes each row in three steps: a start (the input,
 * validity, level and entry count, as the format has them), the location and fields parts, and an
 * end (the optional looked-up column and the line break). Rows without an entry reuse a fields
 * part made at construction.
 */
#include "row_writer.h"

#include "field_text.h"
#include "gbk_text.h"
#include "number_search.h"

#include <array>
#include <charconv>
#include <utility>

namespace kelvarin::cli {
namespace {

// Indexed by `level - kLowestPrecisionLevel`, so index 0 gives "6" and index 6 gives "12".
constexpr std::array<std::string_view, 7> kLevelTexts = {"6", "7", "8", "9", "10", "11", "12"};

std::string_view LevelText(int level)
{
    // A level below kLowestPrecisionLevel wraps to a huge index, and one more than six above it
    // falls past the end; either way at() throws std::out_of_range rather than reading outside the
    // array.
    return kLevelTexts.at(static_cast<std::size_t>(level - kLowestPrecisionLevel));
}

// The text of a UTF-8 field in the output's encoding.
std::string InEncoding(std::string_view utf8, Encoding encoding)
{
    return encoding == Encoding::Gbk ? GbkFromUtf8Substituting(utf8) : std::string(utf8);
}

void AppendJsonFields(std::string& out, const EntryFields& fields, Encoding encoding)
{
    // The order here is the order of the members in every JSON row. Each member is written with a
    // leading comma, because WriteStart has already written the members before it.
    const std::array<std::pair<std::string_view, std::string_view>, kFieldCount> members = {{
        {"kind", fields.kind},
        {"province", fields.province},
        {"city", fields.city},
        {"carrier", fields.carrier},
        {"area_code", fields.areaCode},
        {"postcode", fields.postcode},
    }};
    for (const auto& [name, text] : members) {
        out.append(",\"").append(name).append("\":");
        // An empty field becomes a JSON null, not "", so an empty area code gives
        // ,"area_code":null.
        if (text.empty()) {
            out.append("null");
            continue;
        }
        out.push_back('"');
        // The text is converted to the output's encoding first, then escaped for that same
        // encoding.
        AppendJsonStringBody(out, InEncoding(text, encoding), encoding);
        out.push_back('"');
    }
}

void AppendCsvFields(std::string& out, const EntryFields& fields, Encoding encoding)
{
    // CSV leaves out the kind and writes the five columns in the header's order after location.
    // Each gets a leading comma, so all-empty fields give ",,,,," and the column count stays
    // fixed.
    for (const std::string_view text :
         {fields.province, fields.city, fields.carrier, fields.areaCode, fields.postcode}) {
        out.push_back(',');
        AppendCsvField(out, InEncoding(text, encoding), encoding);
    }
}

}  // namespace

std::string CsvHeader(Encoding encoding, bool lookedUpColumn)
{
    // The header ends in CRLF, like every CSV row WriteEnd closes, and has 10 columns, or 11 with
    // looked_up.
    std::string header = encoding == Encoding::Utf8 ? "\xEF\xBB\xBF" : "";
    header.append("number,valid,level,entries,location,province,city,carrier,area_code,postcode");
    if (lookedUpColumn)
        header.append(",looked_up");
    header.append("\r\n");
    return header;
}

void AppendLocationPart(std::string& out, std::string_view gbkLocation, Encoding encoding,
                        RowFormat format)
{
    // `text` views `utf8` in UTF-8 output, so `utf8` has to live until the appends below are done.
    // In GBK output, the code page 936 bytes go out as they are and `utf8` stays empty.
    const std::string utf8 = encoding == Encoding::Utf8 ? Utf8FromGbk(gbkLocation) : "";
    const std::string_view text = encoding == Encoding::Utf8 ? std::string_view(utf8) : gbkLocation;
    switch (format) {
        case RowFormat::JsonLines:
            out += ",\"location\":\"";
            AppendJsonStringBody(out, text, encoding);
            out += '"';
            return;
        case RowFormat::Tsv:
            out += '\t';
            AppendTsvField(out, text);
            return;
        // No comma or quotes here: WriteFound adds the comma and quotes the whole part, so a
        // caller can join several entries' safe texts first.
        case RowFormat::Csv: AppendCsvSafeText(out, text, encoding); return;
    }
}

void AppendFieldsPart(std::string& out, const EntryFields& fields, Encoding encoding,
                      RowFormat format)
{
    // TSV gets nothing, so TSV rows keep only the input, level and location.
    if (format == RowFormat::JsonLines)
        AppendJsonFields(out, fields, encoding);
    else if (format == RowFormat::Csv)
        AppendCsvFields(out, fields, encoding);
}

RowWriter::RowWriter(Encoding encoding, RowFormat format, std::string& out, bool lookedUpColumn)
    : encoding_(encoding), format_(format), out_(out), lookedUpColumn_(lookedUpColumn)
{
    // Made once from empty fields: in JSON Lines six null members, in CSV five empty columns.
    // Every row without an entry then appends this string instead of formatting it again.
    AppendFieldsPart(noFields_, {}, encoding, format);
}

void RowWriter::WriteFound(std::string_view input, std::string_view number, int level,
                           std::size_t entries, std::string_view locationPart,
                           std::string_view fieldsPart)
{
    // A found row is always valid. A level outside the table of level texts throws here, before
    // anything is appended.
    WriteStart(input, "true", LevelText(level), entries);
    // The TSV and JSON location parts already hold their separator; the CSV part needs its comma
    // and its quoting here.
    if (format_ == RowFormat::Csv) {
        out_.push_back(',');
        AppendCsvQuoted(out_, locationPart);
    } else {
        out_.append(locationPart);
    }
    out_.append(fieldsPart);
    WriteEnd(number);
}

void RowWriter::WriteNotFound(std::string_view input, std::string_view number)
{
    // A number that found nothing is still valid. Its level is null in JSON Lines and empty in TSV
    // and CSV, and its entry count is 0.
    WriteEmptyAnswer(input, "true", format_ == RowFormat::JsonLines ? "null" : "", number);
}

void RowWriter::WriteInvalid(std::string_view text)
{
    // An invalid line has no number looked up, so the looked-up column is null in JSON Lines and
    // empty in the other formats. In CSV, the validity column "false" carries the answer and the
    // level stays empty.
    WriteEmptyAnswer(text, "false",
                     format_ == RowFormat::Csv         ? ""
                     : format_ == RowFormat::JsonLines ? "\"invalid\""
                                                       : "invalid",
                     {});
}

// A row without an entry: no location, no fields.
void RowWriter::WriteEmptyAnswer(std::string_view input, std::string_view validity,
                                 std::string_view level, std::string_view number)
{
    WriteStart(input, validity, level, 0);
    // The empty location matches the found row's shape: a null member in JSON Lines, and a
    // separator before an empty field in TSV and CSV.
    out_.append(format_ == RowFormat::JsonLines ? ",\"location\":null"
                : format_ == RowFormat::Tsv     ? "\t"
                                                : ",");
    out_.append(noFields_);
    WriteEnd(number);
}

// The input, then the level; in JSON Lines the level is a whole JSON value.
// CSV has the validity before the level and the entry count after it, JSON
// Lines the count.
void RowWriter::WriteStart(std::string_view input, std::string_view validity,
                           std::string_view level, std::size_t entries)
{
    // Only CSV writes `validity`. TSV writes neither the validity nor `entries`.
    switch (format_) {
        case RowFormat::Tsv:
            AppendField(input);
            out_.push_back('\t');
            out_.append(level);
            return;
        case RowFormat::JsonLines:
            out_.append("{\"number\":\"");
            // The input goes inside the quotes opened above, so AppendField escapes it for JSON
            // unless it is a valid number.
            AppendField(input);
            out_.append("\",\"level\":").append(level);
            out_.append(",\"entries\":");
            AppendCount(entries);
            return;
        case RowFormat::Csv:
            AppendField(input);
            out_.push_back(',');
            out_.append(validity).push_back(',');
            out_.append(level).push_back(',');
            AppendCount(entries);
            return;
    }
}

// The number looked up, when that column is wanted (none for an invalid
// line), and what closes the row.
void RowWriter::WriteEnd(std::string_view number)
{
    if (lookedUpColumn_) {
        // In TSV and CSV an empty `number` still writes its separator, so every row has the same
        // count of columns.
        if (format_ != RowFormat::JsonLines)
            out_.append(format_ == RowFormat::Tsv ? "\t" : ",").append(number);
        else if (number.empty())
            out_.append(",\"looked_up\":null");
        else
            out_.append(",\"looked_up\":\"").append(number).push_back('"');
    }
    // CSV rows end in CRLF, like the header; TSV and JSON Lines rows end in LF.
    out_.append(format_ == RowFormat::JsonLines ? "}\n"
                : format_ == RowFormat::Csv     ? "\r\n"
                                                : "\n");
}

// Without a string made for it: a row is written in a few tens of nanoseconds.
void RowWriter::AppendCount(std::size_t count)
{
    // 24 characters are more than the 20 digits of the largest 64-bit count, so to_chars has room
    // for any count. For example, 123 appends "123".
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr;
    out_.append(digits.data(), end);
}

// A number the search took is digits and goes out as it is; other text is
// made safe for its format.
void RowWriter::AppendField(std::string_view text)
{
    // A valid number skips escaping, and in CSV and TSV it also skips quoting.
    if (IsValidNumber(text)) {
        out_.append(text);
        return;
    }
    switch (format_) {
        case RowFormat::Tsv: AppendTsvField(out_, text); return;
        case RowFormat::JsonLines: AppendJsonStringBody(out_, text, encoding_); return;
        case RowFormat::Csv: AppendCsvField(out_, text, encoding_); return;
    }
}

}  // namespace kelvarin::cli
