// Numbers as people write them, over arbitrary bytes: every text read
// becomes 11 or 12 ASCII digits, a refusal says why, and the shortcut for
// digits and separators reads exactly as libphonenumber alone does.
#include "ascii_digits.h"
#include "fuzz_check.h"
#include "written_number.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kelvarin::fuzz::Require;
    const std::string_view written(reinterpret_cast<const char*>(data), size);
    const kelvarin::WrittenNumberReading reading = kelvarin::ReadWrittenNumber(written);
    if (reading.Read()) {
        Require(reading.number.size() == 11 || reading.number.size() == 12, "11 or 12 characters");
        Require(kelvarin::AreAllAsciiDigits(reading.number), "ASCII digits only");
        Require(reading.reason.empty(), "no reason for a number read");
    } else {
        Require(!reading.reason.empty(), "a refusal says why");
    }
    Require(reading.number == kelvarin::ReadWrittenNumberWithParser(written).number,
            "the shortcut reads as the parser");
    return 0;
}
