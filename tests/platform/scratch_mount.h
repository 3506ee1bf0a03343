#pragma once

#include <QString>

// A file system mounted over a directory for one test and unmounted after:
// how a test makes a disk full or a directory read-only even for root,
// whom permission bits do not stop.
namespace kelvarin::testing {

class ScratchMount final {
public:
    // A tmpfs of `kilobytes` over `directory`, made if missing.
    static ScratchMount SmallTmpfs(const QString& directory, int kilobytes);
    // `directory` itself, contents and all, bound read-only over itself.
    static ScratchMount ReadOnly(const QString& directory);

    ~ScratchMount();
    ScratchMount(ScratchMount&& other) noexcept;
    ScratchMount& operator=(ScratchMount&&) = delete;
    Q_DISABLE_COPY(ScratchMount)

    bool Mounted() const { return failure_.isEmpty(); }
    // Why the mount failed, for the skip message.
    QString Failure() const { return failure_; }

private:
    ScratchMount(const QString& directory, const QString& failure);

    QString directory_;
    QString failure_;
};

}  // namespace kelvarin::testing
