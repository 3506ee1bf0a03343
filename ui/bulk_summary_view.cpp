/*
 * Builds the summary pane, with three combo boxes above a splitter that holds a table view over
 * BulkSummaryTable beside a BulkChartView. Counts given to ShowCounts are stored in the shared
 * Parts and drawn only when a single-shot timer fires, so a burst of updates becomes one Refresh.
 * Changing the breakdown or the chart kind redraws at once. Refresh refills the province list when
 * its names change, then gives the chosen breakdown's counts to the table and to the chart script.
 * Choosing a province, from the box or by clicking a province row, switches to the city breakdown
 * and emits provinceChosen so the owner can supply that province's cities. Saving asks for a path,
 * fetches the chart as a PNG data URL through a callback, and writes the file.
 */
#include "bulk_summary_view.h"

#include "bulk_chart_data.h"
#include "bulk_chart_png.h"
#include "bulk_chart_view.h"
#include "bulk_summary_view_table.h"
#include "desktop.h"
#include "file_output.h"
#include "platform_error.h"
#include "save_file_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvarin::bulk {
namespace {

// The values follow the order of the items added to breakdownBox, and currentIndex() is compared
// against them.
enum Breakdown { ByProvince, ByCarrier, ByCity };

// Counts arrive as chunks are looked up, many times a second; the table
// and the chart follow at this pace, which the eye cannot tell from live.
constexpr int kRefreshMilliseconds = 250;

const QString kSaveTitle = QStringLiteral("保存图表");

}  // namespace

// The widget pointers are not owned here, since each widget has the view as its parent. The timer
// and the latest counts are held by value and die with the view.
struct BulkSummaryView::Parts {
    QComboBox* breakdownBox = nullptr;
    QComboBox* provinceBox = nullptr;
    QComboBox* kindBox = nullptr;
    QPushButton* saveButton = nullptr;
    QTableView* tableView = nullptr;
    BulkSummaryTable* table = nullptr;
    BulkChartView* chart = nullptr;
    SaveFileDialog* saveDialog = nullptr;
    // Single-shot: while it runs, further ShowCounts calls only replace the counts it will draw.
    QTimer refreshTimer;
    BulkCounts counts;
    // Empty until a province is chosen; ChartTitle then asks the user to pick one.
    QString chosenProvince;  // UTF-8 name as counted
};

