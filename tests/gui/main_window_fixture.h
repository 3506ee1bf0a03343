#pragma once

#include "about_dialog.h"
#include "main_window.h"
#include "outside_request_blocker.h"
#include "scripted_desktop.h"
#include "table_source.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace kelvarin::testing {

// True when `view` is the one of its stacked siblings that shows.
bool IsInFront(QWidget* view);

// A main window built as at start-up, with the executable's directory in a
// temporary folder, every dialog answered by the test and the web view kept
// off the network.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    // Builds the window (its creation handler runs, loading from tables_) as
    // the application's main window, and the about box after it, handed to
    // the window, as at start-up; shows the window active.
    void CreateMainWindow();

    QString SettingsPath() const;
    QAction* Action(const char* name) const;
    QToolButton* Button(const char* name) const;
    QLineEdit* NumberBox() const;
    QPlainTextEdit* ResultsView() const;
    QWidget* WebView() const;

    // Types `number` into the entry box (replacing its text) and clicks Run.
    void RunLookup(const QString& number);

    QTemporaryDir executableDirectory_;
    ScriptedDesktop desktop_;
    OutsideRequestBlocker outsideRequests_;
    TableSource tables_;  // the built-in table unless a test chooses others
    std::unique_ptr<MainWindow> window_;
    QPointer<AboutDialog> aboutDialog_;  // owned by window_
};

// Types `text` into `widget` one character at a time, as a keyboard layout
// that has each character would: QTest::keyClicks takes Latin-1 only.
void Type(QWidget* widget, const QString& text);

}  // namespace kelvarin::testing
