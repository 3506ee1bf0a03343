// The results log's Clear and Save commands, through the window's buttons
// and menu, with real files in a temporary folder.
#include "main_window_fixture.h"

#include "desktop.h"
#include "scratch_mount.h"
#include "test_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace kelvarin::testing {
namespace {

// The view's plain text after one lookup of 01058800001: an empty heading line, the number line, a
// blank line and two result lines, each ending in a line feed.
const QString kBeijingNormalUniversity =
    QStringLiteral("\n您所查的号码是：01058800001\n\n北京师范大学\n北京师范大学\n");

// The same five lines in code page 936, each ending in CR LF.
const QByteArray kBeijingNormalUniversityFile = QByteArray::fromHex(
    "0d0a"
    "c4facbf9b2e9b5c4bac5c2ebcac7a3ba 3031303538383030303031 0d0a"
    "0d0a"
    "b1b1bea9caa6b7b6b4f3d1a7 0d0a"
    "b1b1bea9caa6b7b6b4f3d1a7 0d0a");

// The filters every save dialog here is expected to offer; the index in a SaveDialogChoice or
// SaveDialogRequest picks from this list, so 1 is the all-files entry.
const QStringList kFilters = {QStringLiteral("文本文档(*.txt)"), QStringLiteral("所有文件 (*.*)")};

// Save errors carry the full window caption and a single OK button with an error icon, unlike the
// questions, whose caption is only Orvane.
platform::MessageBoxRequest DefaultErrorBox(const QString& text)
{
    return {text, QStringLiteral("Orvane - Kelvarin"), platform::MessageButtons::OkWithErrorIcon};
}

// Drives the log through the window's tool buttons, with each box and dialog answered by queuing
// on desktop_ before the click, and with a fresh temporary folder for every test's files.
class ResultsLog : public MainWindowTest {
protected:
    // Every path a test writes lies inside folder_, so EntriesOf(folder_.path()) sees all files a
    // save leaves behind.
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // The answer is queued before the click because the confirmation box is asked while the click
    // is handled.
    void Clear(platform::MessageAnswer answer)
    {
        desktop_.QueueMessageBoxAnswer(answer);
        QTest::mouseClick(Button("clearAction"), Qt::LeftButton);
    }

    // Save from the tool button, the dialog answered with `choice`.
    void Save(std::optional<platform::SaveDialogChoice> choice)
    {
        // std::nullopt stands for a cancelled dialog, which writes nothing but is still recorded
        // in SaveDialogs.
        desktop_.QueueSaveDialogChoice(std::move(choice));
        QTest::mouseClick(Button("saveAction"), Qt::LeftButton);
    }

    // Accepts the dialog with `path` and the first filter, the text-document one.
    void SaveAs(const QString& path) { Save(platform::SaveDialogChoice{path, 0}); }

    QTemporaryDir folder_;
};

TEST_F(ResultsLog, ClearAsksAndEmptiesTheViewOnlyOnYes)
{
    CreateMainWindow();
    RunLookup(QStringLiteral("01058800001"));

    // No leaves the view untouched, yet the question is still recorded, so each Clear adds exactly
    // one box.
    Clear(platform::MessageAnswer::No);
    const platform::MessageBoxRequest question{QStringLiteral("确认清空搜索结果？"),
                                               QStringLiteral("Orvane"),
                                               platform::MessageButtons::YesNoWithQuestionIcon};
    ASSERT_EQ(desktop_.MessageBoxes().size(), 1U);
    EXPECT_EQ(desktop_.MessageBoxes().back(), question);
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);

    // Yes empties the view; the recorded question is the same as for No.
    Clear(platform::MessageAnswer::Yes);
    ASSERT_EQ(desktop_.MessageBoxes().size(), 2U);
    EXPECT_EQ(desktop_.MessageBoxes().back(), question);
    EXPECT_EQ(ResultsView()->toPlainText(), QString());

