/*
 * Builds the borderless, always-on-top splash window from its form: the resource picture loaded
 * straight into a pixmap, the window font, and a bold white version label, then centres it on its
 * screen.
 */
#include "splash_window.h"

#include "ui_splash_window.h"

#include <QScreen>

namespace kelvarin {
namespace {

void CentreOnScreen(QWidget* window)
{
    if (const QScreen* screen = window->screen())
        window->move(screen->geometry().center() - window->rect().center());
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::SplashWindow>())
{
    ui->setupUi(this);
    ui->pictureLabel->setPixmap(QPixmap(QStringLiteral(":/kelvarin/splash.jpg")));
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体")});
    font.setPixelSize(12);
    // The window font is set first; only the label then gets the bold copy.
    setFont(font);
    font.setBold(true);
    ui->versionLabel->setFont(font);
    QPalette white = ui->versionLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->versionLabel->setPalette(white);
    CentreOnScreen(this);
}

// Defined here, where Ui::SplashWindow is complete, as unique_ptr needs to delete it.
SplashWindow::~SplashWindow() = default;

}  // namespace kelvarin
