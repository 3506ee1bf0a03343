/*
 * Presents a shared lookup run as a Qt table with one row per place in the run. ChunkDone lets
 * through only the unbroken run of finished chunks from the start, so arrived_ grows in input
 * order. New rows are appended directly, or through shown_ when a filter or sort is on. A sort or
 * filter change rebuilds shown_ from the arrived rows, either at once or on a worker, and
 * generation_ throws away results that a later request has overtaken. A sort is made once more
 * when the run finishes.
 */
#include "bulk_result_model.h"

#include "bulk_row_order.h"
#include "bulk_window_background.h"

#include <array>

namespace kelvarin::bulk {
namespace {

const std::array<QString, kBulkColumnCount> kHeaders = {
    QStringLiteral("行号"), QStringLiteral("原文"), QStringLiteral("号码"),
    QStringLiteral("有效"), QStringLiteral("精度"), QStringLiteral("归属地"),
    QStringLiteral("省份"), QStringLiteral("城市"), QStringLiteral("运营商"),
    QStringLiteral("区号")};

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kLostZero = QStringLiteral("以数字存储：开头的0已丢失，按所写查询");

}  // namespace

BulkResultModel::BulkResultModel(std::unique_ptr<BulkLookupRun> run, QObject* parent)
    : BulkResultModel(std::shared_ptr<BulkLookupRun>(std::move(run)), parent)
{
}

BulkResultModel::BulkResultModel(std::shared_ptr<BulkLookupRun> run, QObject* parent)
    : QAbstractTableModel(parent),
      run_(std::move(run)),
      chunkDone_((run_->RowCount() + BulkLookupRun::kChunkRows - 1) / BulkLookupRun::kChunkRows)
{
    connect(run_.get(), &BulkLookupRun::chunkDone, this, &BulkResultModel::ChunkDone);
    connect(run_.get(), &BulkLookupRun::finished, this, &BulkResultModel::RunFinished);
    // The signals are connected before Start, so no worker can emit chunkDone before the model
    // listens.
    run_->Start();
}

// The run's workers stop before the model they tell goes; a rebuild still
// under way holds the run until it is done, and its result is dropped.
BulkResultModel::~BulkResultModel()
{
    run_->disconnect(this);
    run_->Cancel();
    // The run is freed only by its last owner, which may be a background rebuild or an export
    // snapshot; the run's destructor then waits for its workers.
    run_.reset();
}

int BulkResultModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // With no filter and no sort every arrived row shows, in run order; otherwise only the places
    // listed in shown_ show.
    return static_cast<int>(shown_ ? shown_->size() : arrived_);
}

int BulkResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kBulkColumnCount;
}

std::size_t BulkResultModel::RunRow(int row) const
{
    const auto place = static_cast<std::size_t>(row);
    // Maps a view row to a run row: with shown_ = {5, 2, 9}, view rows 0, 1 and 2 give 5, 2 and 9;
    // without shown_, each row is its own place.
    return shown_ ? (*shown_)[place] : place;
}

QVariant BulkResultModel::data(const QModelIndex& index, int role) const
{
    // Bounding by rowCount keeps RunRow inside shown_ or inside the arrived rows, which are the
    // only rows whose answers have been written.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t runRow = RunRow(index.row());
    switch (role) {
        case Qt::DisplayRole: return Text(runRow, static_cast<BulkColumn>(index.column()));
        case Qt::ToolTipRole:
            // The tooltip appears only on cells the sheet stored as numbers.
            return run_->Cells().StoredAsNumber(runRow) ? QVariant(kLostZero) : QVariant();
        default: return {};
    }
}

