#include "about.h"

#include "ui_about.h"

#include "designed_font.h"

#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace kelvarin {
namespace {

TAboutBox* programAboutBox = nullptr;

// The decoration around `window` once the window manager has framed it.
QMargins FrameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool IsEnterWithModifier(const QKeyEvent* key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return enter &&
           (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TAboutBox>())
{
    ui->setupUi(this);
    setFont(SimSunFont(12));
    ui->Label1->setFont(SimSunFont(14, true));
    ui->Label1->adjustSize();
    QPalette black = ui->Label5->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ui->Label5->setPalette(black);
    // Where SimSun is missing, a stand-in face may need taller lines than
    // the designed 41 pixels; the disclaimer grows downwards rather than
    // losing its last line.
    ui->Label5->setFixedHeight(
        std::max(ui->Label5->height(), ui->Label5->heightForWidth(ui->Label5->width())));
    ui->OKButton->installEventFilter(this);
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox()
{
    if (programAboutBox == this) programAboutBox = nullptr;
}

void TAboutBox::setVisible(bool visible)
{
    // Placed before Qt's own placement, which would centre it on its owner.
    if (visible && !placed_) {
        MoveToScreenCentre();
        placed_ = true;
    }
    QDialog::setVisible(visible);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->OKButton && event->type() == QEvent::KeyPress &&
        IsEnterWithModifier(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::MoveToScreenCentre()
{
    // Not yet framed, the box borrows its owner's frame for its outer size.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize outer = size().grownBy(owner ? FrameMargins(owner) : QMargins());
    const QRect screen = (owner ? owner->screen() : this->screen())->geometry();
    move(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
         screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
}

TAboutBox* AboutBox() { return programAboutBox; }

void SetAboutBox(TAboutBox* aboutBox) { programAboutBox = aboutBox; }

}  // namespace kelvarin
