#include "system_services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace kelvarin::platform {

void SleepMilliseconds(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(std::max(milliseconds, 0)));
}

bool IsRegularFile(const QString& name)
{
    return QFileInfo(name).isFile();
}

QString ExecutableDirectory()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace kelvarin::platform
