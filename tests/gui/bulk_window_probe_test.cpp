// The bulk window keeps its event loop free through a whole session over
// a few hundred thousand rows: reading, looking up, sorting, filtering and
// exporting.
#include "bulk_chart_view.h"
#include "bulk_window_fixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace kelvarin::testing {
namespace {

// The promise: the window never blocks its event loop for more than 100 ms
// while it works, whatever runs. A timer asked to fire every 10 ms measures
// the longest wait between two of its firings, from when the window is up
// (the web engine's own start, once a process, is not the window's work).
// Under the sanitizers every step takes two to three times as long, so
// there the bound says nothing about the program.
TEST_F(BulkWindowTest, TheEventLoopNeverWaitsAsLongAs100Milliseconds)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "timings under AddressSanitizer are not the program's";
#endif
    bulk::BulkWindow* window = NewWindow();
    const auto* chart = window->findChild<bulk::BulkChartView*>();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->IsIdle(); }, 60000));

    std::vector<std::string> texts;
    for (int i = 0; i < 300'000; ++i)
        texts.push_back(std::to_string(13800000000LL + (i * 7919LL) % 99'999'999));
    const QString path = Write("many.txt", Lines(texts));

    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceLast.restart()); });
    sinceLast.start();
    probe.start(10);

    window->OpenFile(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Model() != nullptr; }, 60000));
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(window->Model()->rowCount(), 300'000);

    window->Table()->horizontalHeader()->setSortIndicator(
        static_cast<int>(bulk::BulkColumn::Location), Qt::DescendingOrder);
    ASSERT_TRUE(Settle(*window));
    window->findChild<QComboBox*>(QStringLiteral("outcomeCombo"))->setCurrentIndex(1);
    ASSERT_TRUE(Settle(*window));

    desktop_.QueueSaveDialogChoice(platform::SaveDialogChoice{PathOf("out.csv"), 1});
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::No);
    window->Export();
    ASSERT_TRUE(Settle(*window));
    EXPECT_GT(std::filesystem::file_size(directory_ / "out.csv"), 300'000u * 11);

    probe.stop();
    EXPECT_LT(longest, 100);
}

}  // namespace
}  // namespace kelvarin::testing
