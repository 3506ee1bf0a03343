#pragma once

#include <QString>
#include <QWebEngineView>

#include <functional>

// The web view the bulk summary draws its charts in: the bundled chart page,
// fed one drawing at a time, however often new counts arrive.
namespace kelvarin::bulk {

class BulkChartView final : public QWebEngineView {
    Q_OBJECT

public:
    explicit BulkChartView(QWidget* parent = nullptr);

    // Draws with `script` (see ChartScript) once the page has loaded and the
    // drawing before has finished; a script given meanwhile replaces one
    // still waiting, so a flood of counts costs one drawing at a time.
    void Draw(const QString& script);

    // True once the page has loaded and drawn everything asked of it.
    bool IsIdle() const;

    // Calls `done` with the chart as a PNG data URL, or an empty text when
    // there is no chart (the page has not loaded).
    void FetchPngDataUrl(std::function<void(const QString&)> done);

Q_SIGNALS:
    void idle();

private:
    void SendPending();

    bool loaded_ = false;
    bool drawing_ = false;
    QString pending_;
};

}  // namespace kelvarin::bulk
