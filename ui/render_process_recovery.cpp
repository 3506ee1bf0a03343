#include "render_process_recovery.h"

#include "application.h"
#include "start_page.h"

#include <QWebEngineView>

namespace kelvarin {
namespace {

constexpr int kRestartsInARow = 3;
// A render process that lived this long after a restart was not ended by
// its page: the count of restarts in a row starts afresh.
constexpr qint64 kSettledMilliseconds = 60000;

}  // namespace

RenderProcessRecovery::RenderProcessRecovery(QWebEngineView* view) : QObject(view), view_(view)
{
    connect(view->page(), &QWebEnginePage::renderProcessTerminated, this,
            &RenderProcessRecovery::Recover);
    connect(view->pageAction(QWebEnginePage::Reload), &QAction::triggered, this,
            &RenderProcessRecovery::RetryIfGivenUp);
}

void RenderProcessRecovery::RetryIfGivenUp()
{
    if (!givenUp_)
        return;
    givenUp_ = false;
    restartsInARow_ = 0;
    sinceRestart_.start();
    platform::RunGuarded([this] { NavigateToStartPage(view_); });
}

void RenderProcessRecovery::Recover(QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    if (sinceRestart_.isValid() && sinceRestart_.elapsed() >= kSettledMilliseconds)
        restartsInARow_ = 0;
    if (restartsInARow_ == kRestartsInARow) {
        givenUp_ = true;
        return;
    }
    ++restartsInARow_;
    sinceRestart_.start();
    platform::RunGuarded([this] { NavigateToStartPage(view_); });
}

}  // namespace kelvarin
