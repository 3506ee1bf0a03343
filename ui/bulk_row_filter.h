#pragma once

#include "bulk_lookup_run.h"

#include <QString>

#include <string>
#include <vector>

// Which rows the table shows: by what the lookup found, by province, city
// and carrier, and by a text searched for in the cell as written, the number
// and the location.
namespace kelvarin::bulk {

struct RowFilter {
    enum class Outcome { Any, Found, NotFound, Invalid };

    Outcome outcome = Outcome::Any;
    std::string province;  // UTF-8; empty: any
    std::string city;
    std::string carrier;
    QString search;  // empty: any

    bool LetsAllThrough() const
    {
        return outcome == Outcome::Any && province.empty() && city.empty() && carrier.empty() &&
               search.isEmpty();
    }
};

// A filter applied to a run's rows. What it asks of an answer is worked out
// once an answer, not once a row: a million rows share a few thousand.
class RowMatcher final {
public:
    RowMatcher(const RowFilter& filter, const BulkLookupRun& run);

    // Row `row` must be looked up.
    bool Matches(std::size_t row);

private:
    bool AnswerMatches(uint32_t answer);
    bool Contains(std::string_view text) const;

    RowFilter filter_;
    const BulkLookupRun& run_;
    std::string search_;  // UTF-8
    // Per answer id: 0 not yet known, 1 matches, 2 does not.
    std::vector<uint8_t> answerMatches_;
};

}  // namespace kelvarin::bulk
