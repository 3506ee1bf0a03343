#include "location_row_ends.h"

#include "field_text.h"
#include "gbk_text.h"
#include "number_search.h"

namespace kelvarin::cli {
namespace {

// A shown location has at most 100 bytes, each at most three in UTF-8 and
// at most six once escaped, so a row end always fits the length bits.
static_assert(kMaxLocationBytes * 3 * 6 + 16 <= 0xFFFF, "a row end must fit its length bits");

}  // namespace

LocationRowEnds::LocationRowEnds(const LocationTable& table, Encoding encoding, RowFormat format)
    : table_(table),
      encoding_(encoding),
      format_(format),
      places_(static_cast<std::size_t>(table.EntryCount()), kNotMade)
{
}

uint64_t LocationRowEnds::Make(uint32_t entry)
{
    const std::string_view location = ShownLocation(table_.EntryText(static_cast<int32_t>(entry)));
    const auto [found, added] = placeOfLocation_.try_emplace(std::string(location), 0);
    if (added) {
        const std::string rowEnd = Render(location);
        found->second = static_cast<uint64_t>(text_.size()) << kLengthBits | rowEnd.size();
        text_ += rowEnd;
    }
    return found->second;
}

std::string LocationRowEnds::Render(std::string_view gbkLocation) const
{
    const std::string text =
        encoding_ == Encoding::Gbk ? std::string(gbkLocation) : Utf8FromGbk(gbkLocation);
    std::string rowEnd;
    if (format_ == RowFormat::JsonLines) {
        rowEnd = ",\"location\":\"";
        AppendJsonStringBody(rowEnd, text, encoding_);
        rowEnd += "\"}\n";
    } else {
        rowEnd = "\t";
        AppendTsvField(rowEnd, text);
        rowEnd += "\n";
    }
    return rowEnd;
}

}  // namespace kelvarin::cli
