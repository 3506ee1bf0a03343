// The bulk-lookup window: reading a file or the clipboard, choosing the
// column and the sheet, filters and the status line, sorting, exporting,
// cancelling, and input it refuses.
#include "bulk_window_fixture.h"
#include "main_window_fixture.h"

#include "shell_command.h"
#include "xlsx_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace kelvarin::testing {
namespace {

using bulk::BulkColumn;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::SaveDialogChoice;

// EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
// value; a missing child records a failure and yields null.
template <typename Widget>
Widget* Child(const bulk::BulkWindow& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A CSV whose numbers are in its second column, under a header.
std::string CsvOfNames(const std::vector<std::string>& numbers)
{
    // Each row is 客户<i>,"<number>",x with CRLF, so numbers arrive as quoted text in the second
    // column. With the header as row 1, the first number sits on file row 2.
    std::string csv = "姓名,电话,备注\r\n";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        csv.append("客户")
            .append(std::to_string(i))
            .append(",\"")
            .append(numbers[i])
            .append("\",x\r\n");
    return csv;
}

TEST_F(BulkWindowTest, AFileOpensWithItsNumberColumnChosenAndNamed)
{
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("客户.csv", CsvOfNames(kBulkTexts)));
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("批量查询 - 客户.csv"));
    const auto* columns = Child<QComboBox>(*window, "columnCombo");
    // The number column is picked by its contents and shown by its header name.
    EXPECT_EQ(columns->currentText(), QStringLiteral("电话"));
    EXPECT_TRUE(columns->isVisible());
    EXPECT_EQ(Child<QLabel>(*window, "sourceLabel")->text(),
              QStringLiteral("编码：UTF-8，第一行是列名"));
    std::vector<QString> written;
    for (const std::string& text : kBulkTexts)
        written.push_back(QString::fromStdString(text));
    EXPECT_EQ(Column(*window, BulkColumn::Written), written);
    // Rows are counted in the file, header included, so the first number is row 2.
    EXPECT_EQ(Column(*window, BulkColumn::Row).front(), QStringLiteral("2"));
    EXPECT_EQ(window->StatusLine(), QStringLiteral("共 9 行：找到 6，未找到 1，无效 2"));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

// Another column read again from the file; the window's title stays.
TEST_F(BulkWindowTest, ChoosingAnotherColumnReadsThatColumn)
{
    bulk::BulkWindow* window = NewWindow();
    // Tab-separated with no header: two columns, the first chosen at start.
    window->OpenFile(Write("two.csv", "13800138000\t01058800001\n13900139000\t02112345678\n"));
    ASSERT_TRUE(Settle(*window));
    auto* columns = Child<QComboBox>(*window, "columnCombo");
    ASSERT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->currentIndex(), 0);
    columns->setFocus();
    // Key_Down on the focused combo selects the next column the way a user would, which makes the
    // window read the file again.
    QTest::keyClick(columns, Qt::Key_Down);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(columns->currentIndex(), 1);
    EXPECT_EQ(Column(*window, BulkColumn::Written),
              (std::vector<QString>{QStringLiteral("01058800001"), QStringLiteral("02112345678")}));
}

TEST_F(BulkWindowTest, ASecondSheetCanBeChosen)
{
    // Sheet 甲 holds one inline string. In sheet 乙, A1 is shared string 0, "+86 139 0013 9000", and
    // A2 is the numeric 1058800001, so the Number column shows 13900139000 and then nothing.
    const std::string workbook = ZipOf(WorkbookParts(
        {{"甲", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>13800138000</t></is></c></row>)"},
         {"乙", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>
                  <row r="2"><c r="A2"><v>1058800001</v></c></row>)"}},
        {"<t>+86 139 0013 9000</t>"}));
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("book.xlsx", workbook));
    ASSERT_TRUE(Settle(*window));
    auto* sheets = Child<QComboBox>(*window, "sheetCombo");
    ASSERT_EQ(sheets->count(), 2);
    EXPECT_EQ(Column(*window, BulkColumn::Written),
              std::vector<QString>{QStringLiteral("13800138000")});
    sheets->setFocus();
    QTest::keyClick(sheets, Qt::Key_Down);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(sheets->currentText(), QStringLiteral("乙"));
    EXPECT_EQ(Column(*window, BulkColumn::Number),
              (std::vector<QString>{QStringLiteral("13900139000"), QString()}));
    // A number stored as a number lost its 0, and is not given one back.
    EXPECT_EQ(Column(*window, BulkColumn::Valid)[1], QStringLiteral("否（开头的0已丢失）"));
}

