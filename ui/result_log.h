#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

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
    // breaks, no byte-order mark. A character code page 936 lacks is kept
    // with its GB18030 code.
    QByteArray FileBytes() const;

private:
    QPlainTextEdit* view_;
};

}  // namespace kelvarin
