/*
 * Exercises BulkResultModel over a three-worker BulkLookupRun on the shipped table. The tests
 * cover rows arriving in input order with their answers, the summary counts, filters, stable
 * sorting, export of the shown rows, cancellation, and keeping the event loop responsive. Started
 * builds the run and its model. WaitFor spins a local event loop until lookupFinished arrives or a
 * 60-second timer fires. Expected answers come from LookedUpRows, which looks the same texts up
 * one after another.
 */
#include "bulk_result_model.h"
#include "bulk_columns.h"
#include "bulk_csv_export.h"
#include "location_table.h"
#include "looked_up_rows.h"
#include "shipped_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvarin::bulk {
namespace {

using testing::LookedUpRows;

// Texts of every kind, repeated: found in several provinces and carriers,
// found through the lenient reading, not found, refused.
std::vector<std::string> Texts(std::size_t count)
{
    // The ten kinds are cycled by index, so any count that is a multiple of ten holds count/10 of
    // each kind. For example, "abc" is the one refused text, so 1000 texts give 100 invalid rows.
    const std::vector<std::string> kinds = {
        "13800138000", "+86 139 0013 9000", "(010) 5880-0001", "075512345678", "10000000000",
        "abc",         "15012345678",       "0571-8888 8888",  "18912345678",  "021 6666 6666"};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back(kinds[i % kinds.size()]);
    return texts;
}

class BulkModel : public ::testing::Test {
protected:
    // A model of `texts` looked up with three workers, run to its end.
    std::unique_ptr<BulkResultModel> Finished(const std::vector<std::string>& texts)
    {
        auto model = Started(texts);
        WaitFor(*model);
        return model;
    }

    std::unique_ptr<BulkResultModel> Started(const std::vector<std::string>& texts)
    {
        WrittenCells cells;
        // Cells are numbered from 1, which is the value the Row column shows.
        for (std::size_t i = 0; i < texts.size(); ++i)
            cells.Add(i + 1, texts[i]);
        return std::make_unique<BulkResultModel>(
            std::make_unique<BulkLookupRun>(std::move(cells), table_, true, 3));
    }

    static void WaitFor(BulkResultModel& model)
    {
        QEventLoop loop;
        QObject::connect(&model, &BulkResultModel::lookupFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // If the run has already finished, its finished signal has already been emitted, so exec
        // is skipped; otherwise the loop would wait out the whole timeout.
        if (!model.Finished())
            loop.exec();
        // The timeout also quits the loop, so this assertion is what fails a run that has not
        // ended within 60 seconds.
        ASSERT_TRUE(model.Finished());
    }

    static QString Cell(const BulkResultModel& model, int row, BulkColumn column)
    {
        return model.index(row, static_cast<int>(column)).data().toString();
    }

    static std::vector<QString> Column(const BulkResultModel& model, BulkColumn column)
    {
        std::vector<QString> texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(Cell(model, row, column));
        return texts;
    }

    const LocationTable table_ = LocationTable::FromImage(ShippedTableImage());
};

// Many chunks on several workers: the rows arrive in input order and hold
// what one lookup after another finds.
TEST_F(BulkModel, RowsArriveInOrderWithTheirAnswers)
{
    // Twelve full chunks plus 17 rows, so the work spans many chunks and the last chunk is short.
    const std::vector<std::string> texts = Texts(12 * BulkLookupRun::kChunkRows + 17);
    const LookedUpRows one(table_, texts);
    auto model = Started(texts);
    int expectedFirst = 0;
    bool inOrder = true;
    int shownBeforeLookedUp = 0;
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         // Each insertion must begin right after the last row inserted before it;
                         // a single batch out of order leaves inOrder false. Every 101st row of
                         // each batch is compared with the sequential answer.
                         inOrder = inOrder && first == expectedFirst;
                         expectedFirst = last + 1;
                         // A row shows with its answer, never before it.
                         for (int row = first; row <= last; row += 101)
                             if (Cell(*model, row, BulkColumn::Number).toStdString() !=
                                 one.answers[static_cast<std::size_t>(row)].NumberText())
                                 ++shownBeforeLookedUp;
                     });
    WaitFor(*model);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(shownBeforeLookedUp, 0);
    ASSERT_EQ(model->rowCount(), static_cast<int>(texts.size()));
    // Checks every 997th row. Row numbers start at 1, and found rows carry the table's location.
    // Among the other rows, only refused ones have an empty location; not-found rows have text
    // there.
    for (int row = 0; row < model->rowCount(); row += 997) {
        const RowAnswer& answer = one.answers[static_cast<std::size_t>(row)];
        EXPECT_EQ(Cell(*model, row, BulkColumn::Row), QString::number(row + 1));
        EXPECT_EQ(Cell(*model, row, BulkColumn::Number).toStdString(), answer.NumberText());
        const QString location = Cell(*model, row, BulkColumn::Location);
        if (answer.status == RowStatus::Found)
            EXPECT_EQ(location.toStdString(), one.book->At(answer.answer).location) << row;
        else
            EXPECT_EQ(location.isEmpty(), answer.status == RowStatus::Invalid) << row;
    }
}

