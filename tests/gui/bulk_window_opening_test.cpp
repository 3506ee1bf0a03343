// How bulk windows are reached: 文件 > 批量查询... (Ctrl+B), files named on
// the command line, and files dropped on the main window or a bulk window.
#include "bulk_window_fixture.h"
#include "main_window_fixture.h"

#include "application.h"
#include "bulk_window_opener.h"
#include "command_line.h"
#include "startup_sequence.h"

#include <QAction>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <fstream>

namespace kelvarin::testing {
namespace {

// Adds the bulk windows' collection to the main-window fixture; the destructor deletes every
// window still listed, so none outlives the test.
class BulkWindowOpening : public MainWindowTest {
protected:
    ~BulkWindowOpening() override
    {
        // Windows() returns a list by value, so deleting while looping leaves the loop's list
        // intact.
        for (bulk::BulkWindow* window : Windows())
            delete window;
    }

    QList<bulk::BulkWindow*> Windows() const
    {
        // bulkWindows_ is a QPointer: never set, or already destroyed, it gives an empty list.
        return bulkWindows_ ? bulkWindows_->Windows() : QList<bulk::BulkWindow*>();
    }

    QString Write(const QString& name, const std::string& bytes) const
    {
        // Files go beside the executable, in MainWindowTest's executableDirectory_, not in the
        // bulk fixture's temporary folder.
        const QString path = executableDirectory_.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    // Sends a drop of `paths` to `target`; whether its drag was accepted.
    static bool Drop(QWidget* target, const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        // The drop is sent only when the enter event was accepted, as with a real drag, so a
        // target that refuses the drag never sees a drop.
        const QPoint middle = target->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    static bool AllSettled(const QList<bulk::BulkWindow*>& windows)
    {
        // The list is fixed when called: windows opened later are not watched. False if any window
        // is still busy after 60 s.
        return QTest::qWaitFor(
            [&] {
                return std::none_of(windows.begin(), windows.end(),
                                    [](const bulk::BulkWindow* w) { return w->Busy(); });
            },
            60000);
    }

    QPointer<bulk::BulkWindows> bulkWindows_;
};

TEST_F(BulkWindowOpening, CtrlBOpensAnEmptyWindowAndTheMainWindowGoesOn)
{
    CreateMainWindow();
    // The collection is built over the main window before the shortcut is pressed.
    bulkWindows_ = new bulk::BulkWindows(*window_, tables_);
    ASSERT_EQ(Action("bulkAction")->text(), QStringLiteral("批量查询(&B)..."));
    QTest::keyClick(window_.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(Windows().size(), 1);
    bulk::BulkWindow* bulk = Windows()[0];
    EXPECT_EQ(bulk->windowTitle(), QStringLiteral("批量查询"));
    EXPECT_TRUE(bulk->isVisible());
    EXPECT_TRUE(bulk->isWindow());
    EXPECT_TRUE(bulk->testAttribute(Qt::WA_DeleteOnClose));
    // No model yet, because nothing has been read.
    EXPECT_EQ(bulk->Model(), nullptr);
    // The main window still looks numbers up.
    RunLookup(QStringLiteral("13800138000"));
    EXPECT_FALSE(ResultsView()->toPlainText().isEmpty());
    // Closed, the window is gone.
    bulk->close();
    // With WA_DeleteOnClose the window is deleted later from the event loop, so the list empties
    // only after waiting, not right after close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Windows().isEmpty(); }, 5000));
}

// Expected: --add-table takes the next argument as a table, not a file; after -- an argument that
// looks like an option is a file; arguments after --webEngineArgs are not taken as files.
TEST(ProgramArguments, FilesAreTakenBesideTheTableOptions)
{
    const struct {
        QStringList arguments;
        QStringList files;
        std::size_t added;
    } cases[] = {
        {{QStringLiteral("a.csv")}, {QStringLiteral("a.csv")}, 0},
        {{QStringLiteral("a.csv"), QStringLiteral("--add-table"), QStringLiteral("t.txt"),
          QStringLiteral("b.xlsx")},
         {QStringLiteral("a.csv"), QStringLiteral("b.xlsx")},
         1},
        {{QStringLiteral("--"), QStringLiteral("--table")}, {QStringLiteral("--table")}, 0},
        {{QStringLiteral("a.csv"), QStringLiteral("--webEngineArgs"), QStringLiteral("b.csv")},
         {QStringLiteral("a.csv")},
         0},
    };
    for (const auto& c : cases) {
        const ProgramArguments parsed = ParseArguments(c.arguments);
        // The joined arguments name the failing case.
        EXPECT_EQ(parsed.files, c.files) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(parsed.tables.added.size(), c.added);
    }
}

// As main() does after start-up: one window per file, each titled by its
// file; a file that cannot be read gets its box and no window stays.
TEST_F(BulkWindowOpening, NamedFilesOpenOneWindowEach)
{
    // Built on the application instance the same way main() builds its windows.
    const MainWindows windows = CreateMainWindows(*platform::Application::Instance(), tables_);
    bulkWindows_ = windows.bulkWindows;
    const QString first = Write(QStringLiteral("一.txt"), "13800138000\n");
    const QString second = Write(QStringLiteral("二.csv"), "01058800001\n02112345678\n");
    // One Ok is queued, for the single box the missing file should raise.
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
    // Traced: 一.txt is a file; --add-table takes 二.csv as a table; the second 二.csv is a file;
    // 无.txt does not exist. That gives two windows and one box.
    OpenNamedFiles(windows, {first, QStringLiteral("--add-table"), second, second,
                             executableDirectory_.filePath(QStringLiteral("无.txt"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Windows().size() == 2; }, 60000));
    ASSERT_TRUE(AllSettled(Windows()));
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("批量查询 - 一.txt"));
    EXPECT_EQ(Windows()[1]->windowTitle(), QStringLiteral("批量查询 - 二.csv"));
    // 二.csv holds two lines, so two rows.
    EXPECT_EQ(Windows()[1]->Model()->rowCount(), 2);
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1u);
    EXPECT_TRUE(desktop_.MessageBoxes()[0].text.contains(QStringLiteral("无.txt")));
}

TEST_F(BulkWindowOpening, AFileDroppedOnEitherWindowOpens)
{
    CreateMainWindow();
    bulkWindows_ = new bulk::BulkWindows(*window_, tables_);
    const QString first = Write(QStringLiteral("first.txt"), "13800138000\n");
    const QString second = Write(QStringLiteral("second.txt"), "01058800001\n02112345678\n");
    // A drop on the main window opens a new bulk window.
    ASSERT_TRUE(Drop(window_.get(), {first}));
    ASSERT_EQ(Windows().size(), 1);
    ASSERT_TRUE(AllSettled(Windows()));
    EXPECT_EQ(Windows()[0]->Model()->rowCount(), 1);
    // On a bulk window it takes the place of the rows shown.
    ASSERT_TRUE(Drop(Windows()[0], {second}));
    ASSERT_TRUE(AllSettled(Windows()));
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("批量查询 - second.txt"));
    EXPECT_EQ(Windows()[0]->Model()->rowCount(), 2);
    // Text that is no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("13800138000"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
}  // namespace kelvarin::testing
