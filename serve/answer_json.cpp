/*
 * Writes one JSON answer for a written number. It echoes the trimmed text, then checks it, either
 * strictly or by reading it leniently into digits. An invalid number gets a tail with a reason. A
 * valid one is searched in the table for its best match, and its level, caption and entries are
 * appended. The returned kind tells the caller which of the three was written.
 */
#include "answer_json.h"

#include "field_text.h"
#include "number_search.h"
#include "number_text.h"
#include "written_number.h"

#include <array>

namespace kelvarin::serve {
namespace {

constexpr std::string_view kStrictReason =
    "not 11 or 12 digits: the area code with its 0, then the local number "
    "(lenient=1 reads numbers as people write them)";

// Texts of the levels, taken by level minus kLowestPrecisionLevel; at() throws rather than reading
// past the seven.
constexpr std::array<std::string_view, 7> kLevelTexts = {"6", "7", "8", "9", "10", "11", "12"};

void AppendInvalid(std::string& out, std::string_view reason)
{
    // Closes the object that AppendAnswer opened, so it must follow the number member.
    out +=
        ",\"looked_up\":null,\"valid\":false,\"found\":false,\"level\":null,"
        "\"caption\":null,\"reason\":\"";
    cli::AppendJsonStringBody(out, reason, cli::Encoding::Utf8);
    out += "\",\"entries\":[]}";
}

void AppendSearch(std::string& out, const ServedTable& served, std::string_view number,
                  const BestMatch& match, AnswerScratch& scratch)
{
    // `number` is digits only: nothing to escape.
    out.append(",\"looked_up\":\"").append(number);
    out += match.Found() ? "\",\"valid\":true,\"found\":true,\"level\":"
                         : "\",\"valid\":true,\"found\":false,\"level\":";
    out += kLevelTexts.at(static_cast<std::size_t>(match.level - kLowestPrecisionLevel));
    out.append(",\"caption\":\"").append(served.Caption(match.level));
    out += "\",\"reason\":null,\"entries\":[";
    bool first = true;
    served.ForEachEntry(match, scratch.positions,
                        [&](std::string_view location, std::string_view fields) {
                            // first is true only for the first entry, so a comma separates each
                            // later entry object from the one before.
                            out += first ? "{" : ",{";
                            first = false;
                            // The member without the comma before it.
                            out.append(location.substr(1)).append(fields);
                            out += '}';
                        });
    out += "]}";
}

}  // namespace

AnswerKind AppendAnswer(std::string& out, const ServedTable& served, std::string_view written,
                        const LookupOptions& options, AnswerScratch& scratch)
{
    const std::string_view text = TrimmedNumber(written);
    out += "{\"number\":\"";
    cli::AppendJsonStringBody(out, text, cli::Encoding::Utf8);
    out += '"';
    WrittenNumberReading reading;
    std::string_view number = text;
    if (options.lenient) {
        reading = ReadWrittenNumber(text);
        if (!reading.Read()) {
            AppendInvalid(out, reading.reason);
            return AnswerKind::Invalid;
        }
        // With lenient on, the digits searched are the reading's, not the text, so looked_up can
        // differ from number.
        number = reading.number;
    } else if (!IsValidNumber(text)) {
        AppendInvalid(out, kStrictReason);
        return AnswerKind::Invalid;
    }
    const BestMatch match =
        FindBestMatch(served.Table(), number, options.autoAdjust, scratch.entries);
    AppendSearch(out, served, number, match, scratch);
    return match.Found() ? AnswerKind::Found : AnswerKind::NotFound;
}

}  // namespace kelvarin::serve
