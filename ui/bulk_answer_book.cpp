/*
 * Keeps each bulk answer once under a key made from a match's index range: IdOf finds or builds
 * the answer, while At and Count read the book, all under one mutex.
 */
#include "bulk_answer_book.h"

#include "gbk_text.h"
#include "shown_location.h"

namespace kelvarin::bulk {
namespace {

constexpr std::string_view kLocationSeparator = "\xEF\xBC\x9B";  // ；

}  // namespace

// The entries a match lists are those of its index range, so the range
// names the answer.
uint32_t AnswerBook::IdOf(const BestMatch& match)
{
    // Begin fills the high 32 bits and end the low ones: begin 5, end 9 give 0x0000000500000009.
    const uint64_t key = uint64_t{match.positions.begin} << 32 | match.positions.end;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (const auto found = idOfRange_.find(key); found != idOfRange_.end())
            return found->second;
    }
    // Built without the lock so other threads keep looking up; if two threads build the same
    // answer, emplace keeps the first and the other copy is dropped.
    auto answer = std::make_unique<Answer>(Make(match));
    const std::lock_guard<std::mutex> lock(mutex_);
    // A new id is the current count, so ids run from 0 in the order answers are added.
    const auto [place, added] = idOfRange_.emplace(key, static_cast<uint32_t>(answers_.size()));
    if (added)
        answers_.push_back(std::move(answer));
    return place->second;
}

const Answer& AnswerBook::At(uint32_t id) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return *answers_.at(id);
}

uint32_t AnswerBook::Count() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<uint32_t>(answers_.size());
}

Answer AnswerBook::Make(const BestMatch& match) const
{
    Answer answer;
    answer.entries = static_cast<uint32_t>(match.entries.size());
    // Needs at least one entry, since front() is read here; only the first entry's field set is
    // kept.
    answer.fieldSet = table_.FieldSetOf(static_cast<int32_t>(match.entries.front()));
    for (const uint32_t entry : match.entries) {
        // The separator goes only between locations, never before the first.
        if (!answer.location.empty())
            answer.location.append(kLocationSeparator);
        answer.location.append(
            Utf8FromGbk(ShownLocation(table_.EntryText(static_cast<int32_t>(entry)))));
    }
    return answer;
}

}  // namespace kelvarin::bulk
