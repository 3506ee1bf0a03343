/*
 * Wraps the desktop's save dialog so that each run starts from the path and filter that the last
 * accepted run left.
 */
#include "save_file_dialog.h"

#include "desktop.h"

namespace kelvarin {

SaveFileDialog::SaveFileDialog(const QString& initialFileName, const QString& filterPairs,
                               QObject* parent)
    : QObject(parent),
      fileName_(initialFileName),
      filters_(platform::QtFiltersFromPairs(filterPairs))
{
}

std::optional<QString> SaveFileDialog::Execute(QWidget* owner)
{
    const auto choice = platform::CurrentDesktop().RunSaveDialog(
        owner, platform::SaveDialogRequest{fileName_, filters_, filterIndex_});
    // Returning before the assignments keeps a cancelled run from changing what the next run
    // proposes.
    if (!choice)
        return std::nullopt;
    fileName_ = choice->fileName;
    filterIndex_ = choice->filterIndex;
    return fileName_;
}

}  // namespace kelvarin
