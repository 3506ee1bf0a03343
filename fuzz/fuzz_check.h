#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A broken property ends the run with a message, so that libFuzzer keeps the
// input as a crash; assert() would vanish in a release build.
namespace kelvarin::fuzz {

inline void Require(bool holds, std::string_view property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    std::abort();
}

}  // namespace kelvarin::fuzz
