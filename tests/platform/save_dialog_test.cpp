// The real desktop's save dialog, with real files in a temporary folder.
#include "modal_user.h"
#include "opened_files.h"
#include "test_files.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace kelvarin::testing {
namespace {

using platform::SaveDialogRequest;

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

}  // namespace
}  // namespace kelvarin::testing
