#pragma once

#include <QString>

namespace kelvarin::platform {

// The reason a system call failed with `error` (an errno value), in Chinese
// whatever the user's locale: the program's boxes speak Chinese throughout.
// A rare error the program has no words for is named by the C library, with
// its number.
QString SystemReasonInChinese(int error);

}  // namespace kelvarin::platform
