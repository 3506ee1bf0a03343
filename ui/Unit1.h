#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace Ui {
class TForm1;
}

namespace kelvarin {

class ResultLog;
class SaveFileDialog;

// The main window: number entry, tool bar, menus, the results view with the
// web view behind it, and the status bar. One handler per command.
class TForm1 final : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    Q_DISABLE_COPY_MOVE(TForm1)

    // Command handlers, bound in the constructor.
    void N7Click();
    void N11Click();
    void FormCreate();
    void N24Click();
    void N23Click();
    void N22Click();
    void ToolButton2Click();
    void ToolButton1Click();
    void FormClose();
    void ToolButton9Click();
    void ToolButton4Click();
    void net1Click();
    void ToolButton3Click();
    void net2Click();

    // The text of status panel 0 (hints) or 1 (precision).
    QString StatusPanelText(int panel) const;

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
    void Bind(QAction* command, void (TForm1::*handler)());
    void BindCommands();
    void SetTabOrder();
    void RunCreationHandler();
    // Puts the focus into telEdit, selecting its whole text when asked.
    void FocusNumberBox(bool selectText);

    std::unique_ptr<Ui::TForm1> ui;
    ResultLog* log_ = nullptr;  // owned by this window through Qt's parent tree
    SaveFileDialog* saveFile_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QLabel* precisionPanel_ = nullptr;
};

}  // namespace kelvarin
