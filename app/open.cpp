/*
 * Builds the borderless, always-on-top splash window from its form: a picture read from the
 * resources and decoded with DecodeJpeg, the window font, and a bold white version label, all done
 * in the constructor before centring.
 */
#include "open.h"

#include "ui_open.h"

#include "jpeg_picture.h"

#include <QFile>
#include <QScreen>

namespace kelvarin {
namespace {

QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    // A resource that cannot be opened gives empty data, which DecodeJpeg turns into a null image,
    // so the label shows no picture.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CentreOnScreen(QWidget* window)
{
    // Moves the window so that its centre meets the screen's centre; with no screen it stays where
    // it is.
    if (const QScreen* screen = window->screen())
        window->move(screen->geometry().center() - window->rect().center());
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    ui->Image1->setPixmap(QPixmap::fromImage(DecodeJpeg(ReadResource(QStringLiteral(":/kelvarin/splash.jpg")))));
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体")});
    font.setPixelSize(12);
    setFont(font);
    font.setBold(true);
    ui->Label1->setFont(font);
    QPalette white = ui->Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->Label1->setPalette(white);
    CentreOnScreen(this);
}

// Defined here, where Ui::TForm2 is complete, as unique_ptr needs to delete it.
TForm2::~TForm2() = default;

}  // namespace kelvarin
