#pragma once

#include "location_table.h"

#include <string>
#include <vector>

namespace kelvarin::testing {

// Code page 936 bytes of a UTF-8 literal.
std::string Gbk(const std::string& utf8);

// The code page 936 lines of UTF-8 literals.
std::vector<std::string> GbkLines(const std::vector<std::string>& utf8Lines);

// A table of code page 936 lines sorted into list order, as tables read
// from files are.
LocationTable TableInListOrder(TableLines gbkLines);
LocationTable TableInListOrder(const std::vector<std::string>& gbkLines);

// UTF-8 text of every entry, in table order.
std::vector<std::string> Utf8Entries(const LocationTable& table);

// The five lines of the shipped table that the lookup cases use.
LocationTable FiveLineTable();

// A UTF-8 table of `lines` lines in list order, line i "0" and i * 10 in ten
// digits, then ",地点" and i: about 25 bytes a line.
std::string NumberedTableText(int lines);

}  // namespace kelvarin::testing
