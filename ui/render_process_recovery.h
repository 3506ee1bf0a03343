#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QWebEnginePage>

class QWebEngineView;

namespace kelvarin {

// Brings the web view back when its render process ends abnormally
// (killed, crashed, out of memory) by sending it to the start page again.
// A page that ends its render process again and again gets a few new ones
// in a row and is then left dead, so that it cannot reload for ever, until
// the user asks for it again.
class RenderProcessRecovery final : public QObject {
    Q_OBJECT

public:
    // Owned by `view`.
    explicit RenderProcessRecovery(QWebEngineView* view);
    Q_DISABLE_COPY_MOVE(RenderProcessRecovery)

    // The user asks for the page again: a page left dead goes to the start
    // page and gets a fresh series of restarts.
    void RetryIfGivenUp();

private:
    void Recover(QWebEnginePage::RenderProcessTerminationStatus status);

    QWebEngineView* view_;
    QElapsedTimer sinceRestart_;
    int restartsInARow_ = 0;
    bool givenUp_ = false;
};

}  // namespace kelvarin
