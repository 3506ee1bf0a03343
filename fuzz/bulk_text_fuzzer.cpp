// The text and CSV reader of bulk lookup over arbitrary bytes, and the
// reader of pasted text over what of them is UTF-8: either a refusal that
// says why, or cells that are not blank, no longer than a number, in row order.
#include "bulk_input_check.h"
#include "bulk_input_error.h"
#include "bulk_text_encoding.h"
#include "bulk_text_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kelvarin::bulk;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TextReadOptions options;
    options.limits.mostCells = 1000;
    try {
        kelvarin::fuzz::RequireSoundInput(ReadTextTable(bytes, options), options.limits, true);
    } catch (const BulkInputError& error) {
        kelvarin::fuzz::Require(!error.Message().empty(), "a refusal says why");
    }
    if (!IsValidUtf8(bytes))
        return 0;
    try {
        kelvarin::fuzz::RequireSoundInput(ReadPastedText(bytes, options.limits), options.limits,
                                          false);
    } catch (const BulkInputError& error) {
        kelvarin::fuzz::Require(!error.Message().empty(), "a refusal says why");
    }
    return 0;
}
