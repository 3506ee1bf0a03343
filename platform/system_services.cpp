/*
 * Thin wrappers over Qt for sleeping, file tests and the executable's directory; the directory can
 * be replaced by a process-wide override string.
 */
#include "system_services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace kelvarin::platform {
namespace {

QString& ExecutableDirectoryOverride()
{
    static QString directory;
    return directory;
}

}  // namespace

void SleepMilliseconds(int milliseconds)
{
    // A negative wait is clamped to zero before the unsigned conversion.
    QThread::msleep(static_cast<unsigned long>(std::max(milliseconds, 0)));
}

bool IsRegularFile(const QString& name)
{
    return QFileInfo(name).isFile();
}

QString ExecutableDirectory()
{
    const QString& override = ExecutableDirectoryOverride();
    // An empty override means no override is set.
    return override.isEmpty() ? QCoreApplication::applicationDirPath() : override;
}

void OverrideExecutableDirectory(const QString& directory)
{
    ExecutableDirectoryOverride() = directory;
}

}  // namespace kelvarin::platform
