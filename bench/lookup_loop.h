#pragma once

#include "number_search.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kelvarin::bench {

// One lookup per iteration, through the same entry point that the desktop
// program and kelvarin-lookup use, taking `numbers` in turn. The lines are
// only counted, so that the time is the search's.
template <typename Search>
void LookUpInTurn(benchmark::State& state, Search search, const LocationTable& table,
                  const std::vector<std::string>& numbers)
{
    std::size_t bytes = 0;
    const LookupOutput output{[&bytes](std::string_view line) { bytes += line.size(); },
                              [](std::string_view) {}};
    std::size_t next = 0;
    for (auto _ : state) {
        search(table, numbers[next], true, output);
        next = next + 1 == numbers.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(bytes);
}

}  // namespace kelvarin::bench
