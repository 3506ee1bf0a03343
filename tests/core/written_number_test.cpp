#include "written_number.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kelvarin::ReadWrittenNumber;
using kelvarin::ReadWrittenNumberWithParser;

struct WrittenForm {
    const char* written;
    const char* number;  // "" when the text is refused
};

const WrittenForm kForms[] = {
    {"+86 10 5880 0001", "01058800001"},
    {"(010) 5880-0001", "01058800001"},
    {"+86 (0)10 5880 0001", "01058800001"},
    {"86 10 5880 0001", "01058800001"},
    {"0086 138 0013 8000", "13800138000"},
    {"8613800138000", "13800138000"},
    {"013800138000", "13800138000"},
    {"tel:+86-755-1234-5678", "075512345678"},
    {"０１０５８８００００１", "01058800001"},
    {"０１０－５８８０－０００１", "01058800001"},
    {"010 5880 0001 ext. 123", "01058800001"},
    {"010-58800001#123", "01058800001"},
    {"010/5880.0001", "01058800001"},
    // 转, "transfer to", is how Chinese text marks an extension.
    {"010-58800001转2", "01058800001"},
    {"(0755) 1234 5678 转 801", "075512345678"},
    {"１３８００１３８０００转１２", "13800138000"},
    {"转2", ""},
    {"010转58800001", ""},
    {"  01058800001\r", "01058800001"},
    {"075512345678", "075512345678"},
    // The search's own form is taken as written.
    {"00000000000", "00000000000"},
    {"010588000012", "010588000012"},
    // A national number of 11 digits beginning 10 is no mobile number.
    {"(010) 5880-00012", "010588000012"},
    {"+1 650 253 0000", ""},
    {"+852 2123 4567", ""},
    {"hello", ""},
    {"", ""},
    {"   ", ""},
    {"12345", ""},
    {"+86 95555", ""},
};

class WrittenNumber : public ::testing::TestWithParam<WrittenForm> {};

TEST_P(WrittenNumber, ReadsAsTheSearchTakesIt)
{
    const WrittenForm& form = GetParam();
    const kelvarin::WrittenNumberReading reading = ReadWrittenNumber(form.written);
    EXPECT_EQ(reading.number, form.number) << reading.reason;
    EXPECT_EQ(reading.Read(), !reading.number.empty());
    EXPECT_EQ(reading.reason.empty(), reading.Read());
}

INSTANTIATE_TEST_SUITE_P(Forms, WrittenNumber, ::testing::ValuesIn(kForms));

TEST(WrittenNumber, SaysWhyItRefusesAForeignNumber)
{
    EXPECT_EQ(ReadWrittenNumber("+1 650 253 0000").reason, "a number of another country (+1)");
    EXPECT_EQ(ReadWrittenNumber("hello").reason, "not a telephone number");
}

// The full-width forms of the ASCII characters from "!" to "_", as UTF-8.
std::string FullWidth(const std::string& ascii)
{
    std::string wide;
    for (const char c : ascii) {
        if (c < '!' || c > '_') {
            wide += c;
            continue;
        }
        wide += "\xEF\xBC";
        wide += static_cast<char>(c + 0x60);
    }
    return wide;
}

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Text longer than any number is refused before the parser, which takes time
// that grows with the square of the length: hours for the mebibyte.
TEST(WrittenNumber, RefusesTextOfMoreThan250CharactersAtOnce)
{
    const std::string ideographicSpace = "\xE3\x80\x80";
    const struct {
        std::string written;
        const char* number;  // "" when refused
    } cases[] = {
        {"010" + std::string(239, ' ') + "58800001", "01058800001"},
        {"010" + std::string(240, ' ') + "58800001", ""},
        // Characters, not bytes: a full-width digit or space is one.
        {FullWidth("010") + Repeated(ideographicSpace, 239) + FullWidth("58800001"), "01058800001"},
        {FullWidth("010") + Repeated(ideographicSpace, 240) + FullWidth("58800001"), ""},
        // The blanks around a number do not count.
        {std::string(300, ' ') + "+86 10 5880 0001" + std::string(300, '\t'), "01058800001"},
        {std::string(std::size_t{1} << 20, '1'), ""},
        {Repeated("\xE4\xB8\x80", std::size_t{1} << 18), ""},
    };
    for (const auto& c : cases) {
        const kelvarin::WrittenNumberReading reading = ReadWrittenNumber(c.written);
        EXPECT_EQ(reading.number, c.number) << c.written.substr(0, 40);
        if (!reading.Read()) {
            EXPECT_EQ(reading.reason, "longer than any telephone number (over 250 characters)");
        }
        EXPECT_EQ(ReadWrittenNumberWithParser(c.written).number, c.number)
            << c.written.substr(0, 40);
    }
}

// Random national numbers written in the ways people write them.
std::string RandomWrittenForm(std::mt19937& random)
{
    const auto pick = [&](auto&& options) {
        return options[std::uniform_int_distribution<std::size_t>(0,
                                                                  std::size(options) - 1)(random)];
    };
    std::uniform_int_distribution<int> digit(0, 9);
    const std::string starts[] = {"10", "13",  "15",  "18", "19", "179", "12", "11",
                                  "2",  "755", "830", "4",  "8",  "86",  "0",  "1"};
    std::string national = pick(starts);
    const int length = std::uniform_int_distribution<int>(7, 12)(random);
    while (static_cast<int>(national.size()) < length)
        national += static_cast<char>('0' + digit(random));

    const std::string prefixes[] = {"",        "",   "0",   "+86 ",  "+86", "0086 ", "86 ",
                                    "+86 (0)", "(0", "+1 ", "+852 ", "00",  "+"};
    const std::string separators[] = {"", " ", "-", ".", "/", ")", "(", "\xE3\x80\x80"};
    std::string written = pick(prefixes);
    for (const char c : national) {
        written += c;
        if (digit(random) < 3)
            written += pick(separators);
    }
    if (digit(random) == 0)
        written = "tel:" + written;
    return digit(random) == 0 ? FullWidth(written) : written;
}

// The shortcut for digits and separators must read exactly as the parser does.
TEST(WrittenNumber, ShortcutAgreesWithTheParser)
{
    std::mt19937 random(20261212);
    for (int i = 0; i < 20000; ++i) {
        const std::string written = RandomWrittenForm(random);
        EXPECT_EQ(ReadWrittenNumber(written).number, ReadWrittenNumberWithParser(written).number)
            << "written: " << written;
    }
}

}  // namespace
