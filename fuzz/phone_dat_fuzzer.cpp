// The phone.dat reader over arbitrary bytes. It must refuse a file that
// breaks the layout, naming the source, or give one line per index entry:
// the entry's 7-digit segment, a comma and a location of characters code
// page 936 encodes, with no line break. Lines it calls in list order must be
// so, and no input it would take for phone.dat may read as a text table.
#include "fuzz_check.h"
#include "gbk_text.h"
#include "list_order.h"
#include "phone_dat.h"
#include "table_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using kelvarin::fuzz::Require;

const std::string kSourceName = "t.dat";

void CheckLine(std::string_view gbkLine)
{
    Require(gbkLine.size() >= 8, "a line holds a key and a comma");
    Require(gbkLine[0] >= '1' && gbkLine[0] <= '9', "a segment has no leading zero");
    for (std::size_t i = 1; i < 7; ++i)
        Require(gbkLine[i] >= '0' && gbkLine[i] <= '9', "a segment is 7 digits");
    Require(gbkLine[7] == ',', "a comma follows the segment");
    Require(gbkLine.find('\n') == std::string_view::npos, "a line holds no line break");
    Require(kelvarin::GbkFromUtf8(kelvarin::Utf8FromGbk(gbkLine)) == gbkLine,
            "a line is code page 936 text");
}

void CheckLines(std::string_view bytes, const kelvarin::PhoneDatLines& read)
{
    uint32_t indexStart = 0;
    for (std::size_t i = 0; i < 4; ++i)
        indexStart |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
    Require((bytes.size() - indexStart) / 9 == read.lines.Count(), "one line per entry");
    bool increasing = true;
    for (std::size_t i = 0; i < read.lines.Count(); ++i) {
        CheckLine(read.lines[i]);
        if (i > 0)
            increasing = increasing && read.lines[i - 1].substr(0, 7) < read.lines[i].substr(0, 7);
    }
    Require(read.inListOrder == increasing, "in list order exactly when the segments increase");
    if (read.inListOrder) {
        const std::vector<uint32_t> order = kelvarin::ListOrder(read.lines);
        for (std::size_t i = 0; i < order.size(); ++i)
            Require(read.lines[order[i]] == read.lines[i], "lines said to be in list order are");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (kelvarin::BeginsLikePhoneDat(bytes.substr(0, kelvarin::kPhoneDatHeaderBytes))) {
        try {
            kelvarin::ParseTableText(bytes, kSourceName);
            Require(false, "no text table is taken for phone.dat");
        } catch (const kelvarin::TableFileError&) {
        }
    }
    try {
        CheckLines(bytes, kelvarin::ReadPhoneDat(bytes, kSourceName));
    } catch (const kelvarin::TableFileError& error) {
        const std::string_view message = error.what();
        Require(message.rfind("cannot read table " + kSourceName + ": phone.dat ", 0) == 0,
                "a refusal names the source");
    }
    return 0;
}
