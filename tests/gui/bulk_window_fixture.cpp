/*
 * Gives each bulk-window test its own temporary folder, created with the fixture and removed when
 * it ends, after the last window from NewWindow is deleted. Tests write input files into that
 * folder and open a shown window over the fixture's tables. They wait through Settle until the
 * window's work is done, then read a table column as the view displays it. LookupCsv runs the
 * command-line lookup tool on the same lines, so an export can be compared with its output byte
 * for byte.
 */
#include "bulk_window_fixture.h"

#include "shell_command.h"
#include "temp_directory.h"

#include <QTableView>
#include <QTest>

#include <fstream>

namespace kelvarin::testing {

// Tests compare columns with this list by position and size, and the status-line totals they
// expect (9 rows: 6 found, 1 not found, 2 invalid) come from these entries.
const std::vector<std::string> kBulkTexts = {"13800138000",
                                             "+86 138 0013 8000",
                                             "(010) 5880-0001",
                                             "075512345678",
                                             "19999999999",
                                             "10000000000",
                                             "abc",
                                             "12345",
                                             "057487136814"};

std::string Lines(const std::vector<std::string>& texts)
{
    std::string lines;
    for (const std::string& text : texts)
        lines.append(text).push_back('\n');
    return lines;
}

BulkWindowTest::BulkWindowTest() : directory_(NewTempDirectory("kelvarin-bulk-window")) {}

BulkWindowTest::~BulkWindowTest()
{
    // window_ is a QPointer, so a window that deleted itself on close leaves it null, and deleting
    // null does nothing.
    delete window_.data();
    std::filesystem::remove_all(directory_);
}

bulk::BulkWindow* BulkWindowTest::NewWindow()
{
    // Each call overwrites window_, so only the latest window is deleted by the destructor; tests
    // that open several delete the earlier ones themselves.
    window_ = new bulk::BulkWindow(tables_, true);
    window_->show();
    return window_;
}

QString BulkWindowTest::Write(const std::string& name, const std::string& bytes) const
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
    return PathOf(name);
}

QString BulkWindowTest::PathOf(const std::string& name) const
{
    return QString::fromStdString((directory_ / name).string());
}

bool BulkWindowTest::Settle(bulk::BulkWindow& window)
{
    // Watched through a QPointer, so a window that deletes itself ends the wait instead of being
    // called after it is gone.
    const QPointer<bulk::BulkWindow> watched(&window);
    return QTest::qWaitFor([&] { return !watched || !watched->Busy(); }, 60000);
}

std::vector<QString> BulkWindowTest::Column(const bulk::BulkWindow& window, bulk::BulkColumn column)
{
    std::vector<QString> cells;
    // The view's model is read, so cells come filtered and sorted as shown, not in file order.
    const QAbstractItemModel* model = window.Table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells.push_back(model->index(row, static_cast<int>(column)).data().toString());
    return cells;
}

std::string BulkWindowTest::LookupCsv(const std::vector<std::string>& texts) const
{
    // The input file has a fixed name and is overwritten by each call.
    std::ofstream(directory_ / "lookup-input.txt", std::ios::binary) << Lines(texts);
    const CommandResult lookup =
        RunShellCommand(std::string(KELVARIN_LOOKUP_PROGRAM " --batch --lenient --format csv ")
                            .append(ShellQuoted((directory_ / "lookup-input.txt").string())),
                        directory_);
    // A status of -1 fails the test, but whatever output there is still gets returned.
    EXPECT_NE(lookup.status, -1) << lookup.err;
    return lookup.out;
}

}  // namespace kelvarin::testing