    // The next lookup starts afresh, with its empty heading line first.
    RunLookup(QStringLiteral("01058800001"));
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);
}

TEST_F(ResultsLog, SavesALookupAsFiveCrLfLinesInCodePage936)
{
    CreateMainWindow();
    RunLookup(QStringLiteral("01058800001"));
    const QString path = PathOf(QStringLiteral("results.txt"));
    SaveAs(path);

    ASSERT_EQ(desktop_.SaveDialogs().size(), 1U);
    // The first dialog of a window proposes Kelvarin.txt with the text filter selected.
    EXPECT_EQ(desktop_.SaveDialogs().front(),
              (platform::SaveDialogRequest{QStringLiteral("Kelvarin.txt"), kFilters, 0}));
    EXPECT_EQ(ReadBytes(path), kBeijingNormalUniversityFile);
    // Only the chosen file is in the folder afterwards, so no temporary or backup file remains
    // beside it.
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{QStringLiteral("results.txt")});
    // A successful save shows no box at all, neither question nor error.
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);
}

TEST_F(ResultsLog, SaveCreatesOrReplacesTheFileWithoutAsking)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> existing;
        QString lookup;  // empty: an empty log
        QByteArray expected;
    };
    // Each case writes its own file named after the case, so at the end the folder holds exactly
    // one file per case.
    const Case cases[] = {
        {"empty log, new file", std::nullopt, QString(), QByteArray()},
        {"empty log over a longer file", QByteArray("old contents\r\nmore\r\n"), QString(),
         QByteArray()},
        {"lookup over a longer file", QByteArray(4096, 'o'), QStringLiteral("01058800001"),
         kBeijingNormalUniversityFile},
    };
    CreateMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        if (c.existing)
            WriteBytes(path, *c.existing);
        // Emptying the view first keeps the previous case's lookup out of this case's saved bytes.
        ResultsView()->clear();
        if (!c.lookup.isEmpty())
            RunLookup(c.lookup);
        SaveAs(path);
        EXPECT_TRUE(QFile::exists(path));
        // Replacing truncates: after saving an empty log over the 4096-byte file, none of the old
        // bytes remain.
        EXPECT_EQ(ReadBytes(path), c.expected);
    }
    // Neither creating nor replacing asked anything, over all three cases.
    EXPECT_TRUE(desktop_.MessageBoxes().empty());
    EXPECT_EQ(EntriesOf(folder_.path()).size(), std::size(cases));
}

TEST_F(ResultsLog, DialogProposesThePathAndFilterAcceptedLastAndTheMenuItemSharesThem)
{
    CreateMainWindow();
    const QString first = PathOf(QStringLiteral("first"));
    const QString second = PathOf(QStringLiteral("second.log"));

    // Call order: save to `first` with filter 1, cancel, Save As from the menu to `second` with
    // filter 0, cancel; the four recorded requests show what each dialog was offered.
    Save(platform::SaveDialogChoice{first, 1});
    Save(std::nullopt);
    desktop_.QueueSaveDialogChoice(platform::SaveDialogChoice{second, 0});
    Action("saveAsAction")->trigger();
    Save(std::nullopt);

    // Each dialog proposes the path and filter of the last accepted save, whether it came from the
    // tool button or the menu item.
    const std::vector<platform::SaveDialogRequest> expected = {
        {QStringLiteral("Kelvarin.txt"), kFilters, 0},
        {first, kFilters, 1},
        {first, kFilters, 1},  // the cancelled dialog changed nothing
        {second, kFilters, 0},
    };
    EXPECT_EQ(desktop_.SaveDialogs(), expected);
    // The name is taken as typed, no extension added.
    EXPECT_EQ(EntriesOf(folder_.path()),
              (QStringList{QStringLiteral("first"), QStringLiteral("second.log")}));
}

