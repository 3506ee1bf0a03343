/*
 * Makes LocationTable objects from nothing, from lines the table owns, or from an image it only
 * views; each path ends in AttachIndex, which adopts the image's prefix index or builds one, then
 * points the image at it.
 */
#include "location_table.h"

#include "prefix_index.h"

namespace kelvarin {

namespace {

constexpr uint32_t kEmptyOffsets[] = {0};

}  // namespace

LocationTable::LocationTable() : image_{std::string_view(), kEmptyOffsets, 0}
{
    AttachIndex();
}

// owned_ is declared before image_, so it is already set when ImageOf reads it.
LocationTable::LocationTable(std::shared_ptr<const TableLines> owned)
    : owned_(std::move(owned)), image_(ImageOf(*owned_))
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
    // An image with no entries leaves the empty table's offsets and index in place.
    if (image.count > 0) {
        table.image_ = image;
        table.AttachIndex();
    }
    return table;
}

LocationTable LocationTable::FromOrderedLines(TableLines gbkLines)
{
    return LocationTable(std::make_shared<const TableLines>(std::move(gbkLines)));
}

LocationTable LocationTable::FromOrderedLines(const std::vector<std::string>& gbkLines)
{
    return FromOrderedLines(TableLines(gbkLines));
}

}  // namespace kelvarin
