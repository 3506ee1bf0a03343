#pragma once

#include "bulk_export.h"
#include "bulk_result_model.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>

class QWidget;

// 导出... of a bulk window: the save dialog, the question whether to write
// only the rows a filter shows, then the export itself on a worker thread,
// from a copy of the rows shown, so that the window stays free and its
// table may change meanwhile.
namespace kelvarin::bulk {

class BulkExportFlow final : public QObject {
    Q_OBJECT

public:
    explicit BulkExportFlow(QWidget* owner);
    // A running export is cancelled: it leaves no file behind.
    ~BulkExportFlow() override;
    Q_DISABLE_COPY_MOVE(BulkExportFlow)

    // Asks for the file (proposing `proposedName` the first time) and, when
    // the model filters, which rows; then starts writing. False when the
    // user cancelled a question.
    bool Start(const BulkResultModel& model, const QString& proposedName);
    bool Running() const { return progress_ != nullptr; }
    // Stops the export running; it leaves no file behind.
    void Cancel();
    // Rows written so far, of how many.
    std::size_t Written() const { return progress_ ? progress_->written.load() : 0; }
    std::size_t Total() const { return total_; }

Q_SIGNALS:
    void exported(const QString& path, qulonglong rows);
    // After every export started, written, failed (its box answered) or cancelled.
    void ended();

private:
    struct Progress {
        std::atomic<std::size_t> written{0};
        std::atomic<bool> cancel{false};
    };
    // What the worker hands back: nothing when it wrote the file.
    struct Outcome {
        bool cancelled = false;
        QString error;
    };

    std::optional<std::pair<QString, ExportFormat>> AskForFile(const QString& proposedName);
    void Finish(const QString& path, const Outcome& outcome);

    QWidget* owner_;
    QString fileName_;  // proposed next: the last accepted
    int filterIndex_ = 0;
    std::shared_ptr<Progress> progress_;  // of the export running
    std::size_t total_ = 0;
};

}  // namespace kelvarin::bulk