TEST_F(BulkWindowTest, CtrlVReadsTheClipboardAndTheButtonDoesToo)
{
    bulk::BulkWindow* window = NewWindow();
    // The window must be exposed before it is activated, so the shortcut reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The header 号码 gives no row; "010 5880 0001" is shown in the Number column as 01058800001.
    QApplication::clipboard()->setText(QStringLiteral("号码\n13800138000\n010 5880 0001\n"));
    window->activateWindow();
    QTest::keyClick(window->Table(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(Settle(*window));
    // Input from the clipboard has no file name, so the title stays bare.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("批量查询"));
    EXPECT_EQ(Column(*window, BulkColumn::Number),
              (std::vector<QString>{QStringLiteral("13800138000"), QStringLiteral("01058800001")}));
    EXPECT_FALSE(Child<QComboBox>(*window, "columnCombo")->isVisible());

    // Comma-separated on one line, it still gives two rows and replaces the earlier ones.
    QApplication::clipboard()->setText(QStringLiteral("13900139000,13700137000"));
    QTest::mouseClick(Child<QPushButton>(*window, "pasteButton"), Qt::LeftButton);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(window->Model()->rowCount(), 2);
    EXPECT_EQ(Column(*window, BulkColumn::Written)[0], QStringLiteral("13900139000"));
}

TEST_F(BulkWindowTest, FiltersShowTheirRowsAndTheStatusLineCountsThem)
{
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("numbers.txt", Lines(kBulkTexts)));
    ASSERT_TRUE(Settle(*window));
    auto* outcome = Child<QComboBox>(*window, "outcomeCombo");
    // Outcome index 0 is all rows, 1 found, 2 not found, 3 invalid. The row counts match the
    // status line for kBulkTexts: 2 invalid and 1 not found.
    const struct {
        int outcome;
        QString province;
        QString search;
        int rows;
    } cases[] = {
        {3, {}, {}, 2},                        // 无效
        {2, {}, {}, 1},                        // 未找到
        {1, QStringLiteral("北京市"), {}, 3},  // 找到, in 北京市
        {1, {}, QStringLiteral("5880"), 1},    // found, with 5880 in what is shown
        {1, {}, QStringLiteral("宁波"), 1},    // in the location
        {0, {}, {}, static_cast<int>(kBulkTexts.size())},
    };
    for (const auto& c : cases) {
        outcome->setCurrentIndex(c.outcome);
        ASSERT_TRUE(Settle(*window));
        auto* province = Child<QComboBox>(*window, "provinceCombo");
        // An empty province means index 0, all provinces; findText gives -1 for a province not
        // listed, which the ASSERT catches.
        const int place = c.province.isEmpty() ? 0 : province->findText(c.province);
        ASSERT_GE(place, 0) << c.province.toStdString();
        province->setCurrentIndex(place);
        ASSERT_TRUE(Settle(*window));
        auto* search = Child<QLineEdit>(*window, "searchEdit");
        // Cleared first so each case starts from an empty search; an empty search types nothing.
        search->clear();
        Type(search, c.search);
        QTest::qWait(400);  // the search box waits for typing to pause
        ASSERT_TRUE(Settle(*window));
        EXPECT_EQ(window->Model()->rowCount(), c.rows) << c.outcome << c.search.toStdString();
        // The suffix appears only when the filter hides rows; with all 9 shown there is none. For
        // example, invalid gives "…；筛选后显示 2 行".
        const QString shown = QStringLiteral("；筛选后显示 %1 行").arg(c.rows);
        EXPECT_EQ(window->StatusLine(),
                  QStringLiteral("共 9 行：找到 6，未找到 1，无效 2") +
                      (c.rows == static_cast<int>(kBulkTexts.size()) ? QString() : shown));
    }
}

TEST_F(BulkWindowTest, AClickOnAHeaderSortsByThatColumnAndAgainTheOtherWay)
{
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("numbers.txt", Lines({"13900139000", "01058800001", "13800138000"})));
    ASSERT_TRUE(Settle(*window));
    QHeaderView* header = window->Table()->horizontalHeader();
    const int number = static_cast<int>(BulkColumn::Number);
    // The click point is the Number section's centre in viewport coordinates, so horizontal
    // scrolling does not move it off the section.
    const QPoint middle(header->sectionViewportPosition(number) + header->sectionSize(number) / 2,
                        header->height() / 2);
    const std::vector<QString> ascending = {QStringLiteral("01058800001"),
                                            QStringLiteral("13800138000"),
                                            QStringLiteral("13900139000")};
    // The first click is expected to sort ascending, and the second to reverse that order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(Column(*window, BulkColumn::Number), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(Column(*window, BulkColumn::Number),
              std::vector<QString>(ascending.rbegin(), ascending.rend()));
}

