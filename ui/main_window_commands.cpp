// The window's commands: Run (check the number, search the table, append
// the result), the results log's Clear and Save, and the ways out of the
// program: the web view in front, the maker's web and mail links, the
// feedback program and the about box.
#include "main_window.h"

#include "ui_main_window.h"

#include "about_dialog.h"
#include "ascii_digits.h"
#include "desktop.h"
#include "file_output.h"
#include "gbk_text.h"
#include "number_search.h"
#include "outside_addresses.h"
#include "render_process_recovery.h"
#include "result_log.h"
#include "save_file_dialog.h"
#include "system_services.h"
#include "system_texts.h"
#include "written_number.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include <algorithm>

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

const QString kFeedbackProgram = QStringLiteral("feedback.exe");

const QString kNotAllInCodePage936 = QStringLiteral(
    "结果中有GBK编码无法保存的字符。\n\n"
    "是：改用UTF-8编码保存（带BOM）\n"
    "否：仍用GBK编码保存，这些字符写成“?”\n"
    "取消：不保存");

// A new mail to the maker. The subject is percent-encoded UTF-8, which
// mail programs decode alike whatever the sender's code page.
QString SupportMail(const QString& subject)
{
    return QStringLiteral("mailto:") + QLatin1String(kSupportMailAddress) +
           QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

// Opens `target`; when nothing can, says so in a box that shows what to
// copy: `unopened` is the text, `shown` what it names.
void Open(QWidget* owner, const QString& target, const QString& unopened, const QString& shown)
{
    if (platform::CurrentDesktop().ShellOpen(target))
        return;
    platform::ShowMessageBox(owner, unopened + QStringLiteral("\n") + shown,
                             QStringLiteral("Orvane"), platform::MessageButtons::OkWithErrorIcon);
}

void OpenAddress(QWidget* owner, const QString& address)
{
    Open(owner, address, QStringLiteral("无法打开网页，请把网址复制到浏览器中打开："), address);
}

void OpenMail(QWidget* owner, const QString& subject)
{
    Open(owner, SupportMail(subject), QStringLiteral("无法打开邮件程序，请发邮件至："),
         QLatin1String(kSupportMailAddress) + QStringLiteral("\n主题：") + subject);
}

// The number a refused entry holds as people write it ("138 0013 8000",
// "+86 10 5880 0001", full-width digits), read as kelvarin-lookup --lenient
// reads it; empty when it holds none. Plain digits of another length are
// refused as they stand.
std::string OfferedNumber(const std::string& entry)
{
    if (!entry.empty() && std::all_of(entry.begin(), entry.end(), IsAsciiDigit))
        return {};
    return ReadWrittenNumber(entry).number;
}

// The input error, with the offer to look up what was read instead.
bool AcceptsOffer(QWidget* owner, const std::string& offered)
{
    const QString text =
        FromUtf8(kInputErrorText) +
        QStringLiteral("\n\n是否查询号码 %1？").arg(QString::fromStdString(offered));
    return platform::ShowMessageBox(owner, text, FromUtf8(kInputErrorTitle),
                                    platform::MessageButtons::YesNoWithQuestionIcon) ==
           platform::MessageAnswer::Yes;
}

}  // namespace

void MainWindow::RunLookup()
{
    const std::string number = ui->numberEdit->text().toStdString();
    if (IsDigitString(number, 11) || IsDigitString(number, 12)) {
        Search(number);
        return;
    }
    const bool focusWasElsewhere = focusWidget() != ui->numberEdit;
    const std::string offered = OfferedNumber(number);
    if (offered.empty()) {
        platform::ShowMessageBox(this, FromUtf8(kInputErrorText), FromUtf8(kInputErrorTitle),
                                 platform::MessageButtons::OkWithErrorIcon);
    } else if (AcceptsOffer(this, offered)) {
        ui->numberEdit->setText(QString::fromStdString(offered));
        Search(offered);
        return;
    }
    FocusNumberBox(focusWasElsewhere);
}

