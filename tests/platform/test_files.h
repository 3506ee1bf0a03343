#pragma once

#include "qt_printing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Small file helpers for tests that work in a temporary directory.
namespace kelvarin::testing {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Every entry of `directory`, hidden ones included, sorted.
QStringList EntriesOf(const QString& directory);

// The permission bits of `path`, as `ls -l` counts them (e.g. 0640).
unsigned PermissionBitsOf(const QString& path);

// The text of the PlatformError `action` throws; nothing when it throws none.
std::optional<QString> PlatformErrorOf(const std::function<void()>& action);

// Makes `directory` the current directory until destroyed.
class CurrentDirectoryScope final {
public:
    explicit CurrentDirectoryScope(const QString& directory);
    ~CurrentDirectoryScope();
    Q_DISABLE_COPY_MOVE(CurrentDirectoryScope)

private:
    QString previous_;
};

}  // namespace kelvarin::testing
