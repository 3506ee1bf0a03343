#include "Unit1.h"

#include "ui_Unit1.h"

#include "application.h"
#include "designed_font.h"
#include "program_table.h"
#include "render_process_recovery.h"
#include "result_log.h"
#include "save_file_dialog.h"
#include "settings_file.h"
#include "start_page.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace kelvarin {
namespace {

constexpr int kToolButtonWidth = 49;
constexpr int kToolButtonHeight = 38;
constexpr int kHintPanelWidth = 200;
constexpr int kStatusBarHeight = 19;
constexpr QPoint kDesignedPosition(380, 188);
constexpr QSize kDesignedClientSize(809, 552);  // below the menu bar

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    log_ = new ResultLog(ui->Memo1);
    saveFile_ = new SaveFileDialog(QStringLiteral("Kelvarin.txt"),
                                   QStringLiteral("文本文档(*.txt)|*.txt|所有文件|*.*"), this);
    new RenderProcessRecovery(ui->Web);
    ApplyDesignedFonts();
    ArrangeToolBar();
    ArrangeMenus();
    ArrangeStatusBar();
    BindCommands();
    move(kDesignedPosition);
    resize(kDesignedClientSize + QSize(0, ui->MainMenu1->sizeHint().height()));
    RunCreationHandler();
    SetTabOrder();
    ui->Memo1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::ApplyDesignedFonts()
{
    setFont(SimSunFont(12));
    // The menu bar and the status bar with its panels keep the system's fonts.
    ui->MainMenu1->setFont(SystemFont(ui->MainMenu1));
    ui->StatusBar1->setFont(SystemFont(ui->StatusBar1));
    ui->Label1->setFont(SimSunFont(14, true));
    ui->telEdit->setFont(SylfaenFont(24));
    ui->Label1->adjustSize();
    ui->Label2->adjustSize();
    QPalette white = ui->Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->Panel1->setPalette(white);
}

void TForm1::ArrangeToolBar()
{
    ui->telEdit->installEventFilter(this);
    // A plain one-pixel frame instead of the sunken border.
    ui->telEdit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"));
    // Qt's tool bar margins and gaps would push the 38-pixel items past the
    // band's bottom edge: they fill the band from its top, side by side.
    ui->ToolBar1->layout()->setContentsMargins(QMargins());
    ui->ToolBar1->layout()->setSpacing(0);
    for (QAction* action : ui->ToolBar1->actions()) {
        if (QToolButton* button = ToolButtonFor(action)) {
            button->setObjectName(action->objectName());
            button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void TForm1::ArrangeMenus()
{
    const auto namedSeparator = [](QMenu* menu, QAction* before, const char* name) {
        QAction* separator = menu->insertSeparator(before);
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };
    namedSeparator(ui->N1, ui->N11, "N12");
    namedSeparator(ui->N2, ui->net1, "N4");
    namedSeparator(ui->N3, ui->N24, "N21")->setVisible(false);
    namedSeparator(ui->N3, ui->N22, "N25");
    namedSeparator(ui->N3, ui->N7, "N18");
}

void TForm1::ArrangeStatusBar()
{
    QStatusBar* bar = ui->StatusBar1;
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(true);
    hintPanel_ = new QLabel(bar);
    hintPanel_->setObjectName(QStringLiteral("StatusPanel0"));
    hintPanel_->setFixedWidth(kHintPanelWidth);
    precisionPanel_ = new QLabel(QStringLiteral("当前搜索精度：低"), bar);
    precisionPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    bar->addWidget(hintPanel_);
    bar->addWidget(precisionPanel_, 1);
}

void TForm1::Bind(QAction* command, void (TForm1::*handler)())
{
    connect(command, &QAction::triggered, this,
            [this, handler] { platform::RunGuarded([this, handler] { (this->*handler)(); }); });
}

void TForm1::BindCommands()
{
    Bind(ui->ToolButton1, &TForm1::ToolButton1Click);
    Bind(ui->N11, &TForm1::N11Click);
    Bind(ui->ToolButton9, &TForm1::ToolButton9Click);
    Bind(ui->ToolButton4, &TForm1::ToolButton4Click);
    Bind(ui->N6, &TForm1::ToolButton4Click);
    Bind(ui->ToolButton3, &TForm1::ToolButton3Click);
    Bind(ui->ToolButton2, &TForm1::ToolButton2Click);
    Bind(ui->ToolButton12, &TForm1::N7Click);
    Bind(ui->N7, &TForm1::N7Click);
    Bind(ui->N22, &TForm1::N22Click);
    Bind(ui->N23, &TForm1::N23Click);
    Bind(ui->N24, &TForm1::N24Click);
    Bind(ui->net1, &TForm1::net1Click);
    Bind(ui->net2, &TForm1::net2Click);
    // N10 (auto-adjust) is a checkable action: Qt inverts its mark on every
    // click, which is the whole of that command; the lookup reads the mark.
    if (auto* application = platform::Application::Instance())
        connect(application, &platform::Application::HintChanged, hintPanel_, &QLabel::setText);
}

void TForm1::SetTabOrder()
{
    // After every control exists: Qt files widgets made later (tool
    // buttons, the web view's inner widget) anywhere in the focus chain.
    QWidget::setTabOrder(ui->Memo1, ui->telEdit);
    QWidget::setTabOrder(ui->telEdit, ui->Web);
}

void TForm1::RunCreationHandler()
{
    platform::RunGuarded([this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    LoadLocationTable();
    WriteSetting(QStringLiteral("softinfo"), QStringLiteral("ver"), QStringLiteral("220"));
    NavigateToStartPage(ui->Web);
}

void TForm1::FormClose()
{
    ReleaseLocationTable();
}

void TForm1::N11Click()
{
    platform::Application::Instance()->Terminate();
}

QString TForm1::StatusPanelText(int panel) const
{
    return panel == 0 ? hintPanel_->text() : precisionPanel_->text();
}

QToolButton* TForm1::ToolButtonFor(QAction* action) const
{
    return qobject_cast<QToolButton*>(ui->ToolBar1->widgetForAction(action));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm1::event(QEvent* event)
{
    // Hints reach the status bar through the application's idle handling;
    // Qt's own status tips would overwrite the panels.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->telEdit && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Entering the box other than by a click selects its text, so
        // that typing replaces it; deferred past QLineEdit's own handling.
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, ui->telEdit, &QLineEdit::selectAll);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelvarin
