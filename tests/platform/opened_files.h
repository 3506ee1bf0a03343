#pragma once

#include <QString>
#include <QStringList>

// Which files of one folder something opened, as the kernel's inotify sees
// it: how a test shows that a folder was listed without reading its files.
namespace kelvarin::testing {

class OpenedFiles final {
public:
    explicit OpenedFiles(const QString& folder);
    ~OpenedFiles();
    Q_DISABLE_COPY_MOVE(OpenedFiles)

    // Why watching failed; empty while it works.
    QString Failure() const { return failure_; }

    // The names of the files, not folders, opened since the last call.
    QStringList Take();

private:
    int descriptor_ = -1;
    QString failure_;
};

}  // namespace kelvarin::testing
