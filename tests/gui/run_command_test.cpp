// The Run command in the window: check, search, append, caption, focus.
#include "main_window_fixture.h"

#include "desktop.h"
#include "qt_printing.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace kelvarin::testing {
namespace {

using RunCommand = MainWindowTest;

// The view's text after one lookup of 01058800001; two lookups give it twice, each block starting
// with its own empty line.
const QString kBeijingNormalUniversity =
    QStringLiteral("\n您所查的号码是：01058800001\n\n北京师范大学\n北京师范大学\n");

TEST_F(RunCommand, AppendsTheBlockAndShowsThePrecision)
{
    CreateMainWindow();
    // Records runAction's enabled state at each change of the view's text, to show that Run stays
    // disabled for as long as lines are being appended.
    std::vector<bool> runEnabledWhileAppending;
    // window_ as the context object ties the connection's lifetime to the window's.
    QObject::connect(ResultsView(), &QPlainTextEdit::textChanged, window_.get(),
                     [&] { runEnabledWhileAppending.push_back(Action("runAction")->isEnabled()); });
    RunLookup(QStringLiteral("01058800001"));
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity);
    EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：高"));
    // A non-empty record proves the text did change, so the zero count below is not met trivially.
    EXPECT_FALSE(runEnabledWhileAppending.empty());
    EXPECT_EQ(std::count(runEnabledWhileAppending.begin(), runEnabledWhileAppending.end(), true),
              0);
    // Run is enabled again once the lookup has returned.
    EXPECT_TRUE(Action("runAction")->isEnabled());

    RunLookup(QStringLiteral("01058800001"));
    EXPECT_EQ(ResultsView()->toPlainText(), kBeijingNormalUniversity + kBeijingNormalUniversity);
}

TEST_F(RunCommand, AutoAdjustOffSearchesSixDigitsOnly)
{
    CreateMainWindow();
    // A single trigger switches automatic adjustment off for this window.
    Action("autoAdjustAction")->trigger();
    RunLookup(QStringLiteral("01058899999"));
    EXPECT_EQ(
        ResultsView()->toPlainText(),
        QStringLiteral("\n您所查的号码是：01058899999\n\n北京市\n北京师范大学\n北京师范大学\n"));
    // With it off, the block gains a 北京市 line and the caption reports the low precision.
    EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"));
}

TEST_F(RunCommand, NotFoundLineAndLowestCaption)
{
    CreateMainWindow();
    RunLookup(QStringLiteral("08003152069"));
    EXPECT_EQ(ResultsView()->toPlainText(),
              QStringLiteral("\n您所查的号码是：08003152069\n\n没有找到08003152069的记录。\n"));
    EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"));
}

// Each line goes at the very end of the text: the heading's empty first line
// ends a line the user left unfinished and adds no blank line of its own.
TEST_F(RunCommand, TheHeadingsEmptyLineEndsTheUsersUnfinishedLine)
{
    const struct {
        const char* name;
        bool pressEnter;
        QString expected;
    } cases[] = {
        {"unfinished", false, QStringLiteral("我的笔记") + kBeijingNormalUniversity},
        {"ended by Enter", true, QStringLiteral("我的笔记\n") + kBeijingNormalUniversity},
    };
    CreateMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsView()->clear();
        Type(ResultsView(), QStringLiteral("我的笔记"));
        if (c.pressEnter)
            QTest::keyClick(ResultsView(), Qt::Key_Return);
        RunLookup(QStringLiteral("01058800001"));
        EXPECT_EQ(ResultsView()->toPlainText(), c.expected);
    }
}

