#pragma once

#include "location_table.h"

#include <string>
#include <vector>

namespace kelvarin::testing {

// Code page 936 bytes of a UTF-8 literal.
std::string Gbk(const std::string& utf8);

// The code page 936 lines of UTF-8 literals.
std::vector<std::string> GbkLines(const std::vector<std::string>& utf8Lines);

// UTF-8 text of every entry, in table order.
std::vector<std::string> Utf8Entries(const LocationTable& table);

// The five lines of the shipped table that the lookup cases use.
LocationTable FiveLineTable();

}  // namespace kelvarin::testing
