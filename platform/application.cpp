#include "application.h"

#include "chinese_texts.h"
#include "desktop.h"

#include <QEvent>
#include <QStatusTipEvent>
#include <QWidget>

#include <utility>

namespace kelvarin::platform {

namespace {

bool IsPopup(const QObject* object)
{
    return object->isWidgetType() && static_cast<const QWidget*>(object)->windowType() == Qt::Popup;
}

}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv),
#ifdef NDEBUG
      escapedErrorHandling_(EscapedErrorHandling::ShowAndQuit)
#else
      escapedErrorHandling_(EscapedErrorHandling::Abort)
#endif
{
    SpeakChinese(*this);
    // Only the main form decides when the loop ends: a dialog closed before
    // it shows must not end the loop, nor one left open keep it going.
    setQuitOnLastWindowClosed(false);
}

Application::~Application() = default;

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
    if (std::exchange(endRequested_, false))
        return requestedExitCode_;
    const int exitCode = exec();
    endRequested_ = false;
    return exitCode;
}

void Application::Terminate()
{
    EndLoop(0);
}

void Application::EndLoop(int exitCode)
{
    // Qt ignores exit() while no loop runs; the request waits for Run.
    endRequested_ = true;
    requestedExitCode_ = exitCode;
    exit(exitCode);
}

void Application::ShowException(const std::exception& error)
{
    QWidget* owner = activeWindow() ? activeWindow() : mainForm_.data();
    ShowMessageBox(owner, ErrorMessageText(QString::fromUtf8(error.what())), Title(),
                   MessageButtons::OkWithErrorIcon);
}

void Application::SetEscapedErrorHandling(EscapedErrorHandling handling)
{
    escapedErrorHandling_ = handling;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const bool closingMainForm =
        event->type() == QEvent::Close && mainForm_ && receiver == mainForm_.data();
    // Read before delivery: a receiver may be gone after it.
    const bool popupShownOrHidden =
        (event->type() == QEvent::Show || event->type() == QEvent::Hide) && IsPopup(receiver);
    // A window that closes under the pointer gets no leave event.
    const bool tipWindowHidden =
        event->type() == QEvent::Hide && tipWindow_ && receiver == tipWindow_.data();
    try {
        // Qt sends a widget its status tip when the pointer enters it and an
        // empty one when the pointer leaves it; the tip then travels up to
        // the widget's window, which makes the nearest parent's tip count.
        if (event->type() == QEvent::StatusTip && receiver->isWidgetType())
            FollowStatusTip(static_cast<QWidget*>(receiver),
                            static_cast<QStatusTipEvent*>(event)->tip());
        const bool handled = QApplication::notify(receiver, event);
        if (closingMainForm && event->isAccepted())
            Terminate();
        if (tipWindowHidden)
            tipWindow_.clear();
        if (popupShownOrHidden || tipWindowHidden)
            AnnounceHint();
        return handled;
    } catch (const std::exception& error) {
        EndAfterEscapedError(error);
        return false;
    }
}

void Application::EndAfterEscapedError(const std::exception& error)
{
    if (escapedErrorHandling_ == EscapedErrorHandling::Abort)
        qFatal("An error escaped an event handler through Qt: %s", error.what());
    QWidget* owner = activeWindow() ? activeWindow() : mainForm_.data();
    ShowMessageBox(owner,
                   ErrorMessageText(QString::fromUtf8(error.what())) +
                       QStringLiteral("\n\n程序遇到无法恢复的错误，将会关闭。"),
                   Title(), MessageButtons::OkWithErrorIcon);
    EndLoop(kEscapedErrorExitCode);
}

QString Application::Hint() const
{
    return currentHint_;
}

void Application::FollowStatusTip(QWidget* receiver, const QString& tip)
{
    // While a menu is open its items send their own tips; those stay out.
    if (activePopupWidget())
        return;
    lastStatusTip_ = tip;
    tipWindow_ = receiver->window();
    AnnounceHint();
}

void Application::AnnounceHint()
{
    const QString hint = activePopupWidget() || !tipWindow_ ? QString() : lastStatusTip_;
    if (hint == currentHint_)
        return;
    currentHint_ = hint;
    Q_EMIT HintChanged(hint);
}

QString ErrorMessageText(const QString& errorText)
{
    if (errorText.isEmpty())
        return errorText;
    const QChar last = errorText.back();
    // A Chinese sentence ends with its own full stop, never with ".".
    if (last >= u'\u2000')
        return QStringView(u"。！？").contains(last) ? errorText : errorText + u'。';
    if (last > u'.')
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