TEST_F(RunCommand, EnterInTheEntryBoxRunsTheLookup)
{
    CreateMainWindow();
    NumberBox()->setFocus();
    // Return and the keypad's Enter each run a lookup and append a block; the five-digit entry
    // appends nothing and shows one box.
    const struct {
        const char* typed;
        Qt::Key key;
        QString log;
        std::size_t boxes;
    } cases[] = {
        {"01058800001", Qt::Key_Return, kBeijingNormalUniversity, 0},
        {"01058800001", Qt::Key_Enter, kBeijingNormalUniversity + kBeijingNormalUniversity, 0},
        {"12345", Qt::Key_Return, kBeijingNormalUniversity + kBeijingNormalUniversity, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // An Ok is queued only when this case is expected to raise the box count, so the valid
        // entries get no queued answer.
        if (c.boxes > desktop_.MessageBoxes().size())
            desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        NumberBox()->clear();
        QTest::keyClicks(NumberBox(), QString::fromLatin1(c.typed));
        QTest::keyClick(NumberBox(), c.key);
        EXPECT_EQ(ResultsView()->toPlainText(), c.log);
        EXPECT_EQ(desktop_.MessageBoxes().size(), c.boxes);
    }
}

TEST_F(RunCommand, RefusesABadNumberWithTheMessageAndFocusInTheEntryBox)
{
    // Neither a number as the search takes it nor one as people write it.
    const QString cases[] = {
        QStringLiteral("0105880000"),  QString(),
        QStringLiteral("0105880 001"), QStringLiteral("在此输入号码"),
        QStringLiteral("+8613800138"), QStringLiteral("+86 10 58800"),
    };
    CreateMainWindow();
    const platform::MessageBoxRequest expected{
        QStringLiteral("请正确输入您要查找号码，区号加电话号码（如：010543216789）"),
        QStringLiteral("输入错误"), platform::MessageButtons::OkWithErrorIcon};
    for (const QString& text : cases) {
        // Focus starts in the results view, so the focus check below shows that the refusal moved
        // it to the entry box.
        ResultsView()->setFocus();
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        RunLookup(text);
        QCoreApplication::processEvents();
        ASSERT_FALSE(desktop_.MessageBoxes().empty()) << text.toStdString();
        EXPECT_EQ(desktop_.MessageBoxes().back(), expected) << text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), NumberBox()) << text.toStdString();
        // The whole entry is selected, so typing replaces it.
        EXPECT_EQ(NumberBox()->selectedText(), NumberBox()->text()) << text.toStdString();
        // Nothing is appended on a refusal, and since the window is new the view stays empty.
        EXPECT_EQ(ResultsView()->toPlainText(), QString()) << text.toStdString();
        EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"))
            << text.toStdString();
        // A refusal enables Run again.
        EXPECT_TRUE(Action("runAction")->isEnabled());
    }
    EXPECT_EQ(desktop_.MessageBoxes().size(), std::size(cases));
}

// A number written as people write it is refused as before, but the box
// offers to look up what it reads; Yes does, No leaves all as a refusal does.
TEST_F(RunCommand, ANumberAsPeopleWriteItIsOfferedForLookup)
{
    // Yes puts the offered number into the box and runs it; No leaves the box, the focus and the
    // log as they were.
    const struct {
        QString entered;
        QString offered;
        platform::MessageAnswer answer;
    } cases[] = {
        {QStringLiteral("010-58800001"), QStringLiteral("01058800001"),
         platform::MessageAnswer::Yes},
        {QStringLiteral("10 5880 0001"), QStringLiteral("01058800001"),
         platform::MessageAnswer::No},
        {QStringLiteral("０１０５８８００００１"), QStringLiteral("01058800001"),
         platform::MessageAnswer::Yes},
        {QStringLiteral("1380013 8000"), QStringLiteral("13800138000"),
         platform::MessageAnswer::No},
        {QStringLiteral("138-00138000"), QStringLiteral("13800138000"),
         platform::MessageAnswer::Yes},
    };
    CreateMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered.toStdString());
        // The log grows across cases, so each case compares with the log as it stood just before.
        const QString logBefore = ResultsView()->toPlainText();
        desktop_.QueueMessageBoxAnswer(c.answer);
        RunLookup(c.entered);
        QCoreApplication::processEvents();
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_EQ(
            desktop_.MessageBoxes().back(),
            (platform::MessageBoxRequest{
                QStringLiteral("请正确输入您要查找号码，区号加电话号码（如：010543216789）"
                               "\n\n是否查询号码 %1？")
                    .arg(c.offered),
                QStringLiteral("输入错误"), platform::MessageButtons::YesNoWithQuestionIcon}));
        if (c.answer == platform::MessageAnswer::Yes) {
            EXPECT_EQ(NumberBox()->text(), c.offered);
            // Only the start is compared, because the result lines after the heading depend on the
            // number.
            EXPECT_TRUE(ResultsView()->toPlainText().startsWith(
                logBefore + QStringLiteral("\n您所查的号码是：") + c.offered + u'\n'));
        } else {
            EXPECT_EQ(NumberBox()->text(), c.entered);
            EXPECT_EQ(QApplication::focusWidget(), NumberBox());
            EXPECT_EQ(ResultsView()->toPlainText(), logBefore);
        }
    }
    EXPECT_EQ(desktop_.MessageBoxes().size(), std::size(cases));
}

