#include "main_window.h"

#include "ui_main_window.h"

#include "about_dialog.h"
#include "application.h"
#include "bulk_window_drop.h"
#include "designed_font.h"
#include "render_process_recovery.h"
#include "result_log.h"
#include "save_file_dialog.h"
#include "screen_fit.h"
#include "settings_file.h"
#include "start_page.h"
#include "table_source.h"
#include "whole_paste.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

namespace kelvarin {
namespace {

constexpr int kToolButtonWidth = 49;
constexpr int kToolButtonHeight = 38;
constexpr int kHintPanelWidth = 200;
constexpr int kStatusBarHeight = 19;
constexpr QPoint kDesignedPosition(380, 188);
constexpr QSize kDesignedClientSize(809, 552);  // below the menu bar

}  // namespace

MainWindow::MainWindow(const TableSource& tables, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), tables_(tables)
{
    ui->setupUi(this);
    log_ = new ResultLog(ui->resultsView);
    saveFile_ = new SaveFileDialog(QStringLiteral("Kelvarin.txt"),
                                   QStringLiteral("文本文档(*.txt)|*.txt|所有文件|*.*"), this);
    recovery_ = new RenderProcessRecovery(ui->webView);
    // Saving the page or showing its source needs a download handler and a
    // window the program does not have: offered, they would do nothing.
    for (const auto action : {QWebEnginePage::SavePage, QWebEnginePage::ViewSource})
        ui->webView->pageAction(action)->setVisible(false);
    ApplyDesignedFonts();
    ArrangeToolBar();
    ArrangeMenus();
    ArrangeStatusBar();
    BindCommands();
    move(kDesignedPosition);
    resize(kDesignedClientSize + QSize(0, ui->menuBar->sizeHint().height()));
    RunCreationHandler();
    SetTabOrder();
    ui->resultsView->setFocus();
    setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::ApplyDesignedFonts()
{
    setFont(SimSunFont(12));
    // The menu bar and the status bar with its panels keep the system's fonts.
    ui->menuBar->setFont(SystemFont(ui->menuBar));
    ui->statusBar->setFont(SystemFont(ui->statusBar));
    ui->productNameLabel->setFont(SimSunFont(14, true));
    ui->numberEdit->setFont(SylfaenFont(24));
    ui->productNameLabel->adjustSize();
    ui->taglineLabel->adjustSize();
    QPalette white = ui->headerPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->headerPanel->setPalette(white);
}

void MainWindow::ArrangeToolBar()
{
    ui->numberEdit->installEventFilter(this);
    new WholePaste(ui->numberEdit);
    // A plain one-pixel frame instead of the sunken border.
    ui->numberEdit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); }"));
    // Qt's tool bar margins and gaps would push the 38-pixel items past the
    // band's bottom edge: they fill the band from its top, side by side.
    ui->toolBar->layout()->setContentsMargins(QMargins());
    ui->toolBar->layout()->setSpacing(0);
    for (QAction* action : ui->toolBar->actions()) {
        if (QToolButton* button = ToolButtonFor(action)) {
            // Named for its command: runAction's button is runButton.
            button->setObjectName(
                action->objectName().replace(QStringLiteral("Action"), QStringLiteral("Button")));
            button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void MainWindow::ArrangeMenus()
{
    const auto namedSeparator = [](QMenu* menu, QAction* before, const char* name) {
        QAction* separator = menu->insertSeparator(before);
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };
    namedSeparator(ui->fileMenu, ui->exitAction, "exitSeparator");
    namedSeparator(ui->optionsMenu, ui->siblingWebEditionAction, "webEditionsSeparator");
    namedSeparator(ui->helpMenu, ui->advertisingMailAction, "helpTopicsSeparator")
        ->setVisible(false);
    namedSeparator(ui->helpMenu, ui->officialSiteAction, "officialSiteSeparator");
    namedSeparator(ui->helpMenu, ui->aboutAction, "aboutSeparator");
}

void MainWindow::ArrangeStatusBar()
{
    QStatusBar* bar = ui->statusBar;
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(true);
    hintPanel_ = new QLabel(bar);
    hintPanel_->setObjectName(QStringLiteral("hintPanel"));
    hintPanel_->setFixedWidth(kHintPanelWidth);
    precisionPanel_ = new QLabel(QStringLiteral("当前搜索精度：低"), bar);
    precisionPanel_->setObjectName(QStringLiteral("precisionPanel"));
    bar->addWidget(hintPanel_);
    bar->addWidget(precisionPanel_, 1);
}

void MainWindow::Bind(QAction* command, void (MainWindow::*handler)())
{
    connect(command, &QAction::triggered, this,
            [this, handler] { platform::RunGuarded([this, handler] { (this->*handler)(); }); });
}

void MainWindow::BindCommands()
{
    Bind(ui->runAction, &MainWindow::RunLookup);
    // Enter in the entry box runs the lookup as the Run button does (and
    // not while Run is disabled): Run itself takes no focus.
    connect(ui->numberEdit, &QLineEdit::returnPressed, ui->runAction, &QAction::trigger);
    Bind(ui->bulkAction, &MainWindow::OpenBulkWindow);
    Bind(ui->exitAction, &MainWindow::Quit);
    Bind(ui->clearAction, &MainWindow::ClearLog);
    Bind(ui->saveAction, &MainWindow::SaveLog);
    Bind(ui->saveAsAction, &MainWindow::SaveLog);
    Bind(ui->webViewAction, &MainWindow::ToggleWebView);
    Bind(ui->feedbackAction, &MainWindow::OpenFeedback);
    Bind(ui->aboutToolAction, &MainWindow::ShowAbout);
    Bind(ui->aboutAction, &MainWindow::ShowAbout);
    Bind(ui->officialSiteAction, &MainWindow::OpenOfficialSite);
    Bind(ui->contactMailAction, &MainWindow::OpenContactMail);
    Bind(ui->advertisingMailAction, &MainWindow::OpenAdvertisingMail);
    Bind(ui->siblingWebEditionAction, &MainWindow::OpenSiblingWebEdition);
    Bind(ui->webEditionAction, &MainWindow::OpenWebEdition);
    // Auto-adjust is a checkable action: Qt inverts its mark on every click,
    // which is the whole of that command; the lookup reads the mark.
    if (auto* application = platform::Application::Instance())
        connect(application, &platform::Application::HintChanged, hintPanel_, &QLabel::setText);
}

void MainWindow::SetTabOrder()
{
    // After every control exists: Qt files widgets made later (tool
    // buttons, the web view's inner widget) anywhere in the focus chain.
    QWidget::setTabOrder(ui->resultsView, ui->numberEdit);
    QWidget::setTabOrder(ui->numberEdit, ui->webView);
}

void MainWindow::RunCreationHandler()
{
    platform::RunGuarded([this] { LoadOnCreation(); });
}

void MainWindow::SetAboutDialog(AboutDialog* dialog)
{
    aboutDialog_ = dialog;
}

void MainWindow::LoadOnCreation()
{
    table_ = tables_.Load();
    platform::WriteSetting(QStringLiteral("softinfo"), QStringLiteral("ver"),
                           QStringLiteral("220"));
    NavigateToStartPage(ui->webView);
}

void MainWindow::ReleaseOnClose()
{
    table_.reset();
}

const LocationTable* MainWindow::LoadedTable() const
{
    return table_ ? &*table_ : nullptr;
}

void MainWindow::SetBulkOpener(std::function<void(const QString& path)> opener)
{
    bulkOpener_ = std::move(opener);
}

bool MainWindow::AutoAdjust() const
{
    return ui->autoAdjustAction->isChecked();
}

void MainWindow::OpenBulkWindow()
{
    if (bulkOpener_)
        bulkOpener_(QString());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (bulkOpener_ && !bulk::DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = bulk::DroppedFiles(event->mimeData());
    if (!bulkOpener_ || paths.isEmpty())
        return;
    event->acceptProposedAction();
    for (const QString& path : paths)
        bulkOpener_(path);
}

void MainWindow::Quit()
{
    platform::Application::Instance()->Terminate();
}

QString MainWindow::HintText() const
{
    return hintPanel_->text();
}

QString MainWindow::PrecisionText() const
{
    return precisionPanel_->text();
}

QToolButton* MainWindow::ToolButtonFor(QAction* action) const
{
    return qobject_cast<QToolButton*>(ui->toolBar->widgetForAction(action));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window manager's frame is known once the window is on the screen,
    // so the placement waits for the first expose; later moves are the user's.
    if (!placed_ && windowHandle())
        windowHandle()->installEventFilter(this);
}

void MainWindow::KeepOnScreen()
{
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = this->screen();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect fitted = FitWithin(geometry() + frame, screen->availableGeometry()) - frame;
    if (fitted != geometry())
        setGeometry(fitted);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    ReleaseOnClose();
    event->accept();
}

bool MainWindow::event(QEvent* event)
{
    // Hints reach the hint panel through the application, which sees every
    // status tip; Qt's own handling would overwrite the status bar's panels.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && !placed_) {
        placed_ = true;
        windowHandle()->removeEventFilter(this);
        KeepOnScreen();
    }
    if (watched == ui->numberEdit && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Entering the box other than by a click selects its text, so
        // that typing replaces it; deferred past QLineEdit's own handling.
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, ui->numberEdit, &QLineEdit::selectAll);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelvarin
