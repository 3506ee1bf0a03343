#include "application.h"

#include "chinese_texts.h"
#include "desktop.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace kelvarin::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    SpeakChinese(*this);
    // Only the main form decides when the loop ends: a dialog closed before
    // it shows must not end the loop, nor one left open keep it going.
    setQuitOnLastWindowClosed(false);
    // Idle is when the loop is about to wait; hints follow the pointer from there.
    connect(eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Application::UpdateHint);
}

Application::~Application()
{
    // The dispatcher outlives this part of the object.
    disconnect(eventDispatcher(), nullptr, this, nullptr);
}

Application* Application::Instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::SetTitle(const QString& title)
{
    // Not the display name: Qt would append that to every window's caption,
    // and the main window's caption is its own.
    title_ = title;
}

QString Application::Title() const
{
    return title_;
}

void Application::SetMainForm(QWidget* form)
{
    if (!mainForm_)
        mainForm_ = form;
}

QWidget* Application::MainForm() const
{
    return mainForm_;
}

int Application::Run()
{
    if (std::exchange(terminateRequested_, false))
        return 0;
    const int exitCode = exec();
    terminateRequested_ = false;
    return exitCode;
}

void Application::Terminate()
{
    // Qt ignores exit() while no loop runs; the request waits for Run.
    terminateRequested_ = true;
    exit(0);
}

void Application::ShowException(const std::exception& error)
{
    QWidget* owner = activeWindow() ? activeWindow() : mainForm_.data();
    ShowMessageBox(owner, ErrorMessageText(QString::fromUtf8(error.what())), Title(),
                   MessageButtons::OkWithErrorIcon);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const bool closingMainForm =
        event->type() == QEvent::Close && mainForm_ && receiver == mainForm_.data();
    try {
        const bool handled = QApplication::notify(receiver, event);
        if (closingMainForm && event->isAccepted())
            Terminate();
        return handled;
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void Application::UpdateHint()
{
    const QString hint = HintUnderPointer();
    if (hint == currentHint_)
        return;
    currentHint_ = hint;
    Q_EMIT HintChanged(hint);
}

QString Application::HintUnderPointer() const
{
    if (activePopupWidget())
        return {};
    // A window's own owner is not its parent here: a dialog never shows the
    // hint of the window behind it.
    for (const QWidget* widget = widgetAt(QCursor::pos()); widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (!widget->statusTip().isEmpty())
            return widget->statusTip();
    }
    return {};
}

QString ErrorMessageText(const QString& errorText)
{
    if (!errorText.isEmpty() && errorText.back() > u'.')
        return errorText + u'.';
    return errorText;
}

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application* application = Application::Instance();
        if (!application)
            throw;
        application->ShowException(error);
    }
}

}  // namespace kelvarin::platform
