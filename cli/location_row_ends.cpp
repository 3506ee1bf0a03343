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
    : table_(table), encoding_(encoding), format_(format)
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
    AppendLocationRowEnd(text_, location, encoding_, format_);
    const uint64_t place = static_cast<uint64_t>(start) << kLengthBits | (text_.size() - start);
    placeOfLocation_.emplace(locations_.emplace_back(location), place);
    return place;
}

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

}  // namespace kelvarin::cli
