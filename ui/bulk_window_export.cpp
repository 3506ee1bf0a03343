/*
 * Runs an export from the window's thread to a pool thread and back. Start asks for a file through
 * AskForFile, asks whether to keep a filter when one narrows the rows, snapshots the rows shown,
 * and hands them to ExportRows on a pool thread. A shared Progress carries rows written from the
 * worker, and the cancel flag to it. Finish runs back on the owner's thread: it clears progress_,
 * shows an error or emits exported, then always emits ended. Running() is true exactly while
 * progress_ is set, between Start and Finish.
 */
#include "bulk_window_export.h"

#include "bulk_window_background.h"
#include "bulk_window_source.h"
#include "desktop.h"
#include "platform_error.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <array>
#include <new>

namespace kelvarin::bulk {
namespace {

struct Offered {
    const char* filter;
    const char* suffix;
    ExportFormat format;
};

// A filter's position here is the index the save dialog returns and that filterIndex_ remembers.
const std::array<Offered, 3> kOffered = {{
    {"Excel 工作簿 (*.xlsx)", ".xlsx", ExportFormat::Xlsx},
    {"CSV 文件，UTF-8 (*.csv)", ".csv", ExportFormat::Csv},
    {"文本文档 (*.txt)", ".txt", ExportFormat::LogText},
}};

}  // namespace

BulkExportFlow::BulkExportFlow(QWidget* owner) : QObject(owner), owner_(owner) {}

BulkExportFlow::~BulkExportFlow()
{
    // The Progress is shared with the worker, so setting the flag stays valid after this object is
    // gone. The worker sees it at its next progress callback.
    Cancel();
}

void BulkExportFlow::Cancel()
{
    if (progress_)
        progress_->cancel = true;
}

std::optional<std::pair<QString, ExportFormat>> BulkExportFlow::AskForFile(
    const QString& proposedName)
{
    platform::SaveDialogRequest request;
    request.fileName = fileName_.isEmpty() ? proposedName : fileName_;
    for (const Offered& offered : kOffered)
        request.filters << QString::fromUtf8(offered.filter);
    request.filterIndex = filterIndex_;
    const auto choice = platform::CurrentDesktop().RunSaveDialog(owner_, request);
    if (!choice)
        return std::nullopt;
    // An index out of range is pulled into 0..2, so -1 becomes 0, the Excel entry.
    const int index = std::clamp(choice->filterIndex, 0, static_cast<int>(kOffered.size()) - 1);
    filterIndex_ = index;
    QString path = choice->fileName;
    // The name's own type wins; a name without one gets the filter's.
    std::optional<ExportFormat> format = FormatOfName(path);
    if (!format) {
        const Offered& offered = kOffered[static_cast<std::size_t>(index)];
        path += QString::fromLatin1(offered.suffix);
        format = offered.format;
    }
    // The accepted name is proposed the next time instead of proposedName.
    fileName_ = path;
    return std::make_pair(path, *format);
}

bool BulkExportFlow::Start(const BulkResultModel& model, const QString& proposedName)
{
    if (Running())
        return false;
    const auto file = AskForFile(proposedName);
    if (!file)
        return false;
    // The snapshot is taken before the question, so the count it states is the count written.
    BulkResultModel::Snapshot rows = model.ShownSnapshot();
    if (!model.Filter().LetsAllThrough()) {
        const platform::MessageAnswer answer = platform::ShowMessageBox(
            owner_,
            QStringLiteral("导出筛选后的行（%1 行）？\n\n是：导出筛选后的行\n否：导出全部 %2 "
                           "行\n取消：不导出")
                .arg(rows.Rows().Count())
                .arg(model.RowsArrived()),
            BulkWindowName(), platform::MessageButtons::YesNoCancelWithQuestionIcon);
        if (answer == platform::MessageAnswer::Cancel)
            return false;
        if (answer == platform::MessageAnswer::No)
            rows.selection.reset();
    }
    auto progress = std::make_shared<Progress>();
    progress_ = progress;
    // Taken from the chosen rows. Finish reports this total as the rows exported.
    total_ = rows.Rows().Count();
    const auto& [path, format] = *file;
    RunInBackground(
        this,
        [rows = std::move(rows), progress, path, format] {
            Outcome outcome;
            try {
                // ExportRows stops when the callback returns false, and its false result marks the
                // export cancelled.
                outcome.cancelled = !ExportRows(path, format, rows.Rows(), [&](std::size_t n) {
                    progress->written = n;
                    return !progress->cancel.load();
                });
            } catch (const platform::PlatformError& error) {
                outcome.error = error.Text();
            } catch (const std::bad_alloc&) {
                outcome.error = QStringLiteral("内存不足，无法导出。");
            }
            return outcome;
        },
        [this, path](const Outcome& outcome) { Finish(path, outcome); });
    return true;
}

void BulkExportFlow::Finish(const QString& path, const Outcome& outcome)
{
    const std::size_t written = total_;
    // Cleared before the signals, so handlers of ended see Running() as false.
    progress_.reset();
    if (!outcome.error.isEmpty()) {
        platform::ShowMessageBox(owner_, outcome.error, BulkWindowName(),
                                 platform::MessageButtons::OkWithErrorIcon);
    } else if (!outcome.cancelled) {
        Q_EMIT exported(path, written);
    }
    Q_EMIT ended();
}

}  // namespace kelvarin::bulk