// A filter asked for while rows still arrive: the rows looked up while the
// worker rebuilt the rows shown join them, and those after join too.
TEST_F(BulkWindowTest, AFilterSetWhileRowsArriveMissesNone)
{
    // Even i is a number and odd i is "abc", so 200000 rows are invalid.
    std::vector<std::string> texts;
    for (int i = 0; i < 400'000; ++i)
        texts.push_back(i % 2 == 0 ? "13800138000" : "abc");
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("mixed.txt", Lines(texts)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Model() != nullptr; }, 60000));
    // If the run has already finished, the filter would not meet arriving rows and the test would
    // prove nothing.
    ASSERT_FALSE(window->Model()->Finished()) << "the run ended before the filter was set";
    // Index 3 keeps only invalid rows.
    Child<QComboBox>(*window, "outcomeCombo")->setCurrentIndex(3);
    ASSERT_TRUE(Settle(*window));
    EXPECT_EQ(window->Model()->rowCount(), 200'000);

    // With no header, line i is row i+1, so the "abc" lines are rows 2, 4, … 400000, and the
    // descending sort puts 400000 first.
    window->Table()->horizontalHeader()->setSortIndicator(static_cast<int>(BulkColumn::Row),
                                                          Qt::DescendingOrder);
    ASSERT_TRUE(Settle(*window));
    const std::vector<QString> rows = Column(*window, BulkColumn::Row);
    EXPECT_EQ(rows.size(), 200'000u);
    EXPECT_EQ(rows.front(), QStringLiteral("400000"));
    // Compared as numbers, since as strings "99998" would sort after "400000".
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
        return a.toInt() > b.toInt();
    }));
}

// The export asks which rows when a filter is on; the CSV is the
// command-line tool's for those rows, byte for byte.
TEST_F(BulkWindowTest, ExportWritesTheFilteredRowsOrAllAsAsked)
{
    const struct {
        MessageAnswer answer;
        std::vector<std::string> written;
    } cases[] = {{MessageAnswer::Yes, {"abc", "12345"}}, {MessageAnswer::No, kBulkTexts}};
    for (const auto& c : cases) {
        bulk::BulkWindow* window = NewWindow();
        window->OpenFile(Write("numbers.txt", Lines(kBulkTexts)));
        ASSERT_TRUE(Settle(*window));
        Child<QComboBox>(*window, "outcomeCombo")->setCurrentIndex(3);
        ASSERT_TRUE(Settle(*window));
        // The .csv in the name decides the type; filter 0 is the one that turns a bare name into
        // .xlsx in the next test.
        desktop_.QueueSaveDialogChoice(SaveDialogChoice{PathOf("out.csv"), 0});
        desktop_.QueueMessageBoxAnswer(c.answer);
        // Ctrl+S on the table starts the export, and the filter being on makes it ask
        // Yes/No/Cancel.
        QTest::keyClick(window->Table(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(Settle(*window));
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(desktop_.MessageBoxes().back().buttons,
                  MessageButtons::YesNoCancelWithQuestionIcon);
        // Byte for byte, the file must equal the command-line tool's CSV for the same lines.
        EXPECT_EQ(ReadFileBytes(directory_ / "out.csv"), LookupCsv(c.written));
        EXPECT_TRUE(window->StatusLine().endsWith(
            QStringLiteral("已导出 %1 行到 %2").arg(c.written.size()).arg(PathOf("out.csv"))))
            << window->StatusLine().toStdString();
        // Deleted here because the next NewWindow overwrites window_.
        delete window;
    }
}

// A name without a type takes the chosen filter's; openpyxl reads the
// workbook as the CSV of the same rows.
TEST_F(BulkWindowTest, ExportTakesTheChosenFilterForANameWithoutAType)
{
    // No filter is set, so no box should ask which rows; the last line checks this.
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("numbers.txt", Lines(kBulkTexts)));
    ASSERT_TRUE(Settle(*window));
    // "out" has no extension; with filter 0 it becomes out.xlsx.
    desktop_.QueueSaveDialogChoice(SaveDialogChoice{PathOf("out"), 0});
    window->Export();
    ASSERT_TRUE(Settle(*window));
    Write("expected.csv", LookupCsv(kBulkTexts));
    // The script exits 0 only when the workbook reads as the expected CSV.
    const CommandResult check = RunShellCommand(
        std::string("/usr/bin/python3 ")
            .append(ShellQuoted(KELVARIN_SOURCE_DIR "/tests/bulk/xlsx_matches_csv.py"))
            .append(" ")
            .append(ShellQuoted((directory_ / "out.xlsx").string()))
            .append(" ")
            .append(ShellQuoted((directory_ / "expected.csv").string())),
        directory_);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    ASSERT_EQ(desktop_.SaveDialogs().size(), 1u);
    // The proposed name is built from the input's stem, numbers.
    EXPECT_EQ(desktop_.SaveDialogs()[0].fileName, QStringLiteral("numbers-结果.xlsx"));
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
}

TEST_F(BulkWindowTest, AnExportThatCannotWriteSaysSoAndTheWindowGoesOn)
{
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("numbers.txt", Lines(kBulkTexts)));
    ASSERT_TRUE(Settle(*window));
    // The folder missing does not exist, so the file cannot be created.
    desktop_.QueueSaveDialogChoice(SaveDialogChoice{PathOf("missing/out.csv"), 1});
    desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
    window->Export();
    ASSERT_TRUE(Settle(*window));
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1u);
    EXPECT_TRUE(desktop_.MessageBoxes()[0].text.startsWith(QStringLiteral("无法创建文件")))
        << desktop_.MessageBoxes()[0].text.toStdString();
    // After the failure the export button is enabled again, so the user can retry.
    EXPECT_TRUE(Child<QPushButton>(*window, "exportButton")->isEnabled());
}

