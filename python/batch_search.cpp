#include "batch_search.h"

#include "number_search.h"
#include "written_number.h"

#include <string>
#include <utility>

namespace kelvarin::python {
namespace {

// The number `text` reads as, kept in `storage`; empty when refused. A
// number of 11 or 12 characters fits std::string's own room, unallocated.
std::string_view LenientNumber(std::string_view text, std::string& storage)
{
    storage = ReadWrittenNumber(text).number;
    return storage;
}

}  // namespace

BatchAnswers SearchBatch(const LocationTable& table, const std::vector<std::string_view>& numbers,
                         bool autoAdjust, bool lenient)
{
    BatchAnswers answers;
    answers.levels.reserve(numbers.size());
    answers.entryStarts.reserve(numbers.size() + 1);
    answers.entryStarts.push_back(0);
    if (lenient)
        answers.lookedUp.resize(numbers.size());
    std::vector<uint32_t> scratch;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view number =
            lenient ? LenientNumber(numbers[i], answers.lookedUp[i]) : numbers[i];
        if (IsValidNumber(number)) {
            const BestMatch match = FindBestMatch(table, number, autoAdjust, scratch);
            answers.levels.push_back(static_cast<int8_t>(match.level));
            answers.entries.insert(answers.entries.end(), match.entries.begin(),
                                   match.entries.end());
        } else {
            answers.levels.push_back(kInvalidNumber);
        }
        answers.entryStarts.push_back(answers.entries.size());
    }
    return answers;
}

}  // namespace kelvarin::python
