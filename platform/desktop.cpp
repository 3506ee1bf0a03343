#include "desktop.h"

#include "qt_desktop.h"

namespace kelvarin::platform {
namespace {

Desktop* installedDesktop = nullptr;

// One Qt filter entry; Qt reads the patterns from the last parentheses,
// separated by spaces where the pair text separates them by ";".
QString QtFilter(QString description, const QString& pattern)
{
    const QString qtPatterns = pattern.split(u';', Qt::SkipEmptyParts).join(u' ');
    const QString ownPatterns = u'(' + pattern + u')';
    if (description.endsWith(ownPatterns)) {
        description.chop(ownPatterns.size());
        return description + u'(' + qtPatterns + u')';
    }
    return description + QStringLiteral(" (") + qtPatterns + u')';
}

}  // namespace

Desktop& CurrentDesktop()
{
    static QtDesktop realDesktop;
    return installedDesktop ? *installedDesktop : realDesktop;
}

void InstallDesktop(Desktop* desktop)
{
    installedDesktop = desktop;
}

QStringList QtFiltersFromPairs(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    // A description without its pattern at the end is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QtFilter(parts.at(i), parts.at(i + 1)));
    return filters;
}

MessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& title,
                             MessageButtons buttons)
{
    return CurrentDesktop().ShowMessageBox(owner, MessageBoxRequest{text, title, buttons});
}

}  // namespace kelvarin::platform
