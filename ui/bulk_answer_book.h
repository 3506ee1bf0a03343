#pragma once

#include "entry_fields.h"
#include "location_table.h"
#include "number_search.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The answers of a bulk lookup, each kept once: numbers that match the same
// entries share one answer, so that a million rows hold a number each, not
// a location each. Lookups on several threads add to it at once.
namespace kelvarin::bulk {

struct Answer {
    // The entries' shown locations in table order, UTF-8, joined with a
    // full-width semicolon, as kelvarin-lookup's CSV joins them.
    std::string location;
    uint32_t entries = 0;
    uint32_t fieldSet = 0;  // the first entry's fields, as the CSV gives them
};

class AnswerBook final {
public:
    explicit AnswerBook(const LocationTable& table) : table_(table) {}

    // The id of the answer of a match found, added if new.
    uint32_t IdOf(const BestMatch& match);

    // Answers are never moved once added: the reference stays valid.
    const Answer& At(uint32_t id) const;
    uint32_t Count() const;

    const LocationTable& Table() const { return table_; }

private:
    Answer Make(const BestMatch& match) const;

    const LocationTable& table_;
    mutable std::mutex mutex_;  // guards what follows
    std::unordered_map<uint64_t, uint32_t> idOfRange_;
    std::vector<std::unique_ptr<Answer>> answers_;
};

}  // namespace kelvarin::bulk
