#pragma once

#include "location_table.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QToolButton;

namespace Ui {
class MainWindow;
}

namespace kelvarin {

class AboutDialog;
class RenderProcessRecovery;
class ResultLog;
class SaveFileDialog;
class TableSource;

// The main window: number entry, tool bar, menus, the results view with the
// web view behind it, and the status bar. One handler per command.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Loads its table from `tables`, which must outlive the window.
    explicit MainWindow(const TableSource& tables, QWidget* parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // The dialog the about commands show, owned through Qt's parent tree;
    // until it is set they show nothing.
    void SetAboutDialog(AboutDialog* dialog);

    // Creation and close: the table, the settings file and the start page.
    void LoadOnCreation();
    void ReleaseOnClose();

    // The table lookups search: null when creation could not load it and
    // after close has released it.
    const LocationTable* LoadedTable() const;

    // What opens a bulk window for a file (an empty path: for pasted
    // numbers); until it is set the 批量查询 command and drops do nothing.
    void SetBulkOpener(std::function<void(const QString& path)> opener);
    // The lookups' auto-adjust option, as the menu has it.
    bool AutoAdjust() const;

    // Command handlers, bound in the constructor.
    void RunLookup();
    void OpenBulkWindow();
    void ClearLog();
    void SaveLog();
    void ToggleWebView();
    void OpenFeedback();
    void ShowAbout();
    void Quit();
    void OpenOfficialSite();
    void OpenContactMail();
    void OpenAdvertisingMail();
    void OpenSiblingWebEdition();
    void OpenWebEdition();

    // What the status bar shows: the hint under the pointer, and the
    // precision of the last lookup.
    QString HintText() const;
    QString PrecisionText() const;

    // The tool button a tool-bar command is drawn as.
    QToolButton* ToolButtonFor(QAction* action) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A file dropped on the window opens in a bulk window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ApplyDesignedFonts();
    void ArrangeToolBar();
    void ArrangeMenus();
    void ArrangeStatusBar();
    // Runs `handler` on each trigger of `command`, errors shown by the
    // application's default error handling.
    void Bind(QAction* command, void (MainWindow::*handler)());
    void BindCommands();
    void SetTabOrder();
    void RunCreationHandler();
    // Looks `number` (11 or 12 digits) up and appends the answer to the log.
    void Search(const std::string& number);
    // Moves the window, and shrinks it where it must, to lie wholly on the
    // screen that holds it, title bar and frame included.
    void KeepOnScreen();
    // Puts the focus into numberEdit, selecting its whole text when asked.
    void FocusNumberBox(bool selectText);

    std::unique_ptr<Ui::MainWindow> ui;
    const TableSource& tables_;
    std::optional<LocationTable> table_;
    QPointer<AboutDialog> aboutDialog_;
    ResultLog* log_ = nullptr;  // owned by this window through Qt's parent tree
    SaveFileDialog* saveFile_ = nullptr;
    RenderProcessRecovery* recovery_ = nullptr;  // owned by the web view
    QLabel* hintPanel_ = nullptr;
    QLabel* precisionPanel_ = nullptr;
    bool placed_ = false;
    std::function<void(const QString& path)> bulkOpener_;
};

}  // namespace kelvarin