TEST_F(BulkModel, CountsAddUp)
{
    auto model = Finished(Texts(1000));
    // The province passed chooses whose cities byCity breaks down; the sum is checked against
    // Guangdong's province count below.
    const BulkCounts counts = model->Counts("广东省");
    EXPECT_EQ(counts.rows, 1000u);
    EXPECT_EQ(counts.invalid, 100u);  // "abc"
    // Each row is exactly one of found, not found or invalid. The province breakdown and the
    // carrier breakdown each add up to the found rows only.
    EXPECT_EQ(counts.found + counts.notFound + counts.invalid, counts.rows);
    const auto sum = [](const std::vector<NameCount>& names) {
        uint64_t rows = 0;
        for (const NameCount& name : names)
            rows += name.rows;
        return rows;
    };
    EXPECT_EQ(sum(counts.byProvince), counts.found);
    EXPECT_EQ(sum(counts.byCarrier), counts.found);
    const auto guangdong =
        std::find_if(counts.byProvince.begin(), counts.byProvince.end(),
                     [](const NameCount& name) { return name.name == "广东省"; });
    ASSERT_NE(guangdong, counts.byProvince.end());
    EXPECT_EQ(sum(counts.byCity), guangdong->rows);
    // Provinces are listed with the largest counts first.
    EXPECT_TRUE(
        std::is_sorted(counts.byProvince.begin(), counts.byProvince.end(),
                       [](const NameCount& a, const NameCount& b) { return a.rows > b.rows; }));
}

struct FilterCase {
    const char* name;
    RowFilter filter;
    std::function<bool(const QString& location, const QString& valid, const QString& number,
                       const QString& province)>
        shows;
};

RowFilter Filter(RowFilter::Outcome outcome, std::string province = {}, QString search = {})
{
    RowFilter filter;
    filter.outcome = outcome;
    filter.province = std::move(province);
    filter.search = std::move(search);
    return filter;
}

// Each case pairs a filter with a rule over four displayed columns. The rows that satisfy the
// rule, in Row order, are what the filtered model must show.
const std::vector<FilterCase> kFilters = {
    {"Invalid", Filter(RowFilter::Outcome::Invalid),
     [](auto&, auto& valid, auto&, auto&) { return valid == QStringLiteral("否"); }},
    {"NotFound", Filter(RowFilter::Outcome::NotFound),
     [](auto& location, auto&, auto&, auto&) { return location == QStringLiteral("未找到"); }},
    {"Province", Filter(RowFilter::Outcome::Any, "北京市"),
     [](auto&, auto&, auto&, auto& province) { return province == QStringLiteral("北京市"); }},
    {"SearchInTheNumber", Filter(RowFilter::Outcome::Found, {}, QStringLiteral("5880")),
     [](auto&, auto&, auto& number, auto&) { return number.contains(QStringLiteral("5880")); }},
};

TEST_F(BulkModel, FiltersShowWhatTheyAskFor)
{
    auto model = Finished(Texts(500));
    const std::vector<QString> locations = Column(*model, BulkColumn::Location);
    const std::vector<QString> valid = Column(*model, BulkColumn::Valid);
    const std::vector<QString> numbers = Column(*model, BulkColumn::Number);
    const std::vector<QString> provinces = Column(*model, BulkColumn::Province);
    for (const FilterCase& c : kFilters) {
        model->SetFilter(c.filter);
        std::vector<QString> expected;
        for (std::size_t row = 0; row < numbers.size(); ++row)
            if (c.shows(locations[row], valid[row], numbers[row], provinces[row]))
                expected.push_back(QString::number(row + 1));
        // A filter that matched nothing would pass trivially, so each filter must show at least
        // one row.
        EXPECT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(Column(*model, BulkColumn::Row), expected) << c.name;
    }
    // An empty filter shows all 500 rows again.
    model->SetFilter({});
    EXPECT_EQ(model->rowCount(), 500);
}

