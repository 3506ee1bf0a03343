#include "qt_desktop.h"

#include "opened_files.h"
#include "test_files.h"
#include "url_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kelvarin::testing {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::SaveDialogRequest;

// Plays the user of the next modal window, and closes every modal window
// left open after a while so that a test fails rather than hangs.
class ModalUser final {
public:
    explicit ModalUser(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { ActOnModalWindow(); });
        poll_.start();
        watchdog_.setInterval(5000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { RejectModalWindows(); });
        watchdog_.start();
    }
    Q_DISABLE_COPY_MOVE(ModalUser)

    bool Acted() const { return acted_; }

private:
    void ActOnModalWindow()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || acted_)
            return;
        acted_ = true;
        poll_.stop();
        act_(window);
    }

    static void RejectModalWindows()
    {
        ADD_FAILURE() << "a modal window was still open after 5 s";
        while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};

class QtDesktopTest : public ::testing::Test {
protected:
    platform::QtDesktop desktop_;
};

TEST_F(QtDesktopTest, ErrorBoxShowsPlainTextTitleErrorIconAndOk)
{
    ModalUser user([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("号码"));
        EXPECT_EQ(box->text(), QStringLiteral("<b>无法写入</b>."));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(
        desktop_.ShowMessageBox(nullptr, {QStringLiteral("<b>无法写入</b>."),
                                          QStringLiteral("号码"), MessageButtons::OkWithErrorIcon}),
        MessageAnswer::Ok);
    EXPECT_TRUE(user.Acted());
}

// An owned box stays with its owner; one without stays above windows kept
// on top, or it would open hidden beneath them.
TEST_F(QtDesktopTest, OnlyABoxWithoutOwnerIsKeptOnTop)
{
    QWidget owner;
    const struct {
        const char* name;
        QWidget* owner;
        bool keptOnTop;
    } cases[] = {
        {"no owner", nullptr, true},
        {"owned", &owner, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalUser user([&](QWidget* window) {
            EXPECT_EQ(window->parentWidget(), c.owner);
            EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.keptOnTop);
            qobject_cast<QMessageBox*>(window)->button(QMessageBox::Ok)->click();
        });
        desktop_.ShowMessageBox(c.owner, {QStringLiteral("Unable to write to /x/user.ini."),
                                          QStringLiteral("号码"), MessageButtons::OkWithErrorIcon});
        EXPECT_TRUE(user.Acted());
    }
}

// Yes only for Yes; Escape and the close box answer Cancel where the box
// has Cancel, else No.
TEST_F(QtDesktopTest, QuestionBoxesTellTheAnswersApart)
{
    using Buttons = MessageButtons;
    const auto click = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox* box) { box->button(button)->click(); };
    };
    const auto press = [](Qt::Key key) {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    };
    const auto close = [](QMessageBox* box) { box->close(); };
    const struct {
        const char* name;
        Buttons buttons;
        std::function<void(QMessageBox*)> answer;
        MessageAnswer expected;
    } cases[] = {
        {"Yes clicked", Buttons::YesNoWithQuestionIcon, click(QMessageBox::Yes),
         MessageAnswer::Yes},
        {"No clicked", Buttons::YesNoWithQuestionIcon, click(QMessageBox::No), MessageAnswer::No},
        {"Enter pressed", Buttons::YesNoWithQuestionIcon, press(Qt::Key_Return),
         MessageAnswer::Yes},
        {"Escape pressed", Buttons::YesNoWithQuestionIcon, press(Qt::Key_Escape),
         MessageAnswer::No},
        {"closed", Buttons::YesNoWithQuestionIcon, close, MessageAnswer::No},
        {"Yes clicked, with Cancel", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::Yes),
         MessageAnswer::Yes},
        {"No clicked, with Cancel", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::No),
         MessageAnswer::No},
        {"Cancel clicked", Buttons::YesNoCancelWithQuestionIcon, click(QMessageBox::Cancel),
         MessageAnswer::Cancel},
        {"Escape pressed, with Cancel", Buttons::YesNoCancelWithQuestionIcon, press(Qt::Key_Escape),
         MessageAnswer::Cancel},
        {"closed, with Cancel", Buttons::YesNoCancelWithQuestionIcon, close, MessageAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QMessageBox::StandardButtons offered =
            QMessageBox::Yes | QMessageBox::No |
            (c.buttons == Buttons::YesNoCancelWithQuestionIcon ? QMessageBox::Cancel
                                                               : QMessageBox::NoButton);
        ModalUser user([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->standardButtons(), offered);
            c.answer(box);
        });
        EXPECT_EQ(desktop_.ShowMessageBox(
                      nullptr, {QStringLiteral("保存结果吗?"), QStringLiteral("号码"), c.buttons}),
                  c.expected);
        EXPECT_TRUE(user.Acted());
    }
}

