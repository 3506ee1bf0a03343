#include "start_page.h"

#include "outside_addresses.h"
#include "platform_error.h"

#include <QUrl>
#include <QWebEngineView>

namespace kelvarin {

void NavigateToStartPage(QWebEngineView* view)
{
    // The start page is a bare host name; the browser control completes
    // such an address with a scheme, as a user typing it would expect.
    const QUrl url = QUrl::fromUserInput(QString::fromLatin1(kStartPageAddress));
    if (!url.isValid())
        throw platform::PlatformError(QStringLiteral("Invalid address: ") +
                                      QString::fromLatin1(kStartPageAddress));
    view->load(url);
}

}  // namespace kelvarin
