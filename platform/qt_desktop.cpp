#include "qt_desktop.h"

#include "name_only_icon_provider.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kelvarin::platform {
namespace {

// A scheme of two letters or more: "c:" would be a drive, not an address.
bool LooksLikeUrl(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// A program named without a directory is looked for in the current
// directory first, as the shell does, and only then on the search path.
QString ProgramToStart(const QString& target)
{
    const QFileInfo file(target);
    return file.isFile() ? file.absoluteFilePath() : target;
}

// "*.*" means every file where the filter texts come from, but on Linux it
// needs a dot: a file named without an extension would be hidden. The
// filter keeps its shown name; its list shows every file.
void ShowEveryFileForAllFilesFilter(QFileDialog& dialog)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model && dialog.selectedNameFilter().endsWith(QStringLiteral("(*.*)")))
        model->setNameFilters({QStringLiteral("*")});
}

MessageAnswer Ask(QMessageBox& box, bool withCancel)
{
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No |
                           (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the close box answer Cancel, or No where there is no Cancel.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return MessageAnswer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return MessageAnswer::No;
    return withCancel ? MessageAnswer::Cancel : MessageAnswer::No;
}

}  // namespace

MessageAnswer QtDesktop::ShowMessageBox(QWidget* owner, const MessageBoxRequest& request)
{
    QMessageBox box(owner);
    // A box no window owns opens beneath windows kept on top, such as the
    // splash while the main window is built, where nobody can answer it.
    if (!owner)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(request.title);
    // Error texts quote file names and user input; never read them as HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    // An address or a path the box names can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (request.buttons != MessageButtons::OkWithErrorIcon)
        return Ask(box, request.buttons == MessageButtons::YesNoCancelWithQuestionIcon);
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

std::optional<SaveDialogChoice> QtDesktop::RunSaveDialog(QWidget* owner,
                                                         const SaveDialogRequest& request)
{
    NameOnlyIconProvider icons;  // outlives the dialog, which uses it to the end
    QFileDialog dialog(owner);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about replacing a file itself, and takes the name as typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    dialog.selectFile(request.fileName);
    ShowEveryFileForAllFilesFilter(dialog);
    // Queued: the dialog applies the chosen filter's patterns after announcing it.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog] { ShowEveryFileForAllFilesFilter(dialog); }, Qt::QueuedConnection);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const auto filterIndex = request.filters.indexOf(dialog.selectedNameFilter());
    return SaveDialogChoice{dialog.selectedFiles().constFirst(),
                            static_cast<int>(std::max<qsizetype>(filterIndex, 0))};
}

bool QtDesktop::ShellOpen(const QString& target)
{
    if (LooksLikeUrl(target)) {
        // Tolerant: escapes already in the address (a mailto: subject) stay
        // as they are, and a stray space is escaped rather than refused.
        return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
    }
    return QProcess::startDetached(ProgramToStart(target), {});
}

}  // namespace kelvarin::platform