TEST_F(ResultsLog, TextTheUserTypedIsSavedAsTyped)
{
    CreateMainWindow();
    RunLookup(QStringLiteral("01058800001"));
    QPlainTextEdit* view = ResultsView();
    view->setFocus();
    // Ctrl+Home puts the cursor before the lookup's empty first line, so 行 fills that line and
    // becomes the file's first line.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    Type(view, QStringLiteral("行"));
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    // A euro sign (code page 936 has it at 80), and two characters it
    // lacks: an emoji and a no-break space.
    Type(view, QStringLiteral("备注：€ 😀\u00a0x"));
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);  // a line break within the paragraph
    Type(view, QStringLiteral("第二"));
    QTest::keyClick(view, Qt::Key_Return);
    const QString path = PathOf(QStringLiteral("typed.txt"));
    const QString question = QStringLiteral(
        "结果中有GBK编码无法保存的字符。\n\n"
        "是：改用UTF-8编码保存（带BOM）\n"
        "否：仍用GBK编码保存，这些字符写成“?”\n"
        "取消：不保存");
    // The typed tail as the Yes case saves it: the Shift+Return break and the final Enter both
    // become CR LF.
    const QByteArray typedInUtf8 = QStringLiteral("备注：€ 😀\u00a0x\r\n第二\r\n").toUtf8();
    // The cases run in order on one path: Cancel leaves no file yet, No then creates it, and Yes
    // replaces it, each after the same question.
    const struct {
        platform::MessageAnswer answer;
        std::optional<QByteArray> saved;
    } cases[] = {
        {platform::MessageAnswer::Cancel, std::nullopt},
        // Code page 936 has the euro sign (80); the emoji and the no-break
        // space become "?".
        {platform::MessageAnswer::No,
         QByteArray::fromHex("d0d0") + kBeijingNormalUniversityFile +
             QByteArray::fromHex("b1b8d7a2a3ba 80 20 3f 3f 78 0d0a b5dab6fe 0d0a")},
        {platform::MessageAnswer::Yes,
         QByteArray("\xEF\xBB\xBF") + QStringLiteral("行").toUtf8() +
             QStringLiteral(
                 "\r\n您所查的号码是：01058800001\r\n\r\n北京师范大学\r\n北京师范大学\r\n")
                 .toUtf8() +
             typedInUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        desktop_.QueueMessageBoxAnswer(c.answer);
        SaveAs(path);
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(
            desktop_.MessageBoxes().back(),
            (platform::MessageBoxRequest{question, QStringLiteral("Orvane"),
                                         platform::MessageButtons::YesNoCancelWithQuestionIcon}));
        // The No bytes begin with 行 in code page 936, then the lookup's block, then the typed tail
        // with "?" for the two missing characters.
        if (c.saved)
            EXPECT_EQ(ReadBytes(path), *c.saved);
        else
            EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(ResultsLog, ALineTypedWithoutLineBreakIsSavedOnItsOwnLineBeforeTheNextLookup)
{
    CreateMainWindow();
    Type(ResultsView(), QStringLiteral("abc"));
    RunLookup(QStringLiteral("01058800001"));
    const QString path = PathOf(QStringLiteral("typed.txt"));
    SaveAs(path);

    // The unfinished abc line is ended by the block's leading CR LF, so nothing is inserted
    // between abc and the block's bytes.
    EXPECT_EQ(ReadBytes(path), "abc" + kBeijingNormalUniversityFile);
}

TEST_F(ResultsLog, UndoAndRedoReachOnlyWhatTheUserTypedNeverALookupsLines)
{
    CreateMainWindow();
    QPlainTextEdit* view = ResultsView();
    // Three undos are more than any one typed insertion needs, so they would also reach any undo
    // step a lookup left behind.
    const auto undoThreeTimes = [view] {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    };
    RunLookup(QStringLiteral("01058800001"));
    EXPECT_FALSE(view->document()->isUndoAvailable());  // what enables 撤销 in the menu
    view->setFocus();
    undoThreeTimes();
    EXPECT_EQ(view->toPlainText(), kBeijingNormalUniversity);

    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    Type(view, QStringLiteral("备注"));
    undoThreeTimes();
    EXPECT_EQ(view->toPlainText(), kBeijingNormalUniversity);
    // Ctrl+Shift+Z redoes the insertion that the undos removed.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->toPlainText(), kBeijingNormalUniversity + QStringLiteral("备注"));

    RunLookup(QStringLiteral("01058800001"));
    view->setFocus();
    // After the second lookup, all three undos change nothing: the appended lines cannot be
    // undone, and neither can 备注 typed before them.
    undoThreeTimes();
    EXPECT_EQ(view->toPlainText(),
              kBeijingNormalUniversity + QStringLiteral("备注") + kBeijingNormalUniversity);
    const QString path = PathOf(QStringLiteral("log.txt"));
    SaveAs(path);
    // 备注 has no line break, so its bytes are followed directly by the second block, whose leading
    // CR LF ends its line.
    EXPECT_EQ(ReadBytes(path), kBeijingNormalUniversityFile + QByteArray::fromHex("b1b8d7a2") +
                                   kBeijingNormalUniversityFile);
}

TEST_F(ResultsLog, UncreatableFileShowsTheSystemsReasonAndKeepsTheOldFile)
{
    CreateMainWindow();
    RunLookup(QStringLiteral("01058800001"));
    const QString path = PathOf(QStringLiteral("kept.txt"));
    WriteBytes(path, "old");
    // A read-only mount refuses writes even to root, which ignores file permissions; where no such
    // mount can be made, the test is skipped.
    const ScratchMount readOnly = ScratchMount::ReadOnly(folder_.path());
    if (!readOnly.Mounted())
        GTEST_SKIP() << "cannot make a folder read-only for root here: "
                     << readOnly.Failure().toStdString();
    // Ok answers the error box the failed save is expected to show.
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
    SaveAs(path);

    ASSERT_EQ(desktop_.MessageBoxes().size(), 1U);
    EXPECT_EQ(desktop_.MessageBoxes().front(),
              DefaultErrorBox(QStringLiteral("无法创建文件“%1”：只读文件系统。").arg(path)));
    // The failed creation leaves the old bytes, no new entry in the folder, and the view's text as
    // it was.
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesOf(folder_.path()), QStringList{QStringLiteral("kept.txt")});
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);

    // The accepted path is proposed again, to retry or pick another folder.
    Save(std::nullopt);
    ASSERT_EQ(desktop_.SaveDialogs().size(), 2U);
    EXPECT_EQ(desktop_.SaveDialogs().back().fileName, path);
}

