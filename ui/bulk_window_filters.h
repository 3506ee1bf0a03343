#pragma once

#include "bulk_counts.h"
#include "bulk_row_filter.h"

#include <QObject>
#include <QTimer>

class QComboBox;
class QLineEdit;

// The filter row of a bulk window: what the lookup found, province, city,
// carrier and a search box. The lists offer the names counted so far; a
// change is told at once, typing in the search box once it pauses.
namespace kelvarin::bulk {

struct FilterWidgets {
    QComboBox* outcome;
    QComboBox* province;
    QComboBox* city;
    QComboBox* carrier;
    QLineEdit* search;
};

class BulkFilterControls final : public QObject {
    Q_OBJECT

public:
    BulkFilterControls(const FilterWidgets& widgets, QObject* parent);

    // Offers the names of `counts` (its cities those of the province chosen),
    // keeping what is chosen.
    void OfferNames(const BulkCounts& counts);
    RowFilter Filter() const;
    // The province chosen, UTF-8; empty for any.
    std::string Province() const;
    // Back to showing every row, without telling.
    void Reset();
    void SetEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    FilterWidgets widgets_;
    QTimer searchPause_;
};

}  // namespace kelvarin::bulk
