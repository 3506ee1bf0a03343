#pragma once

#include "qt_desktop.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kelvarin::testing {

// Plays the user of the next modal window, and closes every modal window
// left open after a while so that a test fails rather than hangs.
class ModalUser final {
public:
    explicit ModalUser(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { ActOnModalWindow(); });
        poll_.start();
        watchdog_.setInterval(5000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { RejectModalWindows(); });
        watchdog_.start();
    }
    Q_DISABLE_COPY_MOVE(ModalUser)

    bool Acted() const { return acted_; }

private:
    void ActOnModalWindow()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || acted_)
            return;
        acted_ = true;
        poll_.stop();
        act_(window);
    }

    static void RejectModalWindows()
    {
        ADD_FAILURE() << "a modal window was still open after 5 s";
        while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};

// Tests of the real desktop: boxes and dialogs are answered by a ModalUser.
class QtDesktopTest : public ::testing::Test {
protected:
    platform::QtDesktop desktop_;
};

}  // namespace kelvarin::testing
