// The bulk window's summary: its table, the chart page it feeds, the
// province it hands back, and the chart saved as PNG.
#include "bulk_summary_view.h"
#include "bulk_chart_data.h"
#include "bulk_chart_png.h"
#include "bulk_chart_view.h"
#include "scripted_desktop.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

#include <gtest/gtest.h>

namespace kelvarin::testing {
namespace {

using bulk::BulkCounts;
using bulk::NameCount;

// Records, and blocks, every request the chart page makes for anything not
// in the program's resources.
class RequestRecorder final : public QWebEngineUrlRequestInterceptor {
public:
    RequestRecorder() { QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(this); }
    ~RequestRecorder() override
    {
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    }
    Q_DISABLE_COPY_MOVE(RequestRecorder)

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().scheme() == QStringLiteral("qrc"))
            return;
        outside.append(info.requestUrl());
        info.block(true);
    }

    QList<QUrl> outside;
};

BulkCounts SomeCounts()
{
    BulkCounts counts;
    counts.rows = 12;
    counts.found = 10;
    counts.notFound = 1;
    counts.invalid = 1;
    counts.byProvince = {{"广东", 5}, {"北京", 3}, {"", 2}};
    counts.byCarrier = {{"中国移动", 6}, {"中国联通", 4}};
    return counts;
}

std::vector<NameCount> ManyNames(int count, const char* stem)
{
    std::vector<NameCount> names;
    for (int i = 0; i < count; ++i)
        names.push_back({stem + std::to_string(i), static_cast<uint64_t>(count - i)});
    return names;
}

class SummaryView : public ::testing::Test {
protected:
    SummaryView()
    {
        view_.resize(900, 420);
        view_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Chart()->IsIdle(); }, 30000));
    }

    template <typename T>
    T* Child(const char* name) const
    {
        return view_.findChild<T*>(QString::fromLatin1(name));
    }
    bulk::BulkChartView* Chart() const { return Child<bulk::BulkChartView>("bulkChartView"); }
    QTableView* Table() const { return Child<QTableView>("summaryTable"); }
    QComboBox* Breakdown() const { return Child<QComboBox>("breakdownBox"); }
    QComboBox* Provinces() const { return Child<QComboBox>("provinceBox"); }
    QComboBox* Kind() const { return Child<QComboBox>("chartKindBox"); }

    // Shows `counts` and waits until the table and the chart have them.
    void Show(const BulkCounts& counts)
    {
        view_.ShowCounts(counts);
        Settle();
    }

    // Waits out the summary's pace and the drawing it started.
    void Settle()
    {
        QTest::qWait(400);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Chart()->IsIdle(); }, 10000));
    }

    QVariant RunScript(const QString& script)
    {
        QVariant result;
        bool done = false;
        Chart()->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }

    // The option the chart itself holds, as ECharts reports it.
    QJsonObject ChartOption()
    {
        const QString json =
            RunScript(QStringLiteral("JSON.stringify(echarts.getInstanceByDom("
                                     "document.getElementById('chart')).getOption())"))
                .toString();
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

    // The table's rows as "name rows share".
    QStringList TableRows() const
    {
        QStringList rows;
        const QAbstractItemModel* model = Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            rows.append(cells.join(u' '));
        }
        return rows;
    }

    void ClickTableRow(int row)
    {
        const QRect cell = Table()->visualRect(Table()->model()->index(row, 0));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    RequestRecorder requests_;
    ScriptedDesktop desktop_;
    bulk::BulkSummaryView view_;
};

// Catches: a breakdown showing another's counts, the counted order lost,
// unnamed rows shown blank, shares of the wrong total.
TEST_F(SummaryView, TheTableShowsTheChosenBreakdownInOrder)
{
    Show(SomeCounts());
    EXPECT_EQ(TableRows(),
              (QStringList{QStringLiteral("广东 5 50.0%"), QStringLiteral("北京 3 30.0%"),
                           QStringLiteral("未知 2 20.0%")}));
    Breakdown()->setCurrentIndex(1);
    EXPECT_EQ(TableRows(), (QStringList{QStringLiteral("中国移动 6 60.0%"),
                                        QStringLiteral("中国联通 4 40.0%")}));
    Show(BulkCounts{});
    EXPECT_TRUE(TableRows().isEmpty());
}

