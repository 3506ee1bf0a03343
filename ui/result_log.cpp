#include "result_log.h"

#include "gbk_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <string>

namespace kelvarin {

ResultLog::ResultLog(QPlainTextEdit* view) : QObject(view), view_(view) {}

void ResultLog::AppendLine(const QString& line)
{
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + QStringLiteral("\n"));
    // A lookup's lines are not the user's edit, so undo must never take them
    // back; the document cannot leave one edit out of its history, so the
    // history starts again after them.
    view_->document()->clearUndoRedoStacks();
    // Like typing, the caret follows the new text so that it comes into view.
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
}

QString ResultLog::Text() const
{
    return view_->toPlainText();
}

void ResultLog::Clear()
{
    view_->clear();
}

QString ResultLog::FileText() const
{
    // The raw text, as the user typed it: the plain text would turn a
    // no-break space into a space. Paragraph ends and the line breaks of
    // Shift+Enter are both line breaks of the file.
    QString text = view_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

std::optional<QByteArray> ResultLog::CodePage936Bytes() const
{
    try {
        const std::string bytes = GbkFromUtf8(FileText().toStdString());
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const TextEncodingError&) {
        return std::nullopt;
    }
}

QByteArray ResultLog::FallbackBytes(FallbackEncoding encoding) const
{
    const QString text = FileText();
    if (encoding == FallbackEncoding::Utf8WithByteOrderMark)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    const std::string bytes = GbkFromUtf8Substituting(text.toStdString());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kelvarin
