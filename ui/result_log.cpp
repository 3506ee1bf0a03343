#include "result_log.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace kelvarin {

ResultLog::ResultLog(QPlainTextEdit* view) : QObject(view), view_(view) {}

void ResultLog::AppendLine(const QString& line)
{
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    const bool unfinishedLine = !cursor.atBlockStart();
    cursor.insertText((unfinishedLine ? QStringLiteral("\n") : QString()) + line +
                      QStringLiteral("\n"));
    // Like typing, the caret follows the new text so that it comes into view.
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
}

QString ResultLog::Text() const
{
    return view_->toPlainText();
}

}  // namespace kelvarin