void MainWindow::Search(const std::string& number)
{
    const DisabledWhileRunning running(ui->runAction);
    const LocationTable noTable;
    const LookupOutput output{
        [this](std::string_view line) { log_->AppendLine(FromGbk(line)); },
        [this](std::string_view caption) { precisionPanel_->setText(FromGbk(caption)); }};
    SearchLocations(table_ ? *table_ : noTable, number, ui->autoAdjustAction->isChecked(), output);
}

void MainWindow::FocusNumberBox(bool selectText)
{
    ui->numberEdit->setFocus(Qt::OtherFocusReason);
    // Selected here rather than on the focus-in: under a window manager the
    // window is activated again only after the box has closed, and that
    // focus-in reads as a mere re-activation, which selects nothing.
    if (selectText)
        ui->numberEdit->selectAll();
}

void MainWindow::ClearLog()
{
    const platform::MessageAnswer answer = platform::ShowMessageBox(
        this, QStringLiteral("确认清空搜索结果？"), QStringLiteral("Orvane"),
        platform::MessageButtons::YesNoWithQuestionIcon);
    if (answer == platform::MessageAnswer::Yes)
        log_->Clear();
}

void MainWindow::SaveLog()
{
    // Throws when the file cannot be written; the caller shows the error,
    // and the old file and the view stay as they were.
    const auto path = saveFile_->Execute(this);
    if (!path)
        return;
    std::optional<QByteArray> bytes = log_->CodePage936Bytes();
    if (!bytes) {
        const platform::MessageAnswer answer =
            platform::ShowMessageBox(this, kNotAllInCodePage936, QStringLiteral("Orvane"),
                                     platform::MessageButtons::YesNoCancelWithQuestionIcon);
        if (answer == platform::MessageAnswer::Cancel)
            return;
        using Fallback = ResultLog::FallbackEncoding;
        bytes = log_->FallbackBytes(answer == platform::MessageAnswer::Yes
                                        ? Fallback::Utf8WithByteOrderMark
                                        : Fallback::CodePage936WithQuestionMarks);
    }
    platform::ReplaceFileContents(*path, *bytes);
}

void MainWindow::ToggleWebView()
{
    // The click has already toggled the button. Only the stacking changes:
    // the focus, the log and the page stay as they are.
    if (ui->webViewAction->isChecked()) {
        ui->resultsView->lower();
        recovery_->RetryIfGivenUp();
    } else {
        ui->webView->lower();
    }
}

void MainWindow::OpenOfficialSite()
{
    const platform::MessageAnswer answer = platform::ShowMessageBox(
        this, QStringLiteral("是否立即访问Orvane官方网站？"), QStringLiteral("Orvane"),
        platform::MessageButtons::YesNoWithQuestionIcon);
    if (answer == platform::MessageAnswer::Yes)
        OpenAddress(this, QLatin1String(kSiteAddress));
}

void MainWindow::OpenContactMail()
{
    OpenMail(this, QStringLiteral("Kelvarin反馈"));
}

void MainWindow::OpenAdvertisingMail()
{
    OpenMail(this, QStringLiteral("Orvane广告合作"));
}

void MainWindow::OpenSiblingWebEdition()
{
    OpenAddress(this, QLatin1String(kSiblingSiteAddress));
}

void MainWindow::OpenWebEdition()
{
    OpenAddress(this, QLatin1String(kSiteAddress));
}

void MainWindow::OpenFeedback()
{
    // A relative name: the current directory counts, not the executable's.
    if (!platform::IsRegularFile(kFeedbackProgram)) {
        platform::ShowMessageBox(this, QStringLiteral("系统找不到反馈程序，请重新安装Orvane。"),
                                 QStringLiteral("Orvane"),
                                 platform::MessageButtons::OkWithErrorIcon);
        return;
    }
    Open(this, kFeedbackProgram, QStringLiteral("无法运行反馈程序："),
         QFileInfo(kFeedbackProgram).absoluteFilePath());
}

void MainWindow::ShowAbout()
{
    if (aboutDialog_)
        aboutDialog_->exec();
}

}  // namespace kelvarin