// Qt's own words on its boxes and dialog are Chinese, as all the program's
// texts are, whatever the user's locale; the given texts stay as they are.
TEST_F(QtDesktopTest, BoxesAndTheSaveDialogSpeakChinese)
{
    const struct {
        const char* name;
        std::function<void()> open;
        QStringList buttons;
        QStringList labels;
    } cases[] = {
        {"question box",
         [this] {
             desktop_.ShowMessageBox(nullptr, {QStringLiteral("Save?"), QStringLiteral("Orvane"),
                                               MessageButtons::YesNoWithQuestionIcon});
         },
         {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")},
         {QStringLiteral("Save?")}},
        {"error box",
         [this] {
             desktop_.ShowMessageBox(
                 nullptr, {QStringLiteral("Stream write error."), QStringLiteral("Orvane"),
                           MessageButtons::OkWithErrorIcon});
         },
         {QStringLiteral("确定")},
         {QStringLiteral("Stream write error.")}},
        {"save dialog",
         [this] {
             desktop_.RunSaveDialog(nullptr, {QStringLiteral("x.txt"), {}, 0});
         },
         {QStringLiteral("保存(&S)"), QStringLiteral("取消")},
         {QStringLiteral("查找范围："), QStringLiteral("文件名称(&N)："),
          QStringLiteral("文件类型：")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalUser user([&](QWidget* window) {
            QStringList buttons;
            for (const auto* button : window->findChildren<QPushButton*>())
                buttons << button->text();
            QStringList labels;
            for (const auto* label : window->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    labels << label->text();
            }
            EXPECT_EQ(buttons, c.buttons);
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(window->windowTitle(), qobject_cast<QFileDialog*>(window)
                                                 ? QStringLiteral("另存为")
                                                 : QStringLiteral("Orvane"));
            qobject_cast<QDialog*>(window)->reject();
        });
        c.open();
        EXPECT_TRUE(user.Acted());
    }
}

// What the Save button does (QFileDialog keeps its override protected).
void AcceptLikeSave(QFileDialog* dialog)
{
    static_cast<QDialog*>(dialog)->accept();
}

class SaveDialogTest : public QtDesktopTest {
protected:
    QString PathOf(const QString& name) const { return directory_.filePath(name); }

    SaveDialogRequest RequestFor(const QString& fileName) const
    {
        return {
            fileName, {QStringLiteral("文本文档 (*.txt)"), QStringLiteral("所有文件 (*.*)")}, 1};
    }

    QTemporaryDir directory_;
};

TEST_F(SaveDialogTest, OffersTheRequestAndReturnsPathAndFilterChosen)
{
    const QString proposed = PathOf(QStringLiteral("结果.txt"));
    const QString chosen = PathOf(QStringLiteral("另存.txt"));
    ModalUser user([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), RequestFor(proposed).filters);
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("所有文件 (*.*)"));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->defaultSuffix(), QString());
        EXPECT_EQ(dialog->selectedFiles(), QStringList{proposed});
        dialog->selectNameFilter(QStringLiteral("文本文档 (*.txt)"));
        // Typed, as selectFile() leaves the name box alone once it has the
        // focus, which the dialog gives it sooner or later.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        nameBox->setText(chosen);
        AcceptLikeSave(dialog);
    });
    const auto choice = desktop_.RunSaveDialog(nullptr, RequestFor(proposed));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->fileName, chosen);
    EXPECT_EQ(choice->filterIndex, 0);
}

