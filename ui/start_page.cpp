/*
 * Loads a typed address, or the maker's start page, into a web view.
 */
#include "start_page.h"

#include "outside_addresses.h"
#include "platform_error.h"

#include <QUrl>
#include <QWebEngineView>

namespace kelvarin {

void Navigate(QWebEngineView* view, const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // Unreadable input throws before load is called, so the view keeps its current page.
    if (!url.isValid())
        throw platform::PlatformError(QStringLiteral("Invalid address: ") + address);
    view->load(url);
}

void NavigateToStartPage(QWebEngineView* view)
{
    Navigate(view, QString::fromLatin1(kStartPageAddress));
}

}  // namespace kelvarin
