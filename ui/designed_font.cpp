#include "designed_font.h"

#include <QApplication>

namespace kelvarin {

QFont DesignedFont(const QStringList& families, int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont SimSunFont(int pixelHeight, bool bold)
{
    // SimSun first, as designed; where it is missing, the first installed of
    // the CJK faces the package allows, so that Latin letters and digits
    // match the Chinese rather than whatever serif the system picks.
    return DesignedFont({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                         QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")},
                        pixelHeight, bold);
}

QFont SylfaenFont(int pixelHeight)
{
    // Where Sylfaen is missing, the first installed face with narrow digits:
    // those of the usual fallbacks push a 12-digit number out of the entry
    // box's 169 pixels.
    return DesignedFont({QStringLiteral("Sylfaen"), QStringLiteral("WenQuanYi Zen Hei Mono"),
                         QStringLiteral("Noto Sans Mono CJK SC")},
                        pixelHeight);
}

QFont SystemFont(const QWidget* widget)
{
    QFont font = QApplication::font(widget);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

}  // namespace kelvarin
