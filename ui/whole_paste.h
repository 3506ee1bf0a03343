#pragma once

#include <QObject>

class QLineEdit;

namespace kelvarin {

// Keeps what is pasted into a line edit whole, past its length limit: a
// number as people write it ("+86 10 5880 0001") is longer than the entry
// box's 12 characters, and cut it would be read as another number or none.
// Typing keeps the limit, which returns once the text fits it again.
class WholePaste final : public QObject {
    Q_OBJECT

public:
    // Owned by `edit`; its length limit as it is now is the one it keeps.
    explicit WholePaste(QLineEdit* edit);
    Q_DISABLE_COPY_MOVE(WholePaste)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paste();
    void ShowContextMenu(const QPoint& position);
    void RestoreLimitOnceItFits();

    QLineEdit* edit_;
    int limit_;
    bool lifting_ = false;
};

}  // namespace kelvarin
