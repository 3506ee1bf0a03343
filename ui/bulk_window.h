#pragma once

#include "bulk_result_model.h"
#include "bulk_window_source.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>

class QLabel;
class QTableView;

namespace Ui {
class BulkWindow;
}

namespace kelvarin {
class TableSource;
}

// 批量查询: a window of its own that reads numbers from a file or the
// clipboard, looks them up on worker threads, shows the answers in a table
// with a summary beside it, and exports them. Whatever takes long (reading,
// sorting, filtering, exporting) runs on another thread, so that the window
// and the main window stay responsive.
namespace kelvarin::bulk {

class BulkExportFlow;
class BulkFilterControls;

class BulkWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Looks up in a table loaded from `tables`, which must outlive the
    // window; `autoAdjust` as the main window's option.
    BulkWindow(const TableSource& tables, bool autoAdjust, QWidget* parent = nullptr);
    ~BulkWindow() override;
    Q_DISABLE_COPY_MOVE(BulkWindow)

    // Reads the file, its numbers replacing the window's; a box tells why
    // it cannot, and a window that shows nothing yet then closes.
    void OpenFile(const QString& path);
    void OpenPastedText(const QString& text);

    // Commands, also bound to the buttons and shortcuts.
    void PasteFromClipboard();
    void Export();
    // Stops the lookup or the export running.
    void Cancel();

    // What tests and the benchmark watch: null before any rows are read.
    BulkResultModel* Model() const { return model_; }
    QTableView* Table() const;
    QString StatusLine() const;
    // Reading, looking up, rebuilding the rows shown or exporting.
    bool Busy() const;

Q_SIGNALS:
    // Nothing runs any more: the rows are read and looked up (or the lookup
    // was cancelled), the rows shown rebuilt, the export written.
    void settled();
    // Files dropped beyond the first, which this window does not take.
    void moreFilesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ArrangeTable();
    void BindCommands();
    void Read(const BulkSource& source, const FileReadOptions& options);
    void TakeRead(const BulkSource& source, ReadOutcome outcome);
    void Show(const BulkSource& source, std::shared_ptr<BulkInput> input);
    void ShowChoices(const ReadChoices& choices, bool isFile);
    void ChooseColumn(int column);
    void ChooseSheet(int sheet);
    void ChooseProvince(const QString& province);
    void ApplyFilter();
    void Sort(int column, Qt::SortOrder order);
    void LookupFinished(bool cancelled);
    void CountsChanged();
    void RefreshCounts();
    void RefreshProgress();
    void UpdateControls();
    void TellIfSettled();

    std::unique_ptr<Ui::BulkWindow> ui;
    const TableSource& tables_;
    bool autoAdjust_;
    BulkSource source_;
    ReadChoices choices_;
    bool reading_ = false;
    BulkResultModel* model_ = nullptr;  // owned by this window through Qt's parent tree
    BulkFilterControls* filters_ = nullptr;
    BulkExportFlow* export_ = nullptr;
    QTimer countsPause_;    // the summary follows the counts a few times a second
    QTimer progressTimer_;  // the progress row follows the lookup and the export
    QElapsedTimer lookupClock_;
    qint64 lookupMilliseconds_ = 0;
    std::string summaryProvince_;  // UTF-8: the summary's cities are this one's
    QString exportMessage_;
    QLabel* statusLabel_ = nullptr;
};

}  // namespace kelvarin::bulk