TEST_F(ResultsLog, FullDiskShowsTheWriteErrorKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const QString disk = PathOf(QStringLiteral("disk"));
    // A small tmpfs inside the temporary folder produces a real out-of-space error; 64 is its size
    // argument.
    const ScratchMount smallDisk = ScratchMount::SmallTmpfs(disk, 64);
    if (!smallDisk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here: "
                     << smallDisk.Failure().toStdString();
    const QString path = disk + QStringLiteral("/out.txt");
    WriteBytes(path, "old contents\r\n");
    CreateMainWindow();
    // Far more than the disk holds.
    const QString text = QString(100000, u'号') + u'\n';
    // Set directly, 100000 characters typed key by key would be far slower; the text is 100001
    // characters with its closing line feed.
    ResultsView()->setPlainText(text);
    desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
    SaveAs(path);

    ASSERT_EQ(desktop_.MessageBoxes().size(), 1U);
    EXPECT_EQ(desktop_.MessageBoxes().front(),
              DefaultErrorBox(QStringLiteral("无法写入文件“%1”：设备上没有空间。").arg(path)));
    // The old file survives the failed write whole, and no temporary file is left beside it.
    EXPECT_EQ(ReadBytes(path), "old contents\r\n");
    EXPECT_EQ(EntriesOf(disk), QStringList{QStringLiteral("out.txt")});
    EXPECT_EQ(ResultsView()->toPlainText(), text);
}

// A path of exactly `length` characters under `folder`, its folders made;
// every name within the system's 255-byte limit.
QString PathOfLength(const QString& folder, qsizetype length)
{
    // Example: a 50-character folder and length 300 take two rounds (150, then 250 characters),
    // leaving 50; the name is then 45 f's plus .txt, and 250 + 1 + 49 = 300.
    QString path = folder;
    // Each round adds 100 characters, one slash and a 99-character folder name, while more than
    // 100 remain, so no single name exceeds 99 characters.
    while (length - path.size() > 100) {
        path += u'/' + QString(99, u'd');
        EXPECT_TRUE(QDir().mkpath(path));
    }
    const QString suffix = QStringLiteral(".txt");
    // length must exceed the built path by at least five, a slash and .txt, for the fill count to
    // stay non-negative.
    return path + u'/' + QString(length - path.size() - 1 - suffix.size(), u'f') + suffix;
}

TEST_F(ResultsLog, SaveWritesOrRefusesWhateverNameTheDialogReturns)
{
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("folder")));
    WriteBytes(PathOf(QStringLiteral("folder/inside.txt")), "inside");
    const QString readOnly = PathOf(QStringLiteral("readonly.txt"));
    WriteBytes(readOnly, "kept\r\n");
    // Read permission only, for owner and group, with no write bit for anyone.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    const QString longPath = PathOfLength(PathOf(QStringLiteral("long")), 300);
    // 296 n's plus .txt is one 300-character name, over the 255-byte limit, unlike longPath, whose
    // 300 characters are spread over short names.
    const QString longName = PathOf(QString(296, u'n') + QStringLiteral(".txt"));
    ASSERT_EQ(longPath.size(), 300);
    const struct {
        const char* name;
        QString path;
        QString error;  // empty: saved
    } cases[] = {
        {"a file name in Chinese", PathOf(QStringLiteral("号码查询结果.txt")), {}},
        {"a path of 300 characters", longPath, {}},
        {"a folder", PathOf(QStringLiteral("folder")), QStringLiteral("是一个目录")},
        // Root could write it; the platform refuses a read-only file to everyone.
        {"a read-only file", readOnly, QStringLiteral("权限不够")},
        {"a file name of 300 characters", longName, QStringLiteral("文件名过长")},
    };
    CreateMainWindow();
    RunLookup(QStringLiteral("01058800001"));
    // All cases share one window and one lookup; comparing entries and box counts with those taken
    // before each save makes a refused save leave the folder and the boxes exactly as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList entriesBefore = EntriesOf(folder_.path());
        const std::size_t boxesBefore = desktop_.MessageBoxes().size();
        // An Ok is queued only where an error box is expected.
        if (!c.error.isEmpty())
            desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        SaveAs(c.path);
        if (c.error.isEmpty()) {
            EXPECT_EQ(desktop_.MessageBoxes().size(), boxesBefore);
            EXPECT_EQ(ReadBytes(c.path), kBeijingNormalUniversityFile);
        } else {
            ASSERT_EQ(desktop_.MessageBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(
                desktop_.MessageBoxes().back(),
                DefaultErrorBox(QStringLiteral("无法创建文件“%1”：%2。").arg(c.path, c.error)));
            EXPECT_EQ(EntriesOf(folder_.path()), entriesBefore);
        }
        EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);
    }
    EXPECT_EQ(ReadBytes(readOnly), "kept\r\n");
    EXPECT_EQ(EntriesOf(PathOf(QStringLiteral("folder"))),
              QStringList{QStringLiteral("inside.txt")});
    // The long path's innermost folder holds just the saved file.
    EXPECT_EQ(EntriesOf(QFileInfo(longPath).path()), QStringList{QFileInfo(longPath).fileName()});
}

}  // namespace
}  // namespace kelvarin::testing
