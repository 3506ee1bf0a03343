/*
 * Watches one folder with inotify for open events and reports the names of files opened there. The
 * constructor sets up the watch, Take drains pending events without blocking, and the destructor
 * closes the descriptor.
 */
#include "opened_files.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace kelvarin::testing {

OpenedFiles::OpenedFiles(const QString& folder)
    : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor_ < 0 ||
        inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
        failure_ = QStringLiteral("inotify: ") + qt_error_string(errno);
}

OpenedFiles::~OpenedFiles()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

QStringList OpenedFiles::Take()
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(descriptor_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Skips nameless events, which are about the folder itself, and events for subfolders.
            // Each record is its header plus len name bytes.
            if (event->len > 0 && !(event->mask & IN_ISDIR))
                names << QFile::decodeName(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

}  // namespace kelvarin::testing
