#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace Ui {
class MainWindow;
}

namespace kelvarin {

class ResultLog;
class SaveFileDialog;

// The main window: number entry, tool bar, menus, the results view with the
// web view behind it, and the status bar. One handler per command.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    Q_DISABLE_COPY_MOVE(MainWindow)

    // Creation and close: the table, the settings file and the start page.
    void LoadOnCreation();
    void ReleaseOnClose();

    // Command handlers, bound in the constructor.
    void RunLookup();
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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Puts the focus into numberEdit, selecting its whole text when asked.
    void FocusNumberBox(bool selectText);

    std::unique_ptr<Ui::MainWindow> ui;
    ResultLog* log_ = nullptr;  // owned by this window through Qt's parent tree
    SaveFileDialog* saveFile_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QLabel* precisionPanel_ = nullptr;
};

}  // namespace kelvarin