BulkSummaryView::BulkSummaryView(QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    p.breakdownBox = new QComboBox(this);
    p.breakdownBox->setObjectName(QStringLiteral("breakdownBox"));
    p.breakdownBox->addItems(
        {QStringLiteral("按省份"), QStringLiteral("按运营商"), QStringLiteral("按城市")});
    p.provinceBox = new QComboBox(this);
    p.provinceBox->setObjectName(QStringLiteral("provinceBox"));
    // The placeholder shows while the current index is -1, which is the case until FillProvinceBox
    // or ChooseProvince finds the chosen province among the items.
    p.provinceBox->setPlaceholderText(QStringLiteral("选择省份"));
    p.provinceBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    p.kindBox = new QComboBox(this);
    p.kindBox->setObjectName(QStringLiteral("chartKindBox"));
    p.kindBox->addItems({QStringLiteral("柱状图"), QStringLiteral("饼图")});
    p.saveButton = new QPushButton(QStringLiteral("保存图表..."), this);
    p.saveButton->setObjectName(QStringLiteral("saveChartButton"));

    p.table = new BulkSummaryTable(this);
    p.tableView = new QTableView(this);
    p.tableView->setObjectName(QStringLiteral("summaryTable"));
    p.tableView->setModel(p.table);
    p.tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    p.tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.tableView->verticalHeader()->hide();
    // Compact rows: the font's line height plus 6 pixels, so 20 pixels for a 14-pixel font.
    p.tableView->verticalHeader()->setDefaultSectionSize(p.tableView->fontMetrics().height() + 6);
    p.tableView->horizontalHeader()->setSectionResizeMode(BulkSummaryTable::NameColumn,
                                                          QHeaderView::Stretch);
    p.tableView->horizontalHeader()->setSectionResizeMode(BulkSummaryTable::RowsColumn,
                                                          QHeaderView::ResizeToContents);
    p.tableView->horizontalHeader()->setSectionResizeMode(BulkSummaryTable::ShareColumn,
                                                          QHeaderView::ResizeToContents);

    p.chart = new BulkChartView(this);
    // Parented to the chart, and with ActionsContextMenu it becomes the chart's right-click menu.
    auto* saveAction = new QAction(QStringLiteral("保存图表..."), p.chart);
    p.chart->addAction(saveAction);
    p.chart->setContextMenuPolicy(Qt::ActionsContextMenu);
    p.saveDialog =
        new SaveFileDialog(QStringLiteral("图表.png"), QStringLiteral("PNG 图片|*.png"), this);

    auto* choices = new QHBoxLayout;
    choices->addWidget(p.breakdownBox);
    auto* provinceLabel = new QLabel(QStringLiteral("省份:"), this);
    provinceLabel->setBuddy(p.provinceBox);
    choices->addWidget(provinceLabel);
    choices->addWidget(p.provinceBox);
    choices->addWidget(p.kindBox);
    choices->addStretch();
    choices->addWidget(p.saveButton);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(p.tableView);
    splitter->addWidget(p.chart);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({300, 700});  // the chart needs the room, the table three columns
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(splitter, 1);

    p.refreshTimer.setSingleShot(true);
    p.refreshTimer.setInterval(kRefreshMilliseconds);
    connect(&p.refreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
    // Index changes redraw immediately without waiting for the timer. ChooseProvince relies on
    // this when it switches the breakdown to cities.
    connect(p.breakdownBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(p.kindBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    // activated fires only on a user's choice, not on the setCurrentIndex calls made here, so
    // choosing a province from code does not loop back. Each item's data holds the province name.
    connect(p.provinceBox, &QComboBox::activated, this,
            [this](int index) { ChooseProvince(parts_->provinceBox->itemData(index).toString()); });
    // Only rows of the province breakdown lead somewhere. A row with an empty name is ignored by
    // ChooseProvince.
    connect(p.tableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (parts_->breakdownBox->currentIndex() == ByProvince)
            ChooseProvince(QString::fromStdString(parts_->table->CountAt(index.row()).name));
    });
    connect(p.saveButton, &QPushButton::clicked, this, [this] { SaveChart(); });
    connect(saveAction, &QAction::triggered, this, [this] { SaveChart(); });
    // Draws the default counts at once, so the table and chart start with the province breakdown
    // and its title.
    Refresh();
}

BulkSummaryView::~BulkSummaryView() = default;

// The timer is started only when idle, so the first call of a burst fixes the redraw time. With
// calls at 0, 100 and 200 ms, one redraw at 250 ms shows the counts of the 200 ms call.
void BulkSummaryView::ShowCounts(const BulkCounts& counts)
{
    parts_->counts = counts;
    if (!parts_->refreshTimer.isActive())
        parts_->refreshTimer.start();
}

void BulkSummaryView::ChooseProvince(const QString& province)
{
    // Rows without a province have no cities to break down.
    if (province.isEmpty())
        return;
    parts_->chosenProvince = province;
    // findData gives -1 when the counts do not yet list this province, which leaves the box
    // showing its placeholder.
    parts_->provinceBox->setCurrentIndex(parts_->provinceBox->findData(province));
    // Keeps the new title from appearing over the previous province's cities until ShowCounts
    // brings the new ones.
    parts_->counts.byCity.clear();  // those of the province before
    // Already on cities, setting the same index would emit nothing, so the view refreshes itself.
    // Otherwise the index change triggers Refresh through its connection.
    if (parts_->breakdownBox->currentIndex() == ByCity)
        Refresh();
    else
        parts_->breakdownBox->setCurrentIndex(ByCity);
    Q_EMIT provinceChosen(province);
}

void BulkSummaryView::Refresh()
{
    Parts& p = *parts_;
    // A pending timeout would only redraw the counts being drawn now.
    p.refreshTimer.stop();
    FillProvinceBox();
    const int breakdown = p.breakdownBox->currentIndex();
    // Any index other than province or carrier, -1 included, selects the city counts.
    const std::vector<NameCount>& counts = breakdown == ByProvince  ? p.counts.byProvince
                                           : breakdown == ByCarrier ? p.counts.byCarrier
                                                                    : p.counts.byCity;
    p.table->SetCounts(counts);
    // Index 1 is the second item added, the pie; any other index gives bars.
    const auto kind = p.kindBox->currentIndex() == 1 ? ChartKind::Pie : ChartKind::Bar;
    p.chart->Draw(ChartScript(kind, ChartTitle(), counts));
}

void BulkSummaryView::FillProvinceBox()
{
    QComboBox* box = parts_->provinceBox;
    QStringList names;
    // Names keep their counted order. The empty name of rows without a province is left out
    // because it cannot be chosen.
    for (const NameCount& count : parts_->counts.byProvince) {
        if (!count.name.empty())
            names.append(QString::fromStdString(count.name));
    }
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown.append(box->itemData(i).toString());
    if (names == shown)
        return;
    // Refilled only when the provinces change, not as their figures do, so
    // that an open list does not jump under the pointer.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QString& name : names)
        box->addItem(name, name);
    // Reselects the chosen province by name, or none (-1) when it is not among the new names.
    box->setCurrentIndex(box->findData(parts_->chosenProvince));
}

QString BulkSummaryView::ChartTitle() const
{
    const Parts& p = *parts_;
    switch (p.breakdownBox->currentIndex()) {
        case ByProvince:
            // The found count is grouped by GroupedDigits, so 1234567 appears as 1,234,567.
            return QStringLiteral("按省份（找到 %1 行）").arg(GroupedDigits(p.counts.found));
        case ByCarrier:
            return QStringLiteral("按运营商（找到 %1 行）").arg(GroupedDigits(p.counts.found));
        default:
            return p.chosenProvince.isEmpty() ? QStringLiteral("按城市：请先选择省份")
                                              : QStringLiteral("%1 按城市").arg(p.chosenProvince);
    }
}

void BulkSummaryView::SaveChart()
{
    const auto path = parts_->saveDialog->Execute(this);
    // An empty result means the dialog was cancelled.
    if (!path)
        return;
    // The data URL arrives later through a callback. If the view is destroyed first, self becomes
    // null and nothing is written. The path is copied into the callback.
    const QPointer<BulkSummaryView> self(this);
    parts_->chart->FetchPngDataUrl([self, path = *path](const QString& url) {
        if (self)
            self->WritePng(path, url);
    });
}

void BulkSummaryView::WritePng(const QString& path, const QString& dataUrl)
{
    const auto png = PngFromDataUrl(dataUrl);
    // PngFromDataUrl yields nothing when the chart has not produced an image, so the user gets a
    // message instead of an empty file.
    if (!png) {
        platform::ShowMessageBox(this, QStringLiteral("图表尚未画好，无法保存为图片。"), kSaveTitle,
                                 platform::MessageButtons::OkWithErrorIcon);
        return;
    }
    // A PlatformError does not leave this method; its text is shown under the same title with an
    // error icon.
    try {
        platform::ReplaceFileContents(path, *png);
    } catch (const platform::PlatformError& error) {
        platform::ShowMessageBox(this, error.Text(), kSaveTitle,
                                 platform::MessageButtons::OkWithErrorIcon);
    }
}

}  // namespace kelvarin::bulk
