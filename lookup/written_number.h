#pragma once

#include <string>
#include <string_view>

// Numbers as people write them: "+86 10 5880 0001", "(010) 5880-0001",
// "tel:+86-755-1234-5678", full-width digits, an extension. Read as a
// Chinese number into the 11 or 12 digits the search takes.
namespace kelvarin {

struct WrittenNumberReading {
    std::string number;  // 11 or 12 ASCII digits; empty when the text was refused
    std::string reason;  // why it was refused, in English; empty when read

    bool Read() const { return !number.empty(); }
};

// Reads `written` (UTF-8, spaces around it ignored). Text already in the
// search's form (11 or 12 digits) is taken as it stands, but for a mobile
// number dialled with a leading 0. Otherwise libphonenumber reads it as a
// number dialled in China: the country code 86 and the trunk prefix are
// dropped, an extension too; a national number of 11 digits beginning with 1
// is a mobile number, any other gets its trunk 0 back. A number of another
// country, or text that is no number, is refused, as is text of more than
// 250 characters, at once. Safe to call from several threads at once.
WrittenNumberReading ReadWrittenNumber(std::string_view written);

// What ReadWrittenNumber gives for text already in the search's form, as a
// view into `written` that needs no copy; empty for any other text.
std::string_view SearchForm(std::string_view written);

// The same with libphonenumber alone, no shortcut: what ReadWrittenNumber
// must agree with, for the tests.
WrittenNumberReading ReadWrittenNumberWithParser(std::string_view written);

}  // namespace kelvarin
