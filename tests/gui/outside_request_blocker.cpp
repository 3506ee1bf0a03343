/*
 * Installs itself as the default web-engine profile's request interceptor for its lifetime and
 * removes itself on destruction; requests whose host parses as a loopback address pass, all others
 * are blocked and recorded.
 */
#include "outside_request_blocker.h"

#include <QHostAddress>
#include <QWebEngineProfile>

namespace kelvarin::testing {

OutsideRequestBlocker::OutsideRequestBlocker()
{
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(this);
}

OutsideRequestBlocker::~OutsideRequestBlocker()
{
    QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
}

void OutsideRequestBlocker::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (QHostAddress(url.host()).isLoopback())
        return;
    blocked_.append(url);
    info.block(true);
}

}  // namespace kelvarin::testing
