#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QPlainTextEdit;

namespace kelvarin {

// The results log: the text of the results view. Lookups append lines to
// it; the user may edit it; Clear and Save work on what it holds.
class ResultLog final : public QObject {
    Q_OBJECT

public:
    explicit ResultLog(QPlainTextEdit* view);
    Q_DISABLE_COPY_MOVE(ResultLog)

    // Adds `line` and a line break at the very end of the text, after
    // whatever the user typed there; the lookup's heading begins with an
    // empty line, which ends a line the user left unfinished. Undo and redo
    // reach only edits the user makes after it.
    void AppendLine(const QString& line);

    // The whole text, lines separated by "\n".
    QString Text() const;

    // Empties the view.
    void Clear();

    // The text as the saved file holds it: code page 936 with CR LF line
    // breaks; nothing when a character has no code page 936 code.
    std::optional<QByteArray> CodePage936Bytes() const;

    // What a text code page 936 cannot hold whole is saved as instead.
    enum class FallbackEncoding {
        CodePage936WithQuestionMarks,  // "?" for each character without a code
        Utf8WithByteOrderMark,
    };
    QByteArray FallbackBytes(FallbackEncoding encoding) const;

private:
    // The text the user sees, line breaks as the file writes them.
    QString FileText() const;

    QPlainTextEdit* view_;
};

}  // namespace kelvarin
