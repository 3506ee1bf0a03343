#pragma once

#include "main_window.h"
#include "outside_request_blocker.h"
#include "scripted_desktop.h"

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

    // Builds the window (its creation handler runs) as the application's
    // main window, and the about box after it, as at start-up; shows the
    // window active.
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
    std::unique_ptr<MainWindow> window_;
};

// Types `text` into `widget` one character at a time, as a keyboard layout
// that has each character would: QTest::keyClicks takes Latin-1 only.
void Type(QWidget* widget, const QString& text);

}  // namespace kelvarin::testing
