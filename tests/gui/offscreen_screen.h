#pragma once

#include <QSize>

namespace kelvarin::testing {

// Gives the offscreen platform's one screen `size` (in device-independent
// pixels, as a scale factor leaves it); false on any other platform.
bool SetOffscreenScreenSize(QSize size);

// The screen the window tests assume unless they choose another.
inline constexpr QSize kTestScreenSize(1280, 1024);

}  // namespace kelvarin::testing
