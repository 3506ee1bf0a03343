#pragma once

#include <QRect>

namespace kelvarin {

// Where a window whose frame covers `frame` goes so that it lies wholly
// within `available`: where it is when it fits; else shrunk where it is
// larger than `available`, and moved no further than needed.
QRect FitWithin(const QRect& frame, const QRect& available);

}  // namespace kelvarin
