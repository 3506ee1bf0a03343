#include "location_table.h"

#include "list_order.h"
#include "prefix_index.h"

namespace kelvarin {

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
    if (image.count > 0) {
        table.image_ = image;
        table.AttachIndex();
    }
    return table;
}

LocationTable LocationTable::FromLines(TableLines gbkLines)
{
    // A statement of its own, so that the unsorted lines are gone before
    // the index is built.
    TableLines sorted = SortedInListOrder(std::move(gbkLines));
    return FromOrderedLines(std::move(sorted));
}

LocationTable LocationTable::FromLines(const std::vector<std::string>& gbkLines)
{
    return FromLines(TableLines(gbkLines));
}

LocationTable LocationTable::FromOrderedLines(TableLines gbkLines)
{
    return LocationTable(std::make_shared<const TableLines>(std::move(gbkLines)));
}

LocationTable LocationTable::FromOrderedLines(const std::vector<std::string>& gbkLines)
{
    return FromOrderedLines(TableLines(gbkLines));
}

std::string_view LocationTable::EntryText(int32_t index) const
{
    if (index < 0 || index >= image_.count)
        throw ListIndexError(index);
    return EntryTextUnchecked(index);
}

}  // namespace kelvarin
