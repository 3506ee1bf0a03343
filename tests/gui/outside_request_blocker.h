#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace kelvarin::testing {

// Keeps the web engine on this machine while installed on the default
// profile: lets requests to the loopback interface through and blocks,
// and records, every other one.
class OutsideRequestBlocker final : public QWebEngineUrlRequestInterceptor {
public:
    OutsideRequestBlocker();
    ~OutsideRequestBlocker() override;
    Q_DISABLE_COPY_MOVE(OutsideRequestBlocker)

    // Called by the engine on the GUI thread.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    const QList<QUrl>& Blocked() const { return blocked_; }

private:
    QList<QUrl> blocked_;
};

}  // namespace kelvarin::testing
