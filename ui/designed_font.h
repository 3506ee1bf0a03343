#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace kelvarin {

// A font of `families` at a character height of `pixelHeight` pixels, as the
// windows are designed: heights in pixels, not points.
QFont DesignedFont(const QStringList& families, int pixelHeight, bool bold = false);

// The windows' SimSun at `pixelHeight` pixels, with a CJK fallback.
QFont SimSunFont(int pixelHeight, bool bold = false);

// The entry box's Sylfaen at `pixelHeight` pixels, with a fallback in which
// 12 digits fit the box.
QFont SylfaenFont(int pixelHeight);

// The application's font for `widget`'s class with every property marked as
// set, so that the fonts of the widget's parents no longer reach it.
QFont SystemFont(const QWidget* widget);

}  // namespace kelvarin