TEST_F(SaveDialogTest, TakesAnExistingFileWithoutAskingAndAddsNoSuffix)
{
    const QString existing = PathOf(QStringLiteral("结果"));
    WriteBytes(existing, "old");
    ModalUser user([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        AcceptLikeSave(dialog);
    });
    const auto choice = desktop_.RunSaveDialog(nullptr, RequestFor(existing));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->fileName, existing);
    EXPECT_EQ(choice->filterIndex, 1);
}

TEST_F(SaveDialogTest, CancelReturnsNothing)
{
    ModalUser user([](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_EQ(desktop_.RunSaveDialog(nullptr, RequestFor(PathOf(QStringLiteral("结果.txt")))),
              std::nullopt);
    EXPECT_TRUE(user.Acted());
}

// The Type column's text of `name` once the dialog's model lists it in
// `folder`; empty until then.
QString ListedType(const QFileSystemModel& model, const QString& folder, const QString& name)
{
    const QModelIndex parent = model.index(folder);
    for (int row = 0; row < model.rowCount(parent); ++row) {
        if (model.index(row, 0, parent).data().toString() == name)
            return model.index(row, 2, parent).data().toString();
    }
    return {};
}

// Telling a file's type from its contents reads it, and reading some files
// never ends (/proc/kmsg): the dialog must list a folder by names alone.
TEST_F(SaveDialogTest, ListsAFolderWithoutOpeningItsFiles)
{
    // Its contents say PDF; its name says nothing known.
    WriteBytes(PathOf(QStringLiteral("notes.k7q")), "%PDF-1.4\n");
    WriteBytes(PathOf(QStringLiteral("结果.txt")), "text");
    ASSERT_TRUE(QDir(directory_.path()).mkdir(QStringLiteral("子目录")));
    // The types as the locale's words for what the names and kinds say.
    const std::map<QString, QString> expectedTypes = {
        {QStringLiteral("notes.k7q"), QStringLiteral("未知")},
        {QStringLiteral("结果.txt"), QStringLiteral("纯文本文档")},
        {QStringLiteral("子目录"), QStringLiteral("文件夹")},
    };
    OpenedFiles opened(directory_.path());
    ASSERT_EQ(opened.Failure(), QString());
    ModalUser user([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        const auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        for (const auto& [name, type] : expectedTypes) {
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return !ListedType(*model, directory_.path(), name).isEmpty();
            })) << name.toStdString();
            EXPECT_EQ(ListedType(*model, directory_.path(), name), type) << name.toStdString();
        }
        dialog->reject();
    });
    desktop_.RunSaveDialog(nullptr, RequestFor(PathOf(QStringLiteral("new.txt"))));
    EXPECT_TRUE(user.Acted());
    EXPECT_EQ(opened.Take(), QStringList());
}

