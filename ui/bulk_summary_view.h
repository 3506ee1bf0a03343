#pragma once

#include "bulk_counts.h"

#include <QWidget>

#include <memory>

class QString;

// The summary beside the bulk table: rows by province, by carrier and by
// city of a chosen province, as bar and pie charts and as a small table.
namespace kelvarin::bulk {

class BulkSummaryView final : public QWidget {
    Q_OBJECT

public:
    explicit BulkSummaryView(QWidget* parent = nullptr);
    ~BulkSummaryView() override;

    // Cheap to call many times a second: the table and the charts follow
    // the latest counts, coalesced.
    void ShowCounts(const BulkCounts& counts);

Q_SIGNALS:
    // The user picked a province (its name as counted, never the empty one
    // of rows without a province): call ShowCounts again with its cities.
    void provinceChosen(const QString& province);

private:
    void ChooseProvince(const QString& province);
    void Refresh();
    void FillProvinceBox();
    QString ChartTitle() const;
    void SaveChart();
    void WritePng(const QString& path, const QString& dataUrl);

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kelvarin::bulk
