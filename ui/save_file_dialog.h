#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace kelvarin {

// The save dialog's settings and what it remembers within a run: it
// proposes the path accepted last and selects the filter chosen last.
class SaveFileDialog final : public QObject {
    Q_OBJECT

public:
    // `filterPairs` is "Description|pattern|Description|pattern"; the first
    // entry is selected until the user accepts another.
    SaveFileDialog(const QString& initialFileName, const QString& filterPairs, QObject* parent);
    Q_DISABLE_COPY_MOVE(SaveFileDialog)

    // Runs the dialog modally over `owner`. Returns the accepted path, which
    // the next run proposes; a cancelled dialog returns nothing and
    // remembers nothing.
    std::optional<QString> Execute(QWidget* owner);

private:
    QString fileName_;
    QStringList filters_;
    int filterIndex_ = 0;
};

}  // namespace kelvarin
