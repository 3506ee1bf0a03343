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

    // Adds `line` and a line break at the end of the text. A line the user
    // left unfinished is ended first, so an appended line never joins it.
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
