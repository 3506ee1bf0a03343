#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The yardstick: libphonenumber's offline geocoder, which a user might pick
// instead, asked about the same numbers in Chinese.
namespace kelvarin::bench {

// What the geocoder says of a Chinese number written as dialled at home.
std::string GeocoderDescription(const std::string& number);

// One parse and description per iteration, taking `numbers` in turn.
void DescribeInTurn(benchmark::State& state, const std::vector<std::string>& numbers);

}  // namespace kelvarin::bench