// "所有文件 (*.*)" shows files without an extension too, when the dialog
// opens with it and when the user picks it again.
TEST_F(SaveDialogTest, AllFilesListsFilesWithoutAnExtension)
{
    WriteBytes(PathOf(QStringLiteral("fill")), "no extension");
    WriteBytes(PathOf(QStringLiteral("old.txt")), "text");
    ModalUser user([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        const auto* model = dialog->findChild<QFileSystemModel*>();
        auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(filters, nullptr);
        const auto listed = [&](const char* name) {
            return !ListedType(*model, directory_.path(), QString::fromUtf8(name)).isEmpty();
        };
        const struct {
            const char* step;
            int key;  // moves the filter choice as the user would; 0 keeps it
            bool fillListed;
        } steps[] = {
            {"opened on 所有文件", 0, true},
            {"文本文档 chosen", Qt::Key_Up, false},
            {"所有文件 chosen again", Qt::Key_Down, true},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            if (step.key)
                QTest::keyClick(filters, static_cast<Qt::Key>(step.key));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return listed("old.txt") && listed("fill") == step.fillListed; }));
            QTest::qWait(50);  // and it stays so
            EXPECT_EQ(listed("fill"), step.fillListed);
        }
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("所有文件 (*.*)"));
        dialog->reject();
    });
    desktop_.RunSaveDialog(nullptr, RequestFor(PathOf(QStringLiteral("new.txt"))));
    EXPECT_TRUE(user.Acted());
}

class ShellOpenTest : public QtDesktopTest {
protected:
    ~ShellOpenTest() override
    {
        for (const auto& scheme :
             {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    UrlRecorder handler_;
};

TEST_F(ShellOpenTest, HandsAddressesToTheDesktopAsWritten)
{
    for (const auto& scheme :
         {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")})
        QDesktopServices::setUrlHandler(scheme, &handler_, "Open");
    const struct {
        QString target;
        QByteArray opened;
    } cases[] = {
        {QStringLiteral("mailto:info@example.cn?subject=%E5%8F%B7%E7%A0%81%20v2.20"),
         "mailto:info@example.cn?subject=%E5%8F%B7%E7%A0%81%20v2.20"},
        {QStringLiteral("http://www.example.cn/号码 下载.htm"),
         "http://www.example.cn/%E5%8F%B7%E7%A0%81%20%E4%B8%8B%E8%BD%BD.htm"},
        {QStringLiteral("HTTPS://www.example.cn/"), "https://www.example.cn/"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(desktop_.ShellOpen(c.target));
        ASSERT_FALSE(handler_.Opened().isEmpty()) << c.target.toStdString();
        EXPECT_EQ(handler_.Opened().constLast().toEncoded(), c.opened);
    }
    EXPECT_EQ(handler_.Opened().size(), std::size(cases));
}

TEST_F(ShellOpenTest, StartsAProgramInTheCurrentDirectoryWithoutWaiting)
{
    QTemporaryDir programs;
    QTemporaryDir workplace;
    const QString script = programs.filePath(QStringLiteral("record-start.sh"));
    WriteBytes(script, "#!/bin/sh\nsleep 0.5\npwd > started.tmp && mv started.tmp started.txt\n");
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        const char* name;
        QString currentDirectory;
        QString target;
    } cases[] = {
        {"full path", workplace.path(), script},
        {"bare name in the current directory", programs.path(), QStringLiteral("record-start.sh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurrentDirectoryScope inDirectory(c.currentDirectory);
        const QString marker = QDir(c.currentDirectory).filePath(QStringLiteral("started.txt"));
        EXPECT_TRUE(desktop_.ShellOpen(c.target));
        EXPECT_FALSE(QFile::exists(marker)) << "waited for the program";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
        EXPECT_EQ(ReadBytes(marker).trimmed(), QFile::encodeName(c.currentDirectory));
    }
}

TEST_F(ShellOpenTest, SaysWhenAProgramCannotBeStarted)
{
    QTemporaryDir programs;
    const QString notExecutable = programs.filePath(QStringLiteral("feedback.exe"));
    WriteBytes(notExecutable, "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner));
    const CurrentDirectoryScope inDirectory(programs.path());
    for (const QString& target : {notExecutable, QStringLiteral("feedback.exe"),
                                  programs.filePath(QStringLiteral("missing.exe"))})
        EXPECT_FALSE(desktop_.ShellOpen(target)) << target.toStdString();
}

}  // namespace
}  // namespace kelvarin::testing
