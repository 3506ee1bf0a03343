#pragma once

#include "lookup_query.h"
#include "served_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin::serve {

enum class AnswerKind { Found, NotFound, Invalid };

// What one thread keeps between answers, so that an answer allocates nothing
// once they have grown.
struct AnswerScratch {
    std::vector<uint32_t> entries;
    std::vector<uint32_t> positions;
};

// Appends the JSON object (no line end) that answers `written`, spaces, tabs
// and carriage returns around it ignored:
//   {"number": the text, "looked_up": the 11 or 12 digits searched (null when
//    invalid), "valid", "found", "level": 6 to 12 (null when invalid),
//    "caption": the level's precision caption, "reason": why the text is no
//    number (else null), "entries": [{"location", "kind", "province", "city",
//    "carrier", "area_code", "postcode"}, ...] in table order}.
// Text that is not UTF-8 is echoed with U+FFFD in place of the bad bytes.
AnswerKind AppendAnswer(std::string& out, const ServedTable& served, std::string_view written,
                        const LookupOptions& options, AnswerScratch& scratch);

}  // namespace kelvarin::serve
