#pragma once

#include <QString>
#include <QWebEngineView>

#include <functional>
#include <memory>

// The web view the bulk summary draws its charts in: the bundled chart page,
// fed one drawing at a time, however often new counts arrive.
namespace kelvarin::bulk {

class BulkChartView final : public QWebEngineView {
    Q_OBJECT

public:
    explicit BulkChartView(QWidget* parent = nullptr);
    ~BulkChartView() override;
    Q_DISABLE_COPY_MOVE(BulkChartView)

    // Draws with `script` (see ChartScript) once the page has loaded and the
    // drawing before has finished; a script given meanwhile replaces one
    // still waiting, so a flood of counts costs one drawing at a time.
    void Draw(const QString& script);

    // True once the page has loaded and drawn everything asked of it.
    bool IsIdle() const;

    // Calls `done` with the chart as a PNG data URL, or an empty text when
    // there is no chart (the page has not loaded).
    void FetchPngDataUrl(std::function<void(const QString&)> done);

private:
    void SendPending();

    // False once this view is being destroyed: the page, deleted after it
    // as its child, answers the scripts still running then, and a QPointer
    // to this view would by that time point to a mere QWidget.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loaded_ = false;
    bool drawing_ = false;
    QString pending_;
};

}  // namespace kelvarin::bulk
