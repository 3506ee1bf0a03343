/*
 * A fixture that builds one form as the application's main window, keeping the executable's
 * directory in a temporary folder. The constructor redirects that directory before anything is
 * created, so the settings file named by SettingsPath lands in the temporary folder. CreateForm
 * builds the form, registers it as the main form, hands it an about box, then shows and activates
 * it. The lookups find children by object name and return null when none matches. The destructor
 * undoes the steps in reverse: it destroys the form, then releases the location table, then clears
 * the redirect.
 */
#include "form_fixture.h"

#include "about.h"
#include "application.h"
#include "program_table.h"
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
    // The view must have a parent. A hidden stacked sibling is never the widget found at the
    // centre, so only the shown one can match.
    QWidget* area = view->parentWidget();
    const QWidget* top = area->childAt(area->rect().center());
    // The widget under the centre may be a child of the view rather than the view itself, so
    // descendants also count as being in front.
    return top == view || view->isAncestorOf(top);
}

FormTest::FormTest() { platform::OverrideExecutableDirectory(executableDirectory_.path()); }

FormTest::~FormTest()
{
    // The form is destroyed first, while the table and the redirected directory it was built with
    // are still in place.
    form_.reset();
    ReleaseLocationTable();
    platform::OverrideExecutableDirectory({});
}

void FormTest::CreateForm()
{
    form_ = std::make_unique<TForm1>();
    platform::Application::Instance()->SetMainForm(form_.get());
    SetAboutBox(new TAboutBox(form_.get()));
    form_->show();
    QApplication::setActiveWindow(form_.get());
    // An ASSERT in a void helper returns only from this helper, so the calling test carries on
    // unless it checks for failure itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

QString FormTest::SettingsPath() const
{
    return executableDirectory_.filePath(QStringLiteral("user.ini"));
}

QAction* FormTest::Action(const char* name) const
{
    return form_->findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* FormTest::Button(const char* name) const { return form_->ToolButtonFor(Action(name)); }

QLineEdit* FormTest::NumberBox() const
{
    return form_->findChild<QLineEdit*>(QStringLiteral("telEdit"));
}

QPlainTextEdit* FormTest::ResultsView() const
{
    return form_->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

QWidget* FormTest::WebView() const
{
    return form_->findChild<QWebEngineView*>(QStringLiteral("Web"));
}

void FormTest::RunLookup(const QString& number)
{
    NumberBox()->setText(number);
    // Clicking the tool button, rather than triggering the action, takes the same route as a user.
    QTest::mouseClick(Button("ToolButton1"), Qt::LeftButton);
}

void Type(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate and the low one after it form one character, so the pair is sent in a
        // single event.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        // With the loop's ++i, this skips the low surrogate. In "a" followed by one emoji (size
        // 3), i=1 sends mid(1,2) and then moves on to 3, which ends the loop.
        i += length - 1;
    }
}

}  // namespace kelvarin::testing
