#include "batch_search.h"

#include "number_search.h"
#include "number_text.h"
#include "written_number.h"

namespace kelvarin::python {
namespace {

// The first entry of each found number and its set of fields, read a pass
// at a time, each pass asking for the next one's memory ahead: the index's
// entries and the table's sets of fields lie far apart in memory, and read
// number by number each would wait for memory in turn; asked for together,
// the waits overlap. `pending[i]` points at number i's first entry where
// the search left it unread.
void ReadFirstEntries(const LocationTable& table, const std::vector<const uint32_t*>& pending,
                      BatchAnswers& answers)
{
    const uint32_t* const setOfEntry = table.Image().fields.setOfEntry;
    for (std::size_t i = 0; i < answers.Size(); ++i) {
        if (pending[i] == nullptr)
            continue;
        answers.firsts[i].entry = *pending[i];
        if (setOfEntry != nullptr)
            __builtin_prefetch(setOfEntry + answers.firsts[i].entry);
    }
    for (std::size_t i = 0; i < answers.Size(); ++i)
        if (answers.Found(i))
            answers.firsts[i].fieldSet =
                table.FieldSetOf(static_cast<int32_t>(answers.firsts[i].entry));
}

}  // namespace

void SearchBatch(const LocationTable& table, std::span<const std::string_view> texts,
                 bool autoAdjust, bool lenient, BatchAnswers& answers)
{
    const std::size_t count = texts.size();
    answers.levels.resize(count);
    answers.positions.resize(count);
    answers.numbers.resize(count);
    answers.firsts.assign(count, FirstEntry());
    const uint32_t* const shown = table.Index().Image().shown;
    // Sized before any view is taken, so that no view moves; a number of 11
    // or 12 characters fits std::string's own room, unallocated.
    answers.readings.assign(lenient ? count : 0, std::string());
    std::vector<const uint32_t*> pending(count, nullptr);
    std::vector<uint32_t> scratch;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = TrimmedNumber(texts[i]);
        std::string_view number = text;
        if (lenient) {
            answers.readings[i] = ReadWrittenNumber(text).number;
            if (!answers.readings[i].empty())
                number = answers.readings[i];
        }
        answers.numbers[i] = number;
        answers.positions[i] = {};
        if (!IsValidNumber(number)) {
            answers.levels[i] = kInvalidNumber;
            continue;
        }
        const BestMatch match = FindBestMatch(table, number, autoAdjust, scratch);
        answers.levels[i] = static_cast<int8_t>(match.level);
        if (!match.Found())
            continue;
        answers.positions[i] = match.positions;
        FirstEntry& first = answers.firsts[i];
        if (match.entries.size() == 1) {
            pending[i] = match.entries.data();
            __builtin_prefetch(pending[i]);
            // The search has just read the shown place of the first position,
            // which with one entry is the entry's.
            if (shown != nullptr)
                first.shownPlace = shown[match.positions.begin] & ~kShownBelowPrevious;
        } else {
            // Read already, and perhaps in `scratch`, which the next search reuses.
            first.entry = match.entries.front();
        }
    }
    ReadFirstEntries(table, pending, answers);
}

}  // namespace kelvarin::python