// Catches: counts that never reach the page, names mangled or unescaped on
// the way in, a pie of thousands of slices, thousands of bars at once.
TEST_F(SummaryView, TheChartPageDrawsTheCountsItIsHanded)
{
    const NameCount awkward{"\"引号\" \\ </script> 省", 7};
    BulkCounts awkwardCounts;
    awkwardCounts.byProvince = {awkward};
    BulkCounts manyCities = SomeCounts();
    manyCities.byProvince = ManyNames(3000, "城");
    const struct {
        const char* what;
        BulkCounts counts;
        int kind;  // 0 bar, 1 pie
        QStringList names;
        QList<double> rows;
    } cases[] = {
        {"bars", SomeCounts(), 0, {"广东", "北京", "未知"}, {5, 3, 2}},
        {"pie", SomeCounts(), 1, {"广东", "北京", "未知"}, {5, 3, 2}},
        {"awkward name", awkwardCounts, 0, {QString::fromStdString(awkward.name)}, {7}},
        {"no rows", BulkCounts{}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kind()->setCurrentIndex(c.kind);
        Show(c.counts);
        const QJsonObject option = ChartOption();
        const QJsonArray data =
            option[QStringLiteral("series")][0][QStringLiteral("data")].toArray();
        QStringList names;
        QList<double> rows;
        for (int i = 0; i < data.size(); ++i) {
            if (c.kind == 1) {
                names.append(data[i][QStringLiteral("name")].toString());
                rows.append(data[i][QStringLiteral("value")].toDouble());
            } else {
                names.append(
                    option[QStringLiteral("yAxis")][0][QStringLiteral("data")][i].toString());
                rows.append(data[i].toDouble());
            }
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(rows, c.rows);
    }

    Kind()->setCurrentIndex(1);
    Show(manyCities);
    const QJsonArray slices =
        ChartOption()[QStringLiteral("series")][0][QStringLiteral("data")].toArray();
    ASSERT_EQ(slices.size(), static_cast<qsizetype>(bulk::kPieSlices));
    EXPECT_EQ(slices.last()[QStringLiteral("name")].toString(), QStringLiteral("其他"));
    double total = 0;
    for (const auto& slice : slices)
        total += slice[QStringLiteral("value")].toDouble();
    EXPECT_EQ(total, 3000.0 * 3001 / 2);

    Kind()->setCurrentIndex(0);
    Settle();
    const QJsonObject bars = ChartOption();
    EXPECT_EQ(bars[QStringLiteral("yAxis")][0][QStringLiteral("data")].toArray().size(), 3000);
    EXPECT_EQ(bars[QStringLiteral("dataZoom")][0][QStringLiteral("endValue")].toInt(), 19);
    EXPECT_EQ(Table()->model()->rowCount(), 3000);
}

// Catches: a choice that is not handed to the window, the unnamed row
// offered as a province, cities shown for the province before.
TEST_F(SummaryView, ChoosingAProvinceAsksForItsCities)
{
    Show(SomeCounts());
    ASSERT_EQ(Provinces()->count(), 2);  // 未知 has no cities to show
    QSignalSpy chosen(&view_, &bulk::BulkSummaryView::provinceChosen);

    ClickTableRow(2);  // 未知
    EXPECT_TRUE(chosen.isEmpty());

    ClickTableRow(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QStringLiteral("北京"));
    EXPECT_EQ(Breakdown()->currentIndex(), 2);
    EXPECT_EQ(Provinces()->currentText(), QStringLiteral("北京"));

    BulkCounts withCities = SomeCounts();
    withCities.byCity = {{"北京", 3}};
    Show(withCities);
    EXPECT_EQ(TableRows(), QStringList{QStringLiteral("北京 3 100.0%")});
    EXPECT_EQ(ChartOption()[QStringLiteral("title")][0][QStringLiteral("text")].toString(),
              QStringLiteral("北京 按城市"));

    Provinces()->setFocus();
    QTest::keyClick(Provinces(), Qt::Key_Up);  // 北京 is second, 广东 first
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toString(), QStringLiteral("广东"));
    EXPECT_TRUE(TableRows().isEmpty()) << "Beijing's cities stayed under Guangdong";
}

// Catches: a file that is not a PNG, an empty or blank picture, a save
// that skips the dialog.
TEST_F(SummaryView, SaveWritesThePictureAsPng)
{
    Show(SomeCounts());
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("图表.png"));
    desktop_.QueueSaveDialogChoice(platform::SaveDialogChoice{path, 0});

    QTest::mouseClick(Child<QPushButton>("saveChartButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 10000));

    ASSERT_EQ(desktop_.SaveDialogs().size(), 1U);
    EXPECT_EQ(desktop_.SaveDialogs()[0].filters, QStringList{QStringLiteral("PNG 图片 (*.png)")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QImage image = QImage::fromData(bytes, "PNG");
    ASSERT_FALSE(image.isNull());
    // Drawn at twice the view's size, so that it prints sharp.
    EXPECT_GE(image.width(), 2 * Chart()->width() - 2);
    EXPECT_GE(image.height(), 2 * Chart()->height() - 2);
    // Bars were drawn: not every pixel is the white background.
    EXPECT_FALSE(image.convertToFormat(QImage::Format_Grayscale8).allGray() &&
                 image.pixelColor(image.width() / 2, image.height() / 2) == Qt::white &&
                 image.pixelColor(image.width() / 3, image.height() / 4) == Qt::white);
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

// Catches: a failed write that goes unsaid, or leaves a file behind.
TEST_F(SummaryView, AFailedSaveSaysWhy)
{
    Show(SomeCounts());
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("没有的文件夹/图表.png"));
    desktop_.QueueSaveDialogChoice(platform::SaveDialogChoice{path, 0});
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);

    QTest::mouseClick(Child<QPushButton>("saveChartButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop_.MessageBoxes().empty(); }, 10000));

    const platform::MessageBoxRequest& box = desktop_.MessageBoxes()[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("无法创建文件"))) << box.text.toStdString();
    EXPECT_EQ(box.buttons, platform::MessageButtons::OkWithErrorIcon);
    EXPECT_FALSE(QFile::exists(path));
}

// Catches: a page that loads anything from outside the program, or lets a
// name or a script pull something in.
TEST_F(SummaryView, ThePageMakesNoOutsideRequest)
{
    Show(SomeCounts());
    RunScript(
        QStringLiteral("const picture = new Image();"
                       "picture.src = 'https://www.orvane.example/p.png';"
                       "document.body.appendChild(picture);"
                       "fetch('http://127.0.0.1:9/').catch(() => {}); 0"));
    QTest::qWait(500);
    EXPECT_TRUE(requests_.outside.isEmpty()) << requests_.outside.first().toString().toStdString();
}

// Catches: a drawing (and a table refill) per call while a lookup sends
// counts as fast as chunks finish, which would queue work the page never
// catches up with.
TEST_F(SummaryView, AFloodOfCountsIsDrawnAFewTimes)
{
    const int drawsBefore = RunScript(QStringLiteral("kelvarinDraws()")).toInt();
    BulkCounts counts = SomeCounts();
    QElapsedTimer elapsed;
    elapsed.start();
    int calls = 0;
    while (elapsed.elapsed() < 1000) {
        counts.byProvince[0].rows += 1;
        counts.found += 1;
        view_.ShowCounts(counts);
        ++calls;
        QTest::qWait(1);
    }
    Settle();
    const int draws = RunScript(QStringLiteral("kelvarinDraws()")).toInt() - drawsBefore;
    EXPECT_GT(calls, 100);
    EXPECT_GE(draws, 1);
    EXPECT_LE(draws, 6) << calls << " calls";
    const QJsonObject option = ChartOption();
    EXPECT_EQ(option[QStringLiteral("series")][0][QStringLiteral("data")][0].toDouble(),
              static_cast<double>(counts.byProvince[0].rows))
        << "the last counts were not drawn";
}

// Catches: anything but a whole PNG written out as the chart.
TEST(ChartPng, OnlyAWholePngIsTaken)
{
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    const QString pngUrl =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    const struct {
        const char* what;
        QString url;
        bool taken;
    } cases[] = {
        {"png", pngUrl, true},
        {"blank canvas", QStringLiteral("data:,"), false},
        {"jpeg", QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(png.toBase64()),
         false},
        {"damaged base64", pngUrl + QStringLiteral("*"), false},
        {"not a png",
         QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(QByteArray("GIF89a").toBase64()),
         false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto taken = bulk::PngFromDataUrl(c.url);
        EXPECT_EQ(taken.has_value(), c.taken);
        if (taken) {
            EXPECT_EQ(*taken, png);
        }
    }
}

}  // namespace
}  // namespace kelvarin::testing