QVariant BulkResultModel::Text(std::size_t runRow, BulkColumn column) const
{
    const RowAnswer& answer = run_->AnswerOf(runRow);
    const bool found = answer.status == RowStatus::Found;
    // shown is null unless the row was found, so the location and field columns stay empty for
    // invalid rows and for rows not found.
    const Answer* const shown = found ? &run_->Book().At(answer.answer) : nullptr;
    // member is a pointer to a member of EntryFields, read from the field set of the found answer.
    const auto field = [&](auto member) {
        return shown ? FromUtf8(run_->Book().Table().FieldSet(shown->fieldSet).*member) : QString();
    };
    switch (column) {
        case BulkColumn::Row: return QVariant::fromValue<qulonglong>(run_->Cells().RowOf(runRow));
        case BulkColumn::Written: return FromUtf8(run_->Cells().TextOf(runRow));
        case BulkColumn::Number: return QString::fromStdString(answer.NumberText());
        case BulkColumn::Valid:
            // Found and not-found rows both count as valid; only invalid rows say no, and they
            // mention the lost leading 0 when the cell was stored as a number.
            if (answer.status != RowStatus::Invalid)
                return QStringLiteral("是");
            return run_->Cells().StoredAsNumber(runRow) ? QStringLiteral("否（开头的0已丢失）")
                                                        : QStringLiteral("否");
        case BulkColumn::Level: return found ? QVariant(int{answer.level}) : QVariant();
        case BulkColumn::Location:
            return shown                                  ? FromUtf8(shown->location)
                   : answer.status == RowStatus::NotFound ? QStringLiteral("未找到")
                                                          : QString();
        case BulkColumn::Province: return field(&EntryFields::province);
        case BulkColumn::City: return field(&EntryFields::city);
        case BulkColumn::Carrier: return field(&EntryFields::carrier);
        case BulkColumn::AreaCode: return field(&EntryFields::areaCode);
    }
    return {};
}

QVariant BulkResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, roles other than display text, and sections out of range all fall back to
    // the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kBulkColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return kHeaders[static_cast<std::size_t>(section)];
}

void BulkResultModel::sort(int column, Qt::SortOrder order)
{
    SetSort(column, order);
    // Runs on the calling thread, so the event loop waits until the rows are sorted.
    Rebuild();
}

void BulkResultModel::SetSort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kBulkColumnCount)
        sort_.reset();
    else
        sort_ = std::make_pair(static_cast<BulkColumn>(column), order);
}

void BulkResultModel::SetFilter(const RowFilter& filter)
{
    filter_ = filter;
    Rebuild();
}

namespace {

using SortOrder = std::optional<std::pair<BulkColumn, Qt::SortOrder>>;

// The rows of [begin, end) that `filter` lets through, sorted when asked.
std::vector<uint32_t> ShownOf(const BulkLookupRun& run, const RowFilter& filter,
                              const SortOrder& order, std::size_t begin, std::size_t end)
{
    std::vector<uint32_t> shown;
    RowMatcher matcher(filter, run);
    for (std::size_t row = begin; row < end; ++row)
        if (matcher.Matches(row))
            shown.push_back(static_cast<uint32_t>(row));
    if (order)
        SortRows(shown, order->first, order->second, run);
    return shown;
}

}  // namespace

std::vector<uint32_t> BulkResultModel::Matching(std::size_t begin, std::size_t end) const
{
    return ShownOf(*run_, filter_, std::nullopt, begin, end);
}

// The rows shown, anew from the rows arrived.
void BulkResultModel::Rebuild()
{
    // A new generation makes any background rebuild still in progress stale, so its result is
    // dropped when it comes back.
    ++generation_;
    beginResetModel();
    // With nothing to filter or sort, shown_ is cleared and view rows map one to one onto run
    // rows; otherwise every arrived row is tested again.
    if (filter_.LetsAllThrough() && !sort_)
        shown_.reset();
    else
        shown_ = ShownOf(*run_, filter_, sort_, 0, arrived_);
    endResetModel();
}

void BulkResultModel::SortInBackground(int column, Qt::SortOrder order)
{
    inBackground_ = true;
    SetSort(column, order);
    RebuildInBackground();
}

void BulkResultModel::SetFilterInBackground(const RowFilter& filter)
{
    inBackground_ = true;
    filter_ = filter;
    RebuildInBackground();
}