// A number as people write it is often longer than the box's 12
// characters: pasted, from the keyboard or the box's menu, it stays whole for
// Run to read; typing keeps the limit.
TEST_F(RunCommand, APastedWrittenNumberStaysWholeAndIsOffered)
{
    // Opens the box's context menu with a synthetic mouse event, waits until it is the active
    // popup, then closes it and triggers its 粘贴 item.
    const auto pasteFromMenu = [this] {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  NumberBox()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(NumberBox(), &request);
        QMenu* menu = nullptr;
        // Polls, processing events, until the active popup is a QMenu, and keeps it in menu.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
        const auto actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
            return action->text().startsWith(QStringLiteral("粘贴"));
        });
        ASSERT_NE(paste, actions.end());
        menu->close();
        (*paste)->trigger();
    };
    const struct {
        QString written;
        bool fromMenu;
        QString offered;
    } cases[] = {
        {QStringLiteral("+86 10 5880 0001"), false, QStringLiteral("01058800001")},
        {QStringLiteral("138 0013 8000"), true, QStringLiteral("13800138000")},
        {QStringLiteral("010-5880-0001"), false, QStringLiteral("01058800001")},
    };
    CreateMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        NumberBox()->setFocus();
        // Selecting all makes the paste replace whatever the box held from the previous case.
        NumberBox()->selectAll();
        QGuiApplication::clipboard()->setText(c.written);
        if (c.fromMenu)
            pasteFromMenu();
        else
            QTest::keyClick(NumberBox(), Qt::Key_V, Qt::ControlModifier);
        // The pasted text stays whole even when longer than 12 characters, for example 16 for +86
        // 10 5880 0001.
        EXPECT_EQ(NumberBox()->text(), c.written);
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Yes);
        // Yes accepts the offer, which replaces the box's text with the number it reads.
        QTest::mouseClick(Button("runAction"), Qt::LeftButton);
        ASSERT_FALSE(desktop_.MessageBoxes().empty());
        EXPECT_TRUE(desktop_.MessageBoxes().back().text.endsWith(
            QStringLiteral("是否查询号码 %1？").arg(c.offered)));
        EXPECT_EQ(NumberBox()->text(), c.offered);
    }
    NumberBox()->selectAll();
    QTest::keyClicks(NumberBox(), QStringLiteral("0105880000123"));
    // Typing 13 characters keeps only the first 12, so the limit still holds for keystrokes.
    EXPECT_EQ(NumberBox()->text(), QStringLiteral("010588000012"));
}

// Under a window manager the box takes the activation and the window gets it
// back only after the command has returned, so the entry box's focus-in then
// reads as a re-activation. The window is inactive here while Run runs.
TEST_F(RunCommand, RefusalSelectsTheEntryTextWhenTheWindowIsActivatedAfterwards)
{
    const struct {
        const char* name;
        bool focusInTheEntryBox;  // else in the results view
        QString selected;         // after the refusal
    } cases[] = {
        {"focus elsewhere", false, QStringLiteral("0105880000")},
        {"focus already in the entry box", true, QString()},
    };
    CreateMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NumberBox()->setText(QStringLiteral("0105880000"));
        QWidget* focused =
            c.focusInTheEntryBox ? static_cast<QWidget*>(NumberBox()) : ResultsView();
        focused->setFocus(Qt::OtherFocusReason);
        NumberBox()->deselect();
        // Deactivating the window makes Run run while the window is inactive, as under a window
        // manager.
        QApplication::setActiveWindow(nullptr);
        desktop_.QueueMessageBoxAnswer(platform::MessageAnswer::Ok);
        Action("runAction")->trigger();
        // Reactivating after the command returns delivers the focus-in that the refusal's
        // selection depends on.
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), NumberBox());
        // With focus elsewhere, the reactivation selects the whole entry; with focus already in
        // the box, the earlier deselect stays and nothing is selected.
        EXPECT_EQ(NumberBox()->selectedText(), c.selected);
    }
    EXPECT_EQ(desktop_.MessageBoxes().size(), std::size(cases));
}

