/*
 * Lets a paste into a line edit go past the edit's length limit by raising the limit to what the
 * whole paste needs just before pasting. The event filter catches paste keys and the context
 * menu's Paste is rewired, so both reach Paste. After a text change, the original limit returns
 * once the text is short enough, but not while Paste is raising it.
 */
#include "whole_paste.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>

namespace kelvarin {
namespace {

// QLineEdit names none of its menu's actions: Paste is the one with the
// paste shortcut.
QAction* PasteActionOf(const QMenu& menu)
{
    // An action's text carries its shortcut after a tab, so the match is on that suffix. With no
    // match the result is null and the menu keeps its own Paste.
    const QString shortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu.actions()) {
        if (action->text().endsWith(shortcut))
            return action;
    }
    return nullptr;
}

}  // namespace

WholePaste::WholePaste(QLineEdit* edit) : QObject(edit), edit_(edit), limit_(edit->maxLength())
{
    edit->installEventFilter(this);
    // The standard menu, with its Paste going through Paste() below.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, &WholePaste::ShowContextMenu);
    connect(edit, &QLineEdit::textChanged, this, &WholePaste::RestoreLimitOnceItFits);
}

bool WholePaste::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && !edit_->isReadOnly()) {
        Paste();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WholePaste::Paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    const int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    const auto selected = static_cast<int>(edit_->selectedText().size());
    // For example, a text of 10 characters with 2 selected and a 16-character clipboard needs 24,
    // so the limit becomes 24.
    const qsizetype needed = edit_->text().size() - selected + pasted.size();
    if (needed > edit_->maxLength()) {
        // Setting the limit sets the text again, which drops the selection.
        const QScopedValueRollback lifting(lifting_, true);
        edit_->setMaxLength(static_cast<int>(needed));
        edit_->setSelection(start, selected);
    }
    edit_->paste();
}

void WholePaste::ShowContextMenu(const QPoint& position)
{
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = PasteActionOf(*menu)) {
        // Dropping the action's old connections stops the edit's own paste from also running.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &WholePaste::Paste);
    }
    menu->popup(edit_->mapToGlobal(position));
}

void WholePaste::RestoreLimitOnceItFits()
{
    if (!lifting_ && edit_->maxLength() > limit_ && edit_->text().size() <= limit_)
        edit_->setMaxLength(limit_);
}

}  // namespace kelvarin