// The rows arrived so far are filtered and sorted on a worker; their answers
// are written and stay put, and the run is shared, so that the worker reads
// them safely while the lookup goes on or after the model is gone.
void BulkResultModel::RebuildInBackground()
{
    const uint64_t generation = ++generation_;
    // This case needs no worker and is applied at once, but rebuilt() is still emitted, just as it
    // would be for a worker's result.
    if (filter_.LetsAllThrough() && !sort_) {
        beginResetModel();
        shown_.reset();
        endResetModel();
        Q_EMIT rebuilt();
        return;
    }
    ++rebuilding_;
    // The worker gets its own copies: a share of the run, the filter and sort as they are now, and
    // the arrived count as it is now, so later calls on the model change none of them.
    const std::shared_ptr<const BulkLookupRun> run = run_;
    const std::size_t upTo = arrived_;
    RunInBackground(
        this,
        [run, filter = filter_, order = sort_, upTo] {
            return ShownOf(*run, filter, order, 0, upTo);
        },
        [this, generation, upTo](std::vector<uint32_t> shown) {
            TakeRebuilt(generation, upTo, std::move(shown));
        });
}

// Rows that arrived while the worker ran join the end, as they would have.
void BulkResultModel::TakeRebuilt(uint64_t generation, std::size_t upTo,
                                  std::vector<uint32_t> shown)
{
    // Counted down even when the result is dropped, so Rebuilding() turns false only once every
    // worker has reported back.
    --rebuilding_;
    // A later sort, filter or immediate rebuild has raised generation_, so this result is stale.
    if (generation != generation_)
        return;
    beginResetModel();
    // For example, with upTo 16384 and arrived_ 24576, rows 16384 to 24575 are filtered here and
    // appended unsorted after the worker's rows.
    const std::vector<uint32_t> joining = Matching(upTo, arrived_);
    shown.insert(shown.end(), joining.begin(), joining.end());
    shown_ = std::move(shown);
    endResetModel();
    Q_EMIT rebuilt();
}

// A chunk shows once every chunk before it is done, so that rows arrive in
// their order.
void BulkResultModel::ChunkDone(qulonglong begin, qulonglong)
{
    // A chunk's index is its begin divided by the chunk size, so begin 16384 is chunk 2.
    chunkDone_[begin / BulkLookupRun::kChunkRows] = true;
    std::size_t end = arrived_;
    // Walks forward over finished chunks from arrived_. If chunks 0 and 2 are done but chunk 1 is
    // not, arrived_ stops at 8192, and chunk 2's rows wait until chunk 1 arrives.
    while (end < run_->RowCount() && chunkDone_[end / BulkLookupRun::kChunkRows])
        end = std::min(end + BulkLookupRun::kChunkRows, run_->RowCount());
    // A chunk that finished out of order, while an earlier one is still running, adds no rows yet.
    if (end == arrived_)
        return;
    // The counts take in every arrived row, whatever the filter.
    counter_.Add(*run_, arrived_, end);
    const std::vector<uint32_t> joining =
        shown_ ? Matching(arrived_, end) : std::vector<uint32_t>();
    const std::size_t first = static_cast<std::size_t>(rowCount());
    // With shown_ on, only the matching new rows are inserted; with none matching, no insert is
    // signalled.
    const std::size_t added = shown_ ? joining.size() : end - arrived_;
    if (added > 0)
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + added - 1));
    // arrived_ changes between begin and end insert, so rowCount already reports the new count
    // when endInsertRows runs.
    arrived_ = end;
    if (shown_)
        shown_->insert(shown_->end(), joining.begin(), joining.end());
    if (added > 0)
        endInsertRows();
    Q_EMIT countsChanged();
}

void BulkResultModel::RunFinished(bool cancelled)
{
    finished_ = true;
    // Rows that arrived during the run were appended out of sort order, so the whole is sorted
    // again; a filter alone needs no further work.
    if (sort_ && inBackground_)
        RebuildInBackground();
    else if (sort_)
        Rebuild();
    Q_EMIT countsChanged();
    Q_EMIT lookupFinished(cancelled);
}

BulkCounts BulkResultModel::Counts(const std::string& province) const
{
    return counter_.Counts(run_->Book(), province);
}

RowsToExport BulkResultModel::ShownRows() const
{
    // The export covers exactly the arrived rows, through the shown places and in their order when
    // a filter or sort is on.
    if (shown_)
        return run_->Export(arrived_, std::span<const uint32_t>(*shown_));
    return run_->Export(arrived_, std::nullopt);
}

}  // namespace kelvarin::bulk
