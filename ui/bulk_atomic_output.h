#pragma once

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <string_view>

// Export files written whole or not at all, as the results log is saved:
// into a temporary file beside the target, renamed over it only once every
// byte is on disk. An export that fails or is cancelled leaves no half file
// and the old file as it was. Failures throw platform::PlatformError with
// the log's words: "无法创建文件“…”：…" or "无法写入文件“…”：…".
namespace kelvarin::bulk {

// Streamed, for exports of any size: nothing is held whole in memory.
class AtomicStreamOutput final {
public:
    explicit AtomicStreamOutput(const QString& path);

    void Write(std::string_view bytes);
    // Renames the file over the target; without it the file is dropped.
    void Commit();

private:
    QString path_;
    QSaveFile file_;
};

// For a writer that takes a file name and writes the file itself.
class AtomicNamedOutput final {
public:
    explicit AtomicNamedOutput(const QString& path);

    // Where the writer writes; removed unless committed.
    QString TemporaryPath() const { return file_.fileName(); }
    // The folder of the target, for the writer's own temporary files.
    QString Folder() const;
    // Flushes the written file to disk and renames it over the target.
    void Commit();

private:
    QString target_;
    QTemporaryFile file_;
};

}  // namespace kelvarin::bulk
