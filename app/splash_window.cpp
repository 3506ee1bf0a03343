#include "splash_window.h"

#include "ui_splash_window.h"

#include "jpeg_picture.h"

#include <QFile>
#include <QScreen>

namespace kelvarin {
namespace {

QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    ui->pictureLabel->setPixmap(
        QPixmap::fromImage(DecodeJpeg(ReadResource(QStringLiteral(":/kelvarin/splash.jpg")))));
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体")});
    font.setPixelSize(12);
    setFont(font);
    font.setBold(true);
    ui->versionLabel->setFont(font);
    QPalette white = ui->versionLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->versionLabel->setPalette(white);
    CentreOnScreen(this);
}

SplashWindow::~SplashWindow() = default;

}  // namespace kelvarin
