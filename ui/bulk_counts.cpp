/*
 * Tallies a bulk lookup in two stages. Add counts each row's status and, for a found row, bumps a
 * counter for its answer index. Counts then resolves each answer that has rows to its fields once,
 * and sums them by province, carrier and city, ranked.
 */
#include "bulk_counts.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace kelvarin::bulk {
namespace {

// The map orders names by bytes, and the stable sort by rows keeps that order among equal counts:
// most rows first, then by name.
std::vector<NameCount> Ranked(const std::map<std::string_view, uint64_t>& counts)
{
    std::vector<NameCount> ranked;
    for (const auto& [name, rows] : counts)
        ranked.push_back({std::string(name), rows});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const NameCount& a, const NameCount& b) { return a.rows > b.rows; });
    return ranked;
}

}  // namespace

void BulkCounter::Add(const BulkLookupRun& run, std::size_t begin, std::size_t end)
{
    for (std::size_t row = begin; row < end; ++row) {
        const RowAnswer& answer = run.AnswerOf(row);
        ++rows_;
        if (answer.status == RowStatus::NotFound)
            ++notFound_;
        else if (answer.status == RowStatus::Invalid)
            ++invalid_;
        else {
            // Grows to at least twice its size, so growth is amortised: answer 5 into an empty
            // vector sizes it 6, then answer 6 sizes it 12.
            if (answer.answer >= rowsOfAnswer_.size())
                rowsOfAnswer_.resize(
                    std::max<std::size_t>(answer.answer + 1, rowsOfAnswer_.size() * 2));
            ++rowsOfAnswer_[answer.answer];
        }
    }
}

BulkCounts BulkCounter::Counts(const AnswerBook& book, const std::string& province) const
{
    BulkCounts counts;
    counts.rows = rows_;
    counts.notFound = notFound_;
    counts.invalid = invalid_;
    counts.found = rows_ - notFound_ - invalid_;
    std::map<std::string_view, uint64_t> provinces;
    std::map<std::string_view, uint64_t> carriers;
    std::map<std::string_view, uint64_t> cities;
    for (uint32_t answer = 0; answer < rowsOfAnswer_.size(); ++answer) {
        const uint64_t rows = rowsOfAnswer_[answer];
        if (rows == 0)
            continue;
        const EntryFields fields = book.Table().FieldSet(book.At(answer).fieldSet);
        provinces[fields.province] += rows;
        carriers[fields.carrier] += rows;
        // Cities are summed only for answers in the province asked for.
        if (!province.empty() && fields.province == province)
            cities[fields.city] += rows;
    }
    counts.byProvince = Ranked(provinces);
    counts.byCarrier = Ranked(carriers);
    counts.byCity = Ranked(cities);
    return counts;
}

}  // namespace kelvarin::bulk
