// The Run command: check the number, search the table, append the result.
#include "Unit1.h"

#include "ui_Unit1.h"

#include "desktop.h"
#include "gbk_text.h"
#include "number_search.h"
#include "program_table.h"
#include "result_log.h"
#include "system_texts.h"

#include <QLabel>

namespace kelvarin {
namespace {

QString FromGbk(std::string_view gbk)
{
    return QString::fromStdString(Utf8FromGbk(gbk));
}

QString FromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Enables the action again however the search ends.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QAction* action) : action_(action) { action_->setEnabled(false); }
    ~DisabledWhileRunning() { action_->setEnabled(true); }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QAction* action_;
};

}  // namespace

void TForm1::ToolButton1Click()
{
    const std::string number = ui->telEdit->text().toStdString();
    if (!IsDigitString(number, 11) && !IsDigitString(number, 12)) {
        const bool focusWasElsewhere = focusWidget() != ui->telEdit;
        platform::ShowMessageBox(this, FromUtf8(kInputErrorText), FromUtf8(kInputErrorTitle),
                                 platform::MessageButtons::OkWithErrorIcon);
        FocusNumberBox(focusWasElsewhere);
        return;
    }
    const DisabledWhileRunning running(ui->ToolButton1);
    const LocationTable* table = ProgramLocationTable();
    const LocationTable noTable;
    const LookupOutput output{
        [this](std::string_view line) { log_->AppendLine(FromGbk(line)); },
        [this](std::string_view caption) { precisionPanel_->setText(FromGbk(caption)); }};
    SearchLocations(table ? *table : noTable, number, ui->N10->isChecked(), output);
}

void TForm1::FocusNumberBox(bool selectText)
{
    ui->telEdit->setFocus(Qt::OtherFocusReason);
    // Selected here rather than on the focus-in: under a window manager the
    // window is activated again only after the box has closed, and that
    // focus-in reads as a mere re-activation, which selects nothing.
    if (selectText)
        ui->telEdit->selectAll();
}

}  // namespace kelvarin
