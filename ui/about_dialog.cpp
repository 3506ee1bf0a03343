#include "about_dialog.h"

#include "ui_about_dialog.h"

#include "designed_font.h"

#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace kelvarin {
namespace {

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

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    setFont(SimSunFont(12));
    ui->productVersionLabel->setFont(SimSunFont(14, true));
    ui->productVersionLabel->adjustSize();
    QPalette black = ui->disclaimerLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ui->disclaimerLabel->setPalette(black);
    // Where SimSun is missing, a stand-in face may need taller lines than
    // the designed 41 pixels; the disclaimer grows downwards rather than
    // losing its last line.
    ui->disclaimerLabel->setFixedHeight(
        std::max(ui->disclaimerLabel->height(),
                 ui->disclaimerLabel->heightForWidth(ui->disclaimerLabel->width())));
    ui->okButton->installEventFilter(this);
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setVisible(bool visible)
{
    // Placed before Qt's own placement, which would centre it on its owner.
    if (visible && !placed_) {
        MoveToScreenCentre();
        placed_ = true;
    }
    QDialog::setVisible(visible);
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->okButton && event->type() == QEvent::KeyPress &&
        IsEnterWithModifier(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::MoveToScreenCentre()
{
    // Not yet framed, the box borrows its owner's frame for its outer size.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize outer = size().grownBy(owner ? FrameMargins(owner) : QMargins());
    const QRect screen = (owner ? owner->screen() : this->screen())->geometry();
    move(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
         screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
}

}  // namespace kelvarin
