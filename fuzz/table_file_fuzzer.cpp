// The reader of --table files over arbitrary bytes. It must either keep every
// non-blank line, character for character, or refuse the first bad line with
// its line and column; reading from a file must agree with reading the text.
// A file that begins like phone.dat is read as one instead.
#include "fuzz_check.h"
#include "gbk_text.h"
#include "list_collation.h"
#include "location_table.h"
#include "phone_dat.h"
#include "table_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvarin::fuzz::Require;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSourceName = "t.txt";

// One temporary file for the whole run, removed when the fuzzer exits.
const std::string& TablePath()
{
    static const std::string path = [] {
        char directory[] = "/tmp/kelvarin-fuzz-XXXXXX";
        Require(mkdtemp(directory) != nullptr, "a temporary directory can be made");
        static std::string made = directory;
        std::atexit([] {
            std::remove((made + "/table.txt").c_str());
            rmdir(made.c_str());
        });
        return made + "/table.txt";
    }();
    return path;
}

void WriteTableFile(std::string_view text)
{
    std::ofstream file(TablePath(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    Require(static_cast<bool>(file.flush()), "the table file is written");
}

struct Line {
    std::size_t start;       // offset in the whole text
    std::string_view whole;  // with its line break
    std::string_view content;
};

// Every line after the byte-order mark, the line break (LF, or CR LF) cut off.
std::vector<Line> SplitLines(std::string_view text)
{
    const std::size_t skipped = text.substr(0, 3) == kByteOrderMark ? 3 : 0;
    std::vector<Line> lines;
    for (std::size_t start = skipped; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        end = std::min(end, text.size());
        std::string_view content = text.substr(start, end - start);
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        lines.push_back({start, text.substr(start, next - start), content});
        start = next;
    }
    return lines;
}

// "t.txt:LINE:COLUMN: reason" taken apart; "t.txt:LINE: reason", for a line
// refused for its length, has column 0.
struct Refusal {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;
};

Refusal ParseRefusal(const std::string& message, std::string_view sourceName)
{
    Require(message.compare(0, sourceName.size(), sourceName) == 0 &&
                message.size() > sourceName.size() && message[sourceName.size()] == ':',
            "a refusal names the source");
    Refusal refusal;
    const std::size_t position = sourceName.size() + 1;
    const std::size_t reasonStart = message.find(": ", position);
    Require(reasonStart != std::string::npos, "a refusal gives a reason");
    const std::size_t colon = message.find(':', position);
    refusal.line = std::stoul(message.substr(position, colon - position));
    if (colon < reasonStart)
        refusal.column = std::stoul(message.substr(colon + 1, reasonStart - colon - 1));
    refusal.reason = message.substr(reasonStart + 2);
    return refusal;
}

// A refusal for length names no column, and only a line that long gets one.
void CheckRefusedPlace(const Refusal& refusal, const Line& line)
{
    const bool tooLong = line.content.size() > kelvarin::kLongestTableLine;
    Require((refusal.column == 0) == tooLong, "a line is refused for its length when too long");
    if (tooLong)
        Require(refusal.reason ==
                    "line longer than " + std::to_string(kelvarin::kLongestTableLine) + " bytes",
                "the refusal says the line is too long");
    else
        Require(refusal.column <= line.content.size(), "the refused column lies in the line");
}

// The refused line is the first bad one: everything before it reads, and it
// fails alone at the same column for the same reason.
void CheckRefusal(std::string_view text, const std::string& message)
{
    const Refusal refusal = ParseRefusal(message, kSourceName);
    const std::vector<Line> lines = SplitLines(text);
    Require(refusal.line >= 1 && refusal.line <= lines.size(), "the refused line exists");
    const Line& line = lines[refusal.line - 1];
    CheckRefusedPlace(refusal, line);
    kelvarin::ParseTableText(text.substr(0, line.start), std::string(kSourceName));
    // Alone, a later line's own leading byte-order mark would be dropped, and
    // one beginning like UTF-16 would be refused as a UTF-16 file.
    const std::string_view start = line.content.substr(0, 3);
    if (start == kByteOrderMark || start.substr(0, 2) == "\xFF\xFE" ||
        start.substr(0, 2) == "\xFE\xFF")
        return;
    try {
        kelvarin::ParseTableText(line.whole, std::string(kSourceName));
        Require(false, "the refused line fails alone");
    } catch (const kelvarin::TableFileError& alone) {
        const Refusal again = ParseRefusal(alone.what(), kSourceName);
        Require(again.column == refusal.column && again.reason == refusal.reason,
                "the refused line fails alone the same way");
    }
}

void CheckKeptLines(std::string_view text, const std::vector<std::string>& gbkLines)
{
    std::vector<std::string_view> expected;
    for (const Line& line : SplitLines(text)) {
        if (!line.content.empty())
            expected.push_back(line.content);
    }
    Require(gbkLines.size() == expected.size(), "every non-blank line is kept");
    for (std::size_t i = 0; i < gbkLines.size(); ++i)
        Require(kelvarin::Utf8FromGbk(gbkLines[i]) == expected[i],
                "a kept line reads back as written");
}

// The file reader sorts into list order: its lines, in the order of their
// sort keys, which the sort reaches by shorter ways where it can.
void CheckFileTable(const kelvarin::LocationTable& table, std::vector<std::string> gbkLines)
{
    Require(table.EntryCount() == static_cast<int32_t>(gbkLines.size()), "the file has every line");
    std::vector<std::string> entries;
    for (int32_t i = 0; i < table.EntryCount(); ++i)
        entries.emplace_back(table.EntryText(i));
    const kelvarin::ListCollation collation;
    std::sort(gbkLines.begin(), gbkLines.end(), [&](const std::string& a, const std::string& b) {
        return collation.SortKey(a) < collation.SortKey(b);
    });
    Require(entries == gbkLines, "the file's entries are its lines in the order of sort keys");
}

// A file without entries is refused: a table that lost its lines must not
// answer "not found" for every number.
void CheckEmptyFileRefused()
{
    try {
        kelvarin::ReadLocationTableFile(TablePath());
        Require(false, "the file reader refuses a file without entries");
    } catch (const kelvarin::TableFileError& error) {
        Require(error.what() == "table " + TablePath() + " holds no entries",
                "the refusal says the file holds no entries");
    }
}

// The file reader gives what the phone.dat reader gives: as many entries,
// or the same refusal.
void CheckPhoneDatFile(std::string_view bytes)
{
    std::string expected;
    try {
        expected = std::to_string(kelvarin::ReadPhoneDat(bytes, TablePath()).lines.Count());
    } catch (const kelvarin::TableFileError& error) {
        expected = error.what();
    }
    std::string read;
    try {
        read = std::to_string(kelvarin::ReadLocationTableFile(TablePath()).EntryCount());
    } catch (const kelvarin::TableFileError& error) {
        read = error.what();
    }
    Require(read == expected, "a file that begins like phone.dat is read as phone.dat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WriteTableFile(text);
    if (kelvarin::BeginsLikePhoneDat(text.substr(0, kelvarin::kPhoneDatHeaderBytes))) {
        CheckPhoneDatFile(text);
        return 0;
    }
    std::vector<std::string> gbkLines;
    try {
        gbkLines = kelvarin::ParseTableText(text, std::string(kSourceName));
    } catch (const kelvarin::TableFileError& error) {
        CheckRefusal(text, error.what());
        try {
            kelvarin::ReadLocationTableFile(TablePath());
            Require(false, "the file reader refuses what the text reader refuses");
        } catch (const kelvarin::TableFileError& fileError) {
            const std::string message = error.what();
            Require(fileError.what() == TablePath() + message.substr(kSourceName.size()),
                    "the file reader refuses the same line");
        }
        return 0;
    }
    CheckKeptLines(text, gbkLines);
    if (gbkLines.empty()) {
        CheckEmptyFileRefused();
        return 0;
    }
    CheckFileTable(kelvarin::ReadLocationTableFile(TablePath()), std::move(gbkLines));
    return 0;
}
