#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

// The application object: title, main window, event loop, the hints shown in
// the status bar at idle, and the default handling of errors that escape an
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

    // Runs the event loop until the main window closes or Terminate is called.
    int Run();

    // Ends the event loop at once, without closing any window; before Run,
    // makes Run return at once.
    void Terminate();

    // The default error handling: a modal message box with the error's text
    // (a full stop appended when its last character sorts after "."), the
    // application title, OK and the error icon. The program goes on.
    void ShowException(const std::exception& error);

    // Errors that escape an event handler reach ShowException here.
    bool notify(QObject* receiver, QEvent* event) override;

    // Determines the current hint now, as the idle handling does.
    void UpdateHint();

Q_SIGNALS:
    // The hint under the pointer changed (empty while a menu is open).
    void HintChanged(const QString& hint);

private:
    QString HintUnderPointer() const;

    QString title_;
    QPointer<QWidget> mainForm_;
    QString currentHint_;
    bool terminateRequested_ = false;
};

// The text the default error handling shows for an error text.
QString ErrorMessageText(const QString& errorText);

// Runs `handler`, giving an error it throws the default handling right here.
// Qt's GUI libraries are built without exception support, so an error that
// travels through them to notify() skips their clean-up on the way (leaking
// at least the event it crossed); slots and event handlers that may throw
// run their work through this instead.
void RunGuarded(const std::function<void()>& handler);

}  // namespace kelvarin::platform