// Sorted by a column, its texts are in order; rows without an answer last.
TEST_F(BulkModel, SortsByAColumnKeepingEqualsInOrder)
{
    auto model = Finished(Texts(200));
    // The sort is stable. 01058800001 comes from the third text, at row 3, and its next copy, at
    // row 13, comes right after it, so equal numbers keep their input order.
    model->sort(static_cast<int>(BulkColumn::Number));
    std::vector<QString> numbers = Column(*model, BulkColumn::Number);
    // Refused rows have an empty number. Every number before the first empty one must be in order,
    // and every one after it must be empty.
    const auto firstEmpty = std::find(numbers.begin(), numbers.end(), QString());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), firstEmpty));
    EXPECT_TRUE(
        std::all_of(firstEmpty, numbers.end(), [](const QString& n) { return n.isEmpty(); }));
    EXPECT_EQ(Cell(*model, 0, BulkColumn::Number), QStringLiteral("01058800001"));
    EXPECT_EQ(Cell(*model, 0, BulkColumn::Row), QStringLiteral("3"));
    EXPECT_EQ(Cell(*model, 1, BulkColumn::Row), QStringLiteral("13"));

    model->sort(static_cast<int>(BulkColumn::Row), Qt::DescendingOrder);
    EXPECT_EQ(Cell(*model, 0, BulkColumn::Row), QStringLiteral("200"));
    // Column -1 returns the rows to input order.
    model->sort(-1);
    EXPECT_EQ(Cell(*model, 0, BulkColumn::Row), QStringLiteral("1"));
}

TEST_F(BulkModel, ExportsTheRowsShownInTheirOrder)
{
    auto model = Finished(Texts(30));
    // Among 30 texts, the invalid filter keeps the three "abc" rows: rows 6, 16 and 26. Sorted by
    // Row in descending order, row 26 comes first, and RowAt gives it as index 25.
    model->SetFilter(Filter(RowFilter::Outcome::Invalid));
    model->sort(static_cast<int>(BulkColumn::Row), Qt::DescendingOrder);
    const RowsToExport rows = model->ShownRows();
    ASSERT_EQ(rows.Count(), 3u);
    std::string csv;
    CsvRows(rows).Append(csv, 0, rows.Count());
    // Each refused row is written as its raw text, false, an empty field, 0 and empty fields after
    // that, ending in CRLF.
    EXPECT_EQ(csv, "abc,false,,0,,,,,,,\r\nabc,false,,0,,,,,,,\r\nabc,false,,0,,,,,,,\r\n");
    EXPECT_EQ(rows.RowAt(0), 25u);
}

// A cancelled run ends, with what it looked up before.
TEST_F(BulkModel, ACancelledRunEnds)
{
    auto model = Started(Texts(40 * BulkLookupRun::kChunkRows));
    bool cancelled = false;
    QObject::connect(model.get(), &BulkResultModel::lookupFinished,
                     [&](bool wasCancelled) { cancelled = wasCancelled; });
    // Cancel is called right after the run starts. Fewer than all 40 chunks arrive, and the counts
    // cover exactly the rows that did.
    model->Run().Cancel();
    WaitFor(*model);
    EXPECT_TRUE(cancelled);
    EXPECT_LT(model->RowsArrived(), 40 * BulkLookupRun::kChunkRows);
    EXPECT_EQ(model->Counts().rows, model->RowsArrived());
}

// The event loop is never held up for long while rows arrive: a timer
// that fires every 10 ms never waits 100 ms.
TEST_F(BulkModel, TheEventLoopStaysFree)
{
    // A 10 ms probe timer records the longest gap between its timeouts while the 300,000 rows are
    // inserted.
    auto model = Started(Texts(300'000));
    QElapsedTimer sinceLast;
    sinceLast.start();
    qint64 longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceLast.restart()); });
    probe.start(10);
    WaitFor(*model);
    EXPECT_EQ(model->rowCount(), 300'000);
    EXPECT_LT(longest, 100);
}

}  // namespace
}  // namespace kelvarin::bulk
