/*
 * Decides row by row whether a row passes a RowFilter. The outcome is checked first. For found
 * rows, province, city and carrier are checked next through a cache kept per answer. Last, the
 * search text is tried as a substring of the written cell, the number and, for found rows, the
 * location.
 */
#include "bulk_row_filter.h"

namespace kelvarin::bulk {
namespace {

constexpr uint8_t kUnknown = 0;
constexpr uint8_t kYes = 1;
constexpr uint8_t kNo = 2;

bool OutcomeMatches(RowFilter::Outcome outcome, RowStatus status)
{
    switch (outcome) {
        case RowFilter::Outcome::Any: return true;
        case RowFilter::Outcome::Found: return status == RowStatus::Found;
        case RowFilter::Outcome::NotFound: return status == RowStatus::NotFound;
        case RowFilter::Outcome::Invalid: return status == RowStatus::Invalid;
    }
    return false;
}

}  // namespace

RowMatcher::RowMatcher(const RowFilter& filter, const BulkLookupRun& run)
    : filter_(filter), run_(run), search_(filter.search.trimmed().toStdString())
{
}

bool RowMatcher::Matches(std::size_t row)
{
    const RowAnswer& answer = run_.AnswerOf(row);
    if (!OutcomeMatches(filter_.outcome, answer.status))
        return false;
    const bool byFields =
        !filter_.province.empty() || !filter_.city.empty() || !filter_.carrier.empty();
    // A row without an answer has no fields, so asking for any field shuts it out; otherwise only
    // the search text decides, tried against the cell and the number.
    if (answer.status != RowStatus::Found)
        return !byFields && (Contains(run_.Cells().TextOf(row)) || Contains(answer.NumberText()));
    if (!AnswerMatches(answer.answer))
        return false;
    return search_.empty() || Contains(run_.Cells().TextOf(row)) || Contains(answer.NumberText()) ||
           Contains(run_.Book().At(answer.answer).location);
}

// The fields asked for; the search is left to the row unless the location
// alone decides it.
bool RowMatcher::AnswerMatches(uint32_t answer)
{
    // The cache is sized to the book's answer count on first use, with every id starting out
    // unknown.
    if (answer >= answerMatches_.size())
        answerMatches_.resize(run_.Book().Count(), kUnknown);
    uint8_t& known = answerMatches_[answer];
    if (known == kUnknown) {
        const EntryFields fields = run_.Book().Table().FieldSet(run_.Book().At(answer).fieldSet);
        const auto fits = [](const std::string& wanted, std::string_view field) {
            // An empty field in the filter matches any value; a non-empty one must equal the field
            // exactly, byte for byte in UTF-8.
            return wanted.empty() || wanted == field;
        };
        known = fits(filter_.province, fields.province) && fits(filter_.city, fields.city) &&
                        fits(filter_.carrier, fields.carrier)
                    ? kYes
                    : kNo;
    }
    return known == kYes;
}

bool RowMatcher::Contains(std::string_view text) const
{
    // A plain byte search in UTF-8 with case kept, so a search for 138 matches the cell
    // 13812345678.
    return search_.empty() || text.find(search_) != std::string_view::npos;
}

}  // namespace kelvarin::bulk
