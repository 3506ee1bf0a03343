#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

// The application object: title, main window, event loop, the hint of the
// widget under the pointer, and the last resort for errors that escape an
// event handler.
namespace kelvarin::platform {

class Application final : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;
    Q_DISABLE_COPY_MOVE(Application)

    static Application* Instance();

    // The title shown for the application in the task bar and on the
    // default error message box.
    void SetTitle(const QString& title);
    QString Title() const;

    // The first form registered becomes the main window; closing it ends the loop.
    void SetMainForm(QWidget* form);
    QWidget* MainForm() const;

    // Runs the event loop until the main window closes or Terminate is
    // called; the exit code.
    int Run();

    // Ends the event loop at once with exit code 0, without closing any
    // window; before Run, makes Run return at once.
    void Terminate();

    // The default error handling: a modal message box with the error's text
    // as ErrorMessageText ends it, the application title, OK and the error
    // icon. The program goes on.
    void ShowException(const std::exception& error);

    // What happens to an error that escaped an event handler through Qt:
    // Qt skipped its own clean-up on the way, so the program cannot go on.
    enum class EscapedErrorHandling {
        Abort,        // log it and abort, for a developer's debugger
        ShowAndQuit,  // show it and end the loop with kEscapedErrorExitCode
    };
    static constexpr int kEscapedErrorExitCode = 70;  // EX_SOFTWARE
    // Abort in debug builds, ShowAndQuit in release builds.
    void SetEscapedErrorHandling(EscapedErrorHandling handling);

    // Watches status tips and catches errors that escape an event handler.
    bool notify(QObject* receiver, QEvent* event) override;

    // The status tip of the widget under the pointer, or of its nearest
    // parent with one; empty while a menu is open.
    QString Hint() const;

Q_SIGNALS:
    void HintChanged(const QString& hint);

private:
    void EndLoop(int exitCode);
    void EndAfterEscapedError(const std::exception& error);
    void FollowStatusTip(QWidget* receiver, const QString& tip);
    void AnnounceHint();

    QString title_;
    QPointer<QWidget> mainForm_;
    QString lastStatusTip_;
    QPointer<QWidget> tipWindow_;  // the window of the last tip
    QString currentHint_;
    bool endRequested_ = false;
    int requestedExitCode_ = 0;
    EscapedErrorHandling escapedErrorHandling_;
};

// The text the default error handling shows for an error text: a full stop
// appended when its last character sorts after "."; after a Chinese text
// (from U+2000 on), a Chinese full stop, unless it ends a sentence already.
QString ErrorMessageText(const QString& errorText);

// Runs `handler`, giving an error it throws the default handling right here.
// Qt's GUI libraries are built without exception support, so an error that
// travels through them to notify() skips their clean-up on the way (leaking
// at least the event it crossed) and ends the program; slots and event
// handlers that may throw run their work through this instead.
void RunGuarded(const std::function<void()>& handler);

}  // namespace kelvarin::platform
