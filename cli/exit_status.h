#pragma once

namespace kelvarin::cli {

enum ExitStatus { kAllFound = 0, kSomeNotFound = 1, kInvalidInput = 2 };

// The status of a run so far: an invalid number outweighs a number not found.
inline ExitStatus Worse(ExitStatus a, ExitStatus b)
{
    return a > b ? a : b;
}

}  // namespace kelvarin::cli
