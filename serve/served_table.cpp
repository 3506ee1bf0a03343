/*
 * Builds the served table: moves the table in, prepares its row parts, converts the captions and
 * times the load.
 */
#include "served_table.h"

#include "gbk_text.h"
#include "system_texts.h"

namespace kelvarin::serve {

ServedTable::ServedTable(LocationTable table, std::chrono::steady_clock::time_point loadStart)
    : table_(std::move(table)), parts_(table_, cli::Encoding::Utf8, cli::RowFormat::JsonLines)
{
    const std::array<std::string, 7>& gbkCaptions = PrecisionCaptions();
    for (std::size_t i = 0; i < gbkCaptions.size(); ++i)
        captions_[i] = Utf8FromGbk(gbkCaptions[i]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - loadStart;
    loadSeconds_ = took.count();
}

std::string_view ServedTable::Caption(int level) const
{
    // Offset by kLowestPrecisionLevel; at throws std::out_of_range for a level outside the seven
    // captions.
    return captions_.at(static_cast<std::size_t>(level - kLowestPrecisionLevel));
}

std::shared_ptr<const ServedTable> LoadServedTable(const TableChoice& choice,
                                                   const TableImage& builtIn)
{
    const auto start = std::chrono::steady_clock::now();
    return std::make_shared<const ServedTable>(ReadChosenTable(choice, builtIn), start);
}

}  // namespace kelvarin::serve
