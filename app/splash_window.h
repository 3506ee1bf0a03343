#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class SplashWindow;
}

namespace kelvarin {

// The splash window shown while the main window is built: the picture with
// the version label over it, borderless, centred and on top.
class SplashWindow final : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);
    ~SplashWindow() override;
    Q_DISABLE_COPY_MOVE(SplashWindow)

private:
    std::unique_ptr<Ui::SplashWindow> ui;
};

}  // namespace kelvarin
