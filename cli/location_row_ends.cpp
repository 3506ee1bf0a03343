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
    const std::string_view location =
        ShownLocation(table_.EntryTextUnchecked(static_cast<int32_t>(entry)));
    const auto found = placeOfLocation_.find(location);
    if (found != placeOfLocation_.end())
        return found->second;
    const std::size_t start = text_.size();
    AppendRowEnd(location);
    const uint64_t place = static_cast<uint64_t>(start) << kLengthBits | (text_.size() - start);
    placeOfLocation_.emplace(locations_.emplace_back(location), place);
    return place;
}

void LocationRowEnds::AppendRowEnd(std::string_view gbkLocation)
{
    const std::string utf8 = encoding_ == Encoding::Utf8 ? Utf8FromGbk(gbkLocation) : "";
    const std::string_view text =
        encoding_ == Encoding::Utf8 ? std::string_view(utf8) : gbkLocation;
    if (format_ == RowFormat::JsonLines) {
        text_ += ",\"location\":\"";
        AppendJsonStringBody(text_, text, encoding_);
        text_ += "\"}\n";
    } else {
        text_ += '\t';
        AppendTsvField(text_, text);
        text_ += '\n';
    }
}

}  // namespace kelvarin::cli
