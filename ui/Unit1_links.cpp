// The ways out of the program: the web view in front, the maker's web and
// mail links, the feedback program and the about box.
#include "Unit1.h"

#include "ui_Unit1.h"

#include "about.h"
#include "desktop.h"
#include "outside_addresses.h"
#include "system_services.h"

#include <QUrl>

namespace kelvarin {
namespace {

const QString kFeedbackProgram = QStringLiteral("feedback.exe");

// A new mail to the maker. The subject is percent-encoded UTF-8, which
// mail programs decode alike whatever the sender's code page.
QString SupportMail(const QString& subject)
{
    return QStringLiteral("mailto:") + QLatin1String(kSupportMailAddress) +
           QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

void Open(QWidget* owner, const QString& target, platform::ShowCommand show)
{
    platform::CurrentDesktop().ShellOpen(owner, target, show);
}

}  // namespace

void TForm1::ToolButton3Click()
{
    // The click has already toggled the button. Only the stacking changes:
    // the focus, the log and the page stay as they are.
    if (ui->ToolButton3->isChecked())
        ui->Memo1->lower();
    else
        ui->Web->lower();
}

void TForm1::N22Click()
{
    const int answer = platform::ShowMessageBox(
        this, QStringLiteral("是否立即访问Orvane官方网站？"), QStringLiteral("Orvane"),
        platform::MessageButtons::YesNoWithQuestionIcon);
    if (answer == platform::kAnswerYes)
        Open(this, QLatin1String(kSiteAddress), platform::ShowCommand::Maximized);
}

void TForm1::N23Click()
{
    Open(this, SupportMail(QStringLiteral("Kelvarin反馈")), platform::ShowCommand::Normal);
}

void TForm1::N24Click()
{
    Open(this, SupportMail(QStringLiteral("Orvane广告合作")), platform::ShowCommand::Normal);
}

void TForm1::net1Click()
{
    Open(this, QLatin1String(kSiblingSiteAddress), platform::ShowCommand::Maximized);
}

void TForm1::net2Click()
{
    Open(this, QLatin1String(kSiteAddress), platform::ShowCommand::Maximized);
}

void TForm1::ToolButton2Click()
{
    // A relative name: the current directory counts, not the executable's.
    if (!platform::IsRegularFile(kFeedbackProgram)) {
        platform::ShowMessageBox(this, QStringLiteral("系统找不到反馈程序，请重新安装Orvane。"),
                                 QStringLiteral("Orvane"),
                                 platform::MessageButtons::OkWithErrorIcon);
        return;
    }
    Open(this, kFeedbackProgram, platform::ShowCommand::Normal);
}

void TForm1::N7Click()
{
    if (TAboutBox* box = AboutBox()) box->exec();
}

}  // namespace kelvarin
