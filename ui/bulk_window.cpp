/*
 * Runs the bulk window from input to export. Read hands a file or paste to a pool thread through
 * RunInBackground. TakeRead either shows a refusal box or passes the cells to Show, which builds a
 * new BulkResultModel over a run from NewRun. The model's countsChanged, lookupFinished and
 * rebuilt signals then drive RefreshCounts (held back by countsPause_), RefreshProgress (polled by
 * progressTimer_), UpdateControls and TellIfSettled. Filtering and sorting go to the model's
 * background work, and exporting goes through BulkExportFlow. Every path that ends some work calls
 * UpdateControls, which disables any command that would change the rows while reading_, an export,
 * a lookup or a rebuild is under way.
 */
#include "bulk_window.h"

#include "ui_bulk_window.h"

#include "bulk_summary_view.h"
#include "bulk_window_background.h"
#include "bulk_window_drop.h"
#include "bulk_window_export.h"
#include "bulk_window_filters.h"
#include "bulk_window_status.h"
#include "desktop.h"
#include "table_source.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

#include <array>

namespace kelvarin::bulk {
namespace {

// The summary and the status line follow the counts this often at most:
// often enough to look live, seldom enough to cost nothing.
constexpr int kCountsPauseMilliseconds = 250;
// The progress bar and rate are polled at this interval while a lookup or an export runs.
constexpr int kProgressMilliseconds = 100;
// A fixed height lets the vertical header give every row one size without measuring any.
constexpr int kRowHeight = 22;

// Widths to start with, per column; never measured over the rows, which
// would visit every one of millions.
constexpr std::array<int, kBulkColumnCount> kColumnWidths = {70,  150, 110, 50,  45,
                                                             220, 70,  80,  110, 60};

// The location table and the run that looks up in it, kept together: the
// work handed to other threads holds the run, and so the table, until done.
struct TabledRun {
    // Members are built in declaration order, so `table` is loaded before `run` is handed a
    // reference to it, and `run` is destroyed first.
    TabledRun(const TableSource& tables, WrittenCells cells, bool autoAdjust)
        : table(tables.Load()), run(std::move(cells), table, autoAdjust)
    {
    }

