#pragma once

#include <QFont>
#include <QStringList>

namespace kelvarin {

// A font of `families` at a character height of `pixelHeight` pixels, as the
// windows are designed: heights in pixels, not points.
QFont DesignedFont(const QStringList& families, int pixelHeight, bool bold = false);

// The windows' SimSun at `pixelHeight` pixels, with a CJK fallback.
QFont SimSunFont(int pixelHeight, bool bold = false);

}  // namespace kelvarin
