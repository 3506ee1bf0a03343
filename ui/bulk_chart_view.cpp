#include "bulk_chart_view.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <utility>

// The chart page lives in a static library: naming its resources' set-up
// keeps the linker from dropping them.
static void RegisterChartPage()
{
    Q_INIT_RESOURCE(bulk_charts);
}

namespace kelvarin::bulk {
namespace {

const QUrl& ChartPageUrl()
{
    static const QUrl url(QStringLiteral("qrc:/kelvarin/charts/bulk_charts.html"));
    return url;
}

// Stays on the chart page: a link or a script cannot take the view elsewhere.
class ChartPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || url == ChartPageUrl();
    }
};

}  // namespace

BulkChartView::BulkChartView(QWidget* parent) : QWebEngineView(parent)
{
    RegisterChartPage();
    setObjectName(QStringLiteral("bulkChartView"));
    setPage(new ChartPage(this));
    page()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Back, reload and "view source" mean nothing here; the summary adds
    // its own actions.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loaded_ = ok;
        if (ok)
            SendPending();
    });
    load(ChartPageUrl());
}

BulkChartView::~BulkChartView()
{
    *alive_ = false;
}

void BulkChartView::Draw(const QString& script)
{
    pending_ = script;
    SendPending();
}

bool BulkChartView::IsIdle() const
{
    return loaded_ && !drawing_ && pending_.isEmpty();
}

void BulkChartView::SendPending()
{
    if (!loaded_ || drawing_ || pending_.isEmpty())
        return;
    drawing_ = true;
    page()->runJavaScript(std::exchange(pending_, {}), [this, alive = alive_](const QVariant&) {
        if (!*alive)
            return;
        drawing_ = false;
        SendPending();
    });
}

void BulkChartView::FetchPngDataUrl(std::function<void(const QString&)> done)
{
    if (!loaded_) {
        done({});
        return;
    }
    page()->runJavaScript(QStringLiteral("kelvarinPng()"),
                          [alive = alive_, done = std::move(done)](const QVariant& url) {
                              if (*alive)
                                  done(url.toString());
                          });
}

}  // namespace kelvarin::bulk