// How a case puts its text into the entry box before Run is clicked.
enum class Entry { Untouched, Typed, Pasted, Emptied };

// Replaces the box's whole text the way a person would.
void Enter(QLineEdit* box, Entry entry, const QString& text)
{
    // Untouched keeps the box as created, initial hint text included.
    if (entry == Entry::Untouched)
        return;
    box->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects everything, so typing or pasting replaces it and Delete empties the box.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (entry == Entry::Typed)
        Type(box, text);
    if (entry == Entry::Emptied)
        QTest::keyClick(box, Qt::Key_Delete);
    if (entry == Entry::Pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
}

// What the keyboard and the clipboard deliver, not text set by the program:
// the box's own length limit and its handling of line breaks take part.
TEST_F(RunCommand, RefusesHostileTextTypedOrPastedAndKeepsIt)
{
    const struct {
        const char* name;
        Entry entry;
        QString text;
        QString boxText;  // what the box holds when Run is clicked
        QString offered;  // the number the box offers to look up instead
    } cases[] = {
        {"initial hint text", Entry::Untouched, {}, QStringLiteral("在此输入号码"), {}},
        {"full-width digits", Entry::Typed, QStringLiteral("０１０５８８０００００"),
         QStringLiteral("０１０５８８０００００"), QStringLiteral("01058800000")},
        {"Arabic-Indic digits", Entry::Typed, QStringLiteral("٠١٠٥٨٨٠٠٠٠١"),
         QStringLiteral("٠١٠٥٨٨٠٠٠٠١"), QStringLiteral("01058800001")},
        {"11 digits with a space", Entry::Typed, QStringLiteral("010 58800001"),
         QStringLiteral("010 58800001"), QStringLiteral("01058800001")},
        {"pasted with a closing line break", Entry::Pasted, QStringLiteral("01058800001\n"),
         QStringLiteral("01058800001\n"), QStringLiteral("01058800001")},
        {"pasted with CR LF", Entry::Pasted, QStringLiteral("01058800001\r\n"),
         QStringLiteral("01058800001\r\n"), QStringLiteral("01058800001")},
        {"pasted over two lines",
         Entry::Pasted,
         QStringLiteral("010\n58800001"),
         QStringLiteral("010\n58800001"),
         {}},
        {"box emptied", Entry::Emptied, {}, QString(), {}},
    };
    CreateMainWindow();
    const platform::MessageBoxRequest inputError{
        QStringLiteral("请正确输入您要查找号码，区号加电话号码（如：010543216789）"),
        QStringLiteral("输入错误"), platform::MessageButtons::OkWithErrorIcon};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(NumberBox(), c.entry, c.text);
        // The keyboard and paste paths leave the box holding exactly boxText, line breaks
        // included, before Run reads it.
        ASSERT_EQ(NumberBox()->text(), c.boxText);
        const std::size_t boxesBefore = desktop_.MessageBoxes().size();
        // Declining the offer leaves everything as a plain refusal does.
        desktop_.QueueMessageBoxAnswer(c.offered.isEmpty() ? platform::MessageAnswer::Ok
                                                           : platform::MessageAnswer::No);
        QTest::mouseClick(Button("runAction"), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(desktop_.MessageBoxes().size(), boxesBefore + 1);
        // Cases without an offer expect the plain input-error box; the others check only the
        // closing question of the offer.
        if (c.offered.isEmpty())
            EXPECT_EQ(desktop_.MessageBoxes().back(), inputError);
        else
            EXPECT_TRUE(desktop_.MessageBoxes().back().text.endsWith(
                QStringLiteral("是否查询号码 %1？").arg(c.offered)))
                << desktop_.MessageBoxes().back().text.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), NumberBox());
        EXPECT_EQ(NumberBox()->text(), c.boxText);
        EXPECT_EQ(ResultsView()->toPlainText(), QString());
        // Neither a refusal nor a declined offer raises the caption from the low precision.
        EXPECT_EQ(window_->PrecisionText(), QStringLiteral("当前搜索精度：低"));
        EXPECT_TRUE(Action("runAction")->isEnabled());
    }
}

}  // namespace
}  // namespace kelvarin::testing
