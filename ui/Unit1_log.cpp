// The results log's commands: Clear and Save.
#include "Unit1.h"

#include "desktop.h"
#include "file_output.h"
#include "result_log.h"
#include "save_file_dialog.h"

namespace kelvarin {

void TForm1::ToolButton9Click()
{
    const int answer = platform::ShowMessageBox(this, QStringLiteral("确认清空搜索结果？"),
                                                QStringLiteral("Orvane"),
                                                platform::MessageButtons::YesNoWithQuestionIcon);
    if (answer == platform::kAnswerYes)
        log_->Clear();
}

void TForm1::ToolButton4Click()
{
    // Throws when the file cannot be written; the caller shows the error,
    // and the old file and the view stay as they were.
    if (const auto path = saveFile_->Execute(this))
        platform::ReplaceFileContents(*path, log_->FileBytes());
}

}  // namespace kelvarin
