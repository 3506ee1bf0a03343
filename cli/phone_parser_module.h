#pragma once

#include "national_number_parser.h"

#include <string_view>

// What the module that holds libphonenumber for kelvarin-lookup exports, under
// the name kPhoneParserSymbol. The module and the program are built together,
// so the C++ types cross between them as they are.
namespace kelvarin::cli {

struct PhoneParserModule {
    ParsedNationalNumber (*parse)(std::string_view text);
};

inline constexpr const char* kPhoneParserSymbol = "kelvarin_phone_parser";

}  // namespace kelvarin::cli