    LocationTable table;
    BulkLookupRun run;
};

std::shared_ptr<BulkLookupRun> NewRun(const TableSource& tables, WrittenCells cells,
                                      bool autoAdjust)
{
    auto tabled = std::make_shared<TabledRun>(tables, std::move(cells), autoAdjust);
    // The aliasing constructor returns a pointer to the run that shares ownership of the whole
    // TabledRun, so the table lives as long as any copy of this pointer.
    return std::shared_ptr<BulkLookupRun>(tabled, &tabled->run);
}

QStringList FromUtf8(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// Fills a chooser with `names`, `current` chosen, shown only for a file
// that offers a choice; no choice made by filling it reads the file again.
void ShowChoice(QLabel& label, QComboBox& combo, const std::vector<std::string>& names,
                std::size_t current, bool isFile)
{
    const QSignalBlocker quiet(combo);
    combo.clear();
    combo.addItems(FromUtf8(names));
    combo.setCurrentIndex(static_cast<int>(current));
    // A paste never shows the choosers, even when names are given. A file shows them only when
    // there is at least one name.
    const bool shown = isFile && !names.empty();
    label.setVisible(shown);
    combo.setVisible(shown);
}

}  // namespace

BulkWindow::BulkWindow(const TableSource& tables, bool autoAdjust, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::BulkWindow>()),
      tables_(tables),
      autoAdjust_(autoAdjust)
{
    // setupUi must come first: every `ui->` widget used below is created by it.
    ui->setupUi(this);
    // With this attribute, the close() in TakeRead also destroys the window.
    setAttribute(Qt::WA_DeleteOnClose);
    filters_ = new BulkFilterControls(
        {ui->outcomeCombo, ui->provinceCombo, ui->cityCombo, ui->carrierCombo, ui->searchEdit},
        this);
    export_ = new BulkExportFlow(this);
    // Adding the actions to the window lets their shortcuts fire while it has focus.
    addAction(ui->pasteAction);
    addAction(ui->exportAction);
    statusLabel_ = new QLabel(ui->statusBar);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    // A stretch of 1 gives the label the free width of the status bar.
    ui->statusBar->addWidget(statusLabel_, 1);
    // Extra width is shared 3 to 2 between the splitter's first and second panes.
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 2);
    // Single shot: CountsChanged starts it only when idle, so changes coming faster than the
    // interval fold into one refresh.
    countsPause_.setSingleShot(true);
    countsPause_.setInterval(kCountsPauseMilliseconds);
    progressTimer_.setInterval(kProgressMilliseconds);
    ArrangeTable();
    BindCommands();
    // With no model yet, steady is true and hasRows false, so paste is enabled, export and the
    // filters are disabled, and the progress row is hidden.
    UpdateControls();
}

BulkWindow::~BulkWindow() = default;

void BulkWindow::ArrangeTable()
{
    QTableView* table = ui->resultTable;
    table->verticalHeader()->hide();
    // Every row alike and no section measured: a view over millions of rows
    // then lays out only those on the screen.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    // A section of -1 marks no column sorted. Clicks reach the model only through Sort, bound in
    // BindCommands.
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

void BulkWindow::BindCommands()
{
    connect(ui->pasteAction, &QAction::triggered, this, &BulkWindow::PasteFromClipboard);
    connect(ui->pasteButton, &QPushButton::clicked, this, &BulkWindow::PasteFromClipboard);
    connect(ui->exportAction, &QAction::triggered, this, &BulkWindow::Export);
    connect(ui->exportButton, &QPushButton::clicked, this, &BulkWindow::Export);
    connect(ui->cancelButton, &QPushButton::clicked, this, &BulkWindow::Cancel);
    connect(ui->columnCombo, &QComboBox::activated, this, &BulkWindow::ChooseColumn);
    connect(ui->sheetCombo, &QComboBox::activated, this, &BulkWindow::ChooseSheet);
    connect(ui->resultTable->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &BulkWindow::Sort);
    connect(filters_, &BulkFilterControls::changed, this, &BulkWindow::ApplyFilter);
    connect(ui->summaryView, &BulkSummaryView::provinceChosen, this, &BulkWindow::ChooseProvince);
    connect(&countsPause_, &QTimer::timeout, this, &BulkWindow::RefreshCounts);
    connect(&progressTimer_, &QTimer::timeout, this, &BulkWindow::RefreshProgress);
    // Only stores the note. ended, emitted after exported by BulkExportFlow::Finish, calls
    // RefreshCounts, which appends the note to the status line.
    connect(export_, &BulkExportFlow::exported, this, [this](const QString& path, qulonglong rows) {
        exportMessage_ =
            QStringLiteral("已导出 %1 行到 %2").arg(rows).arg(QDir::toNativeSeparators(path));
    });
    connect(export_, &BulkExportFlow::ended, this, [this] {
        UpdateControls();
        RefreshCounts();
        TellIfSettled();
    });
}

QTableView* BulkWindow::Table() const
{
    return ui->resultTable;
}

QString BulkWindow::StatusLine() const
{
    return statusLabel_->text();
}

bool BulkWindow::Busy() const
{
    // A model that is still looking up or rebuilding its shown rows counts as busy; with no model,
    // only reading or exporting does.
    return reading_ || export_->Running() ||
           (model_ != nullptr && (!model_->Finished() || model_->Rebuilding()));
}

void BulkWindow::OpenFile(const QString& path)
{
    // Default options. Only ChooseColumn and ChooseSheet pass a column or sheet.
    Read({path, {}}, {});
}

void BulkWindow::OpenPastedText(const QString& text)
{
    // The text becomes the source's UTF-8 second field, with the path left empty.
    Read({{}, text.toStdString()}, {});
}

void BulkWindow::PasteFromClipboard()
{
    // Ignored while reading or exporting, as the disabled paste button and action are.
    if (reading_ || export_->Running())
        return;
    OpenPastedText(QGuiApplication::clipboard()->text());
}

void BulkWindow::Read(const BulkSource& source, const FileReadOptions& options)
{
    // Set before UpdateControls, so the commands are disabled while the worker reads.
    reading_ = true;
    // Once rows are shown, the title keeps naming them until Show replaces them.
    if (model_ == nullptr)
        setWindowTitle(source.WindowTitle());
    statusLabel_->setText(QStringLiteral("正在读取..."));
    UpdateControls();
    // The worker gets its own copy of the source and options and touches nothing of the window.
    // Its result comes back on the window's thread, or is dropped if the window is gone.
    RunInBackground(
        this, [source, options] { return ReadSource(source, options); },
        // The window keeps a file's path, never a paste's text.
        [this, kept = BulkSource{source.path, {}}](ReadOutcome outcome) {
            TakeRead(kept, std::move(outcome));
        });
}

// A failure keeps what the window showed; a window that showed nothing
// closes once the box is answered.
void BulkWindow::TakeRead(const BulkSource& source, ReadOutcome outcome)
{
    // Cleared first, so the UpdateControls, RefreshCounts and Busy below all see reading as over.
    reading_ = false;
    // The outcome holds either the read input or a refusal text.
    auto* input = std::get_if<std::shared_ptr<BulkInput>>(&outcome);
    QString refusal = input ? QString() : std::get<QString>(outcome);
    // A read that succeeds with no cells is refused like a failure, with a message that names the
    // file or the paste.
    if (input && (*input)->cells.Count() == 0)
        refusal =
            source.IsFile()
                ? QStringLiteral("“%1”中没有号码。").arg(QDir::toNativeSeparators(source.path))
                : QStringLiteral("粘贴的内容中没有号码。");
    if (!refusal.isEmpty()) {
        platform::ShowMessageBox(this, refusal, BulkWindowName(),
                                 platform::MessageButtons::OkWithErrorIcon);
        // Only a file read into an empty window closes it. An empty paste into a fresh window
        // leaves it open with the paste prompt.
        if (model_ == nullptr && source.IsFile())
            close();
        UpdateControls();
        RefreshCounts();
        TellIfSettled();
        return;
    }
    Show(source, *input);
}

void BulkWindow::Show(const BulkSource& source, std::shared_ptr<BulkInput> input)
{
    // source_ and choices_ are what ChooseColumn and ChooseSheet read from later.
    source_ = source;
    choices_ = input->choices;
    setWindowTitle(source.WindowTitle());
    ShowChoices(choices_, source.IsFile());
    // The filters are reset before the new model exists, so they cannot be applied to the model
    // being replaced.
    filters_->Reset();
    summaryProvince_.clear();
    exportMessage_.clear();
    {
        // Blocking the header keeps the reset indicator from calling Sort on the old model.
        const QSignalBlocker quiet(ui->resultTable->horizontalHeader());
        ui->resultTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    BulkResultModel* old = model_;
    model_ = new BulkResultModel(NewRun(tables_, std::move(input->cells), autoAdjust_), this);
    // Drops this function's hold on the read input once its cells have been moved into the run.
    input.reset();
    connect(model_, &BulkResultModel::countsChanged, this, &BulkWindow::CountsChanged);
    connect(model_, &BulkResultModel::lookupFinished, this, &BulkWindow::LookupFinished);
    connect(model_, &BulkResultModel::rebuilt, this, [this] {
        UpdateControls();
        RefreshCounts();
        TellIfSettled();
    });
    QItemSelectionModel* oldSelection = ui->resultTable->selectionModel();
    // setModel does not delete the view's previous selection model, so it is deleted by hand just
    // after.
    ui->resultTable->setModel(model_);
    delete oldSelection;
    // Widths are set after setModel, since the new model gives the header fresh sections.
    for (int column = 0; column < kBulkColumnCount; ++column)
        ui->resultTable->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    // The old model is deleted only after the view has switched away from it.
    delete old;
    ui->progressBar->setRange(0, static_cast<int>(model_->Run().RowCount()));
    ui->progressBar->setValue(0);
    // The clock starts with the lookup. LookupFinished freezes its reading into
    // lookupMilliseconds_.
    lookupClock_.start();
    lookupMilliseconds_ = 0;
    progressTimer_.start();
    UpdateControls();
    RefreshCounts();
}

void BulkWindow::ShowChoices(const ReadChoices& choices, bool isFile)
{
    ShowChoice(*ui->columnLabel, *ui->columnCombo, choices.columnNames, choices.column, isFile);
    ShowChoice(*ui->sheetLabel, *ui->sheetCombo, choices.sheetNames, choices.sheet, isFile);
    QStringList notes;
    // An empty encoding adds no note. The notes are joined with a full-width comma, and with none
    // the label is emptied.
    if (!choices.encoding.empty())
        notes << QStringLiteral("编码：%1").arg(QString::fromStdString(choices.encoding));
    if (choices.headerRow)
        notes << QStringLiteral("第一行是列名");
    ui->sourceLabel->setText(notes.join(QStringLiteral("，")));
}

void BulkWindow::ChooseColumn(int column)
{
    // Nothing happens on re-choosing the current column, or for a paste, which has no file to read
    // again.
    if (column < 0 || static_cast<std::size_t>(column) == choices_.column || !source_.IsFile())
        return;
    FileReadOptions options;
    options.column = static_cast<std::size_t>(column);
    // The current sheet is kept, so choosing a column on a file's second sheet reads that sheet
    // again.
    if (!choices_.sheetNames.empty())
        options.sheetIndex = choices_.sheet;
    Read(source_, options);
}

void BulkWindow::ChooseSheet(int sheet)
{
    if (sheet < 0 || static_cast<std::size_t>(sheet) == choices_.sheet || !source_.IsFile())
        return;
    FileReadOptions options;
    // Only the sheet is passed, so the new sheet's column is picked afresh.
    options.sheetIndex = static_cast<std::size_t>(sheet);
    Read(source_, options);
}

void BulkWindow::ChooseProvince(const QString& province)
{
    // The summary then shows that province's cities.
    summaryProvince_ = province.toStdString();
    RefreshCounts();
}

void BulkWindow::ApplyFilter()
{
    if (model_ == nullptr)
        return;
    // The note about the last export is cleared, since it no longer matches the rows shown.
    exportMessage_.clear();
    model_->SetFilterInBackground(filters_->Filter());
    UpdateControls();
}

void BulkWindow::Sort(int column, Qt::SortOrder order)
{
    if (model_ == nullptr)
        return;
    model_->SortInBackground(column, order);
    UpdateControls();
}

void BulkWindow::LookupFinished(bool)
{
    // Taken once, so the rate shown after the lookup stays at its final value.
    lookupMilliseconds_ = lookupClock_.elapsed();
    RefreshProgress();
    RefreshCounts();
    UpdateControls();
    TellIfSettled();
}

void BulkWindow::CountsChanged()
{
    // The first change starts the pause, and later changes within it are covered by the same
    // refresh.
    if (!countsPause_.isActive())
        countsPause_.start();
}

void BulkWindow::RefreshCounts()
{
    if (model_ == nullptr) {
        statusLabel_->setText(reading_ ? QStringLiteral("正在读取...")
                                       : QStringLiteral("请粘贴号码（Ctrl+V），或把文件拖到这里"));
        return;
    }
    // Each count is a pass over the answers: made once where they agree.
    const BulkCounts summary = model_->Counts(summaryProvince_);
    ui->summaryView->ShowCounts(summary);
    const std::string filterProvince = filters_->Province();
    // When both provinces are the same (both empty, say), one Counts pass serves the summary and
    // the filter names.
    filters_->OfferNames(filterProvince == summaryProvince_ ? summary
                                                            : model_->Counts(filterProvince));
    // rowCount is the number of rows shown. The last argument tells StatusText whether a filter is
    // narrowing them.
    QString status = StatusText(summary, static_cast<std::size_t>(model_->rowCount()),
                                !model_->Filter().LetsAllThrough());
    if (model_->Rebuilding())
        status += QStringLiteral("；正在排序筛选...");
    if (!exportMessage_.isEmpty())
        status += QStringLiteral("。") + exportMessage_;
    statusLabel_->setText(status);
}

void BulkWindow::RefreshProgress()
{
    // While an export runs, the bar shows rows written out of the total.
    if (export_->Running()) {
        ui->progressBar->setRange(0, static_cast<int>(export_->Total()));
        ui->progressBar->setValue(static_cast<int>(export_->Written()));
        ui->rateLabel->setText(QStringLiteral("正在导出"));
        return;
    }
    if (model_ == nullptr)
        return;
    const std::size_t arrived = model_->RowsArrived();
    ui->progressBar->setRange(0, static_cast<int>(model_->Run().RowCount()));
    ui->progressBar->setValue(static_cast<int>(arrived));
    // Once the lookup is finished, the frozen time is used so the rate stops changing.
    const qint64 elapsed = model_->Finished() ? lookupMilliseconds_ : lookupClock_.elapsed();
    ui->rateLabel->setText(RateText(arrived, elapsed));
    // The timer is stopped once nothing moves. UpdateControls starts it again when an export
    // begins.
    if (model_->Finished() && !export_->Running())
        progressTimer_.stop();
}

// Controls that would change the rows while a worker reads them wait.
void BulkWindow::UpdateControls()
{
    // A lookup still running does not stop filtering or sorting; only reading, rebuilding and
    // exporting do. Export also waits for the lookup to finish.
    const bool rebuilding = model_ != nullptr && model_->Rebuilding();
    const bool exporting = export_->Running();
    const bool looking = model_ != nullptr && !model_->Finished();
    const bool steady = !reading_ && !rebuilding && !exporting;
    const bool hasRows = model_ != nullptr;
    filters_->SetEnabled(steady && hasRows);
    ui->resultTable->horizontalHeader()->setSectionsClickable(steady && hasRows);
    ui->pasteAction->setEnabled(steady);
    ui->pasteButton->setEnabled(steady);
    ui->columnCombo->setEnabled(steady);
    ui->sheetCombo->setEnabled(steady);
    const bool exportable = steady && hasRows && !looking;
    ui->exportAction->setEnabled(exportable);
    ui->exportButton->setEnabled(exportable);
    ui->cancelButton->setVisible(looking || exporting);
    ui->progressBar->setVisible(looking || exporting);
    // RefreshProgress may have stopped the timer after the lookup, so an export has to start it
    // again.
    if (exporting && !progressTimer_.isActive())
        progressTimer_.start();
}

void BulkWindow::TellIfSettled()
{
    // Called at the end of each piece of work, so settled is emitted once none is left running.
    if (!Busy())
        Q_EMIT settled();
}

void BulkWindow::Export()
{
    if (model_ == nullptr || Busy())
        return;
    // completeBaseName drops only the last suffix, so "a.b.csv" proposes "a.b-结果.xlsx". A paste
    // gets a fixed name.
    const QString proposed =
        source_.IsFile() ? QFileInfo(source_.path).completeBaseName() + QStringLiteral("-结果.xlsx")
                         : QStringLiteral("批量查询结果.xlsx");
    exportMessage_.clear();
    // Controls are updated only when an export actually started. A cancelled dialog changes
    // nothing.
    if (export_->Start(*model_, proposed))
        UpdateControls();
}

void BulkWindow::Cancel()
{
    // Both are stopped, and the lookup only if it has not finished.
    export_->Cancel();
    if (model_ != nullptr && !model_->Finished())
        model_->Run().Cancel();
}

void BulkWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only when it carries at least one local file.
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void BulkWindow::dropEvent(QDropEvent* event)
{
    QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // While the window is busy, it opens nothing, and every path is passed on to be opened
    // elsewhere.
    if (reading_ || export_->Running()) {
        Q_EMIT moreFilesDropped(paths);
        return;
    }
    // Only the first file is opened here, and the rest are passed on.
    OpenFile(paths.takeFirst());
    if (!paths.isEmpty())
        Q_EMIT moreFilesDropped(paths);
}

}  // namespace kelvarin::bulk
