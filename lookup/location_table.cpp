#include "location_table.h"

#include "list_collation.h"
#include "prefix_index.h"

#include <limits>

namespace kelvarin {

struct LocationTable::OwnedImage {
    std::string bytes;
    std::vector<uint32_t> offsets;
};

namespace {

constexpr uint32_t kEmptyOffsets[] = {0};

std::string IndexErrorText(int32_t index)
{
    return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace

ListIndexError::ListIndexError(int32_t index) : std::out_of_range(IndexErrorText(index)) {}

LocationTable::LocationTable() : image_{std::string_view(), kEmptyOffsets, 0}
{
    AttachIndex();
}

LocationTable::LocationTable(std::shared_ptr<const OwnedImage> owned)
    : owned_(std::move(owned)),
      image_{owned_->bytes, owned_->offsets.data(),
             static_cast<int32_t>(owned_->offsets.size() - 1)}
{
    AttachIndex();
}

void LocationTable::AttachIndex()
{
    index_ = std::make_shared<const PrefixIndex>(
        image_.index ? PrefixIndex::FromImage(*image_.index) : PrefixIndex::Build(image_));
    image_.index = &index_->Image();
}

LocationTable LocationTable::FromImage(const TableImage& image)
{
    LocationTable table;
    if (image.count > 0) {
        table.image_ = image;
        table.AttachIndex();
    }
    return table;
}

LocationTable LocationTable::FromLines(std::vector<std::string> gbkLines)
{
    SortInListOrder(gbkLines);
    return FromOrderedLines(gbkLines);
}

LocationTable LocationTable::FromOrderedLines(const std::vector<std::string>& gbkLines)
{
    if (gbkLines.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("too many lines for one table");
    auto owned = std::make_shared<OwnedImage>();
    owned->offsets.reserve(gbkLines.size() + 1);
    for (const std::string& line : gbkLines) {
        owned->offsets.push_back(static_cast<uint32_t>(owned->bytes.size()));
        owned->bytes.append(line);
        owned->bytes.push_back('\n');
        if (owned->bytes.size() > std::numeric_limits<uint32_t>::max())
            throw std::length_error("table text larger than 4 GB");
    }
    owned->offsets.push_back(static_cast<uint32_t>(owned->bytes.size()));
    return LocationTable(std::move(owned));
}

std::string_view LocationTable::EntryText(int32_t index) const
{
    if (index < 0 || index >= image_.count)
        throw ListIndexError(index);
    return EntryTextUnchecked(index);
}

}  // namespace kelvarin
