/*
 * Implements MainWindowTest. The constructor redirects the executable's directory to the fixture's
 * temporary folder before any window exists, so the settings file from SettingsPath lands there.
 * CreateMainWindow builds the window from tables_, makes it the main form, attaches an about
 * dialog parented to the window, then shows and activates it. The accessors look up children by
 * object name and return null when none matches. The destructor destroys the window before
 * clearing the redirect.
 */
#include "main_window_fixture.h"

#include "application.h"
#include "system_services.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

namespace kelvarin::testing {

bool IsInFront(QWidget* view)
{
    QWidget* area = view->parentWidget();
    const QWidget* top = area->childAt(area->rect().center());
    return top == view || view->isAncestorOf(top);
}

MainWindowTest::MainWindowTest()
{
    platform::OverrideExecutableDirectory(executableDirectory_.path());
}

MainWindowTest::~MainWindowTest()
{
    window_.reset();
    platform::OverrideExecutableDirectory({});
}

void MainWindowTest::CreateMainWindow()
{
    // A second call builds the new window first; the assignment then destroys the old one.
    window_ = std::make_unique<MainWindow>(tables_);
    platform::Application::Instance()->SetMainForm(window_.get());
    // The window owns the dialog, so the QPointer becomes null when the window goes.
    aboutDialog_ = new AboutDialog(window_.get());
    window_->SetAboutDialog(aboutDialog_);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    // This ASSERT returns only from this helper.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

QString MainWindowTest::SettingsPath() const
{
    return executableDirectory_.filePath(QStringLiteral("user.ini"));
}

QAction* MainWindowTest::Action(const char* name) const
{
    return window_->findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* MainWindowTest::Button(const char* name) const
{
    return window_->ToolButtonFor(Action(name));
}

QLineEdit* MainWindowTest::NumberBox() const
{
    return window_->findChild<QLineEdit*>(QStringLiteral("numberEdit"));
}

QPlainTextEdit* MainWindowTest::ResultsView() const
{
    return window_->findChild<QPlainTextEdit*>(QStringLiteral("resultsView"));
}

QWidget* MainWindowTest::WebView() const
{
    return window_->findChild<QWebEngineView*>(QStringLiteral("webView"));
}

void MainWindowTest::RunLookup(const QString& number)
{
    NumberBox()->setText(number);
    QTest::mouseClick(Button("runAction"), Qt::LeftButton);
}

void Type(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

}  // namespace kelvarin::testing