TEST_F(BulkWindowTest, CancelStopsTheLookupWithTheRowsLookedUpSoFar)
{
    // 600000 lines keep the lookup running long enough for the click to land during it.
    std::vector<std::string> many(600'000, "13800138000");
    bulk::BulkWindow* window = NewWindow();
    window->OpenFile(Write("many.txt", Lines(many)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Model() != nullptr; }, 60000));
    // The spy is attached once the model exists and before the cancel, so it catches the single
    // finish.
    QSignalSpy finished(window->Model(), &bulk::BulkResultModel::lookupFinished);
    QTest::mouseClick(Child<QPushButton>(*window, "cancelButton"), Qt::LeftButton);
    ASSERT_TRUE(Settle(*window));
    ASSERT_EQ(finished.size(), 1);
    // After a cancel, the signal's first argument is expected to be true.
    EXPECT_TRUE(finished[0][0].toBool());
    // Fewer rows arrived than there are lines, so the run stopped early.
    EXPECT_LT(window->Model()->RowsArrived(), many.size());
    EXPECT_FALSE(Child<QPushButton>(*window, "cancelButton")->isVisible());
}

// Input it cannot read gets a box; a window that shows rows keeps them,
// an empty one closes, and the program goes on.
TEST_F(BulkWindowTest, UnreadableInputGetsABoxAndLeavesTheRowsShown)
{
    // Three inputs the window refuses: a zip signature followed by junk, binary bytes under a .csv
    // name, and a line of 300 digits.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"damaged.xlsx", "PK\x03\x04 this is no zip"},
        {"binary.csv", std::string("\x7f"
                                   "ELF\x02\x01\x01",
                                   7) +
                           std::string(64, '\0')},
        {"long.txt", std::string(300, '1') + "\n"},
    };
    for (const auto& c : cases) {
        bulk::BulkWindow* window = NewWindow();
        window->OpenFile(Write("numbers.txt", Lines(kBulkTexts)));
        ASSERT_TRUE(Settle(*window));
        // desktop_ keeps the boxes from earlier cases, so the count is taken before and must grow
        // by one.
        const std::size_t boxes = desktop_.MessageBoxes().size();
        desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
        window->OpenFile(Write(c.name, c.bytes));
        ASSERT_TRUE(Settle(*window));
        ASSERT_EQ(desktop_.MessageBoxes().size(), boxes + 1) << c.name;
        EXPECT_EQ(desktop_.MessageBoxes().back().buttons, MessageButtons::OkWithErrorIcon);
        EXPECT_FALSE(desktop_.MessageBoxes().back().text.isEmpty());
        // The refused file leaves the earlier rows and title in place.
        EXPECT_EQ(window->Model()->rowCount(), static_cast<int>(kBulkTexts.size())) << c.name;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("批量查询 - numbers.txt"));
        // Deleted here because the next NewWindow overwrites window_.
        delete window;
    }
}

TEST_F(BulkWindowTest, AMissingFileGetsABoxAndItsEmptyWindowCloses)
{
    bulk::BulkWindow* window = NewWindow();
    desktop_.QueueMessageBoxAnswer(MessageAnswer::Ok);
    window->OpenFile(PathOf("missing.csv"));
    // The window is still empty, so after the box it closes and deletes itself, leaving window_
    // null; the destructor then deletes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 60000));
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1u);
    EXPECT_TRUE(desktop_.MessageBoxes()[0].text.startsWith(
        QStringLiteral("无法打开文件“%1”：").arg(PathOf("missing.csv"))))
        << desktop_.MessageBoxes()[0].text.toStdString();
}

}  // namespace
}  // namespace kelvarin::testing
