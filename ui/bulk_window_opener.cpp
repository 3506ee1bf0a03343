/*
 * Keeps the bulk windows opened from the main window. The constructor hands the main window an
 * opener, Open creates, tracks and shows a top-level window, and a list of guarded pointers lets
 * the destructor and Windows deal only with windows still alive.
 */
#include "bulk_window_opener.h"

#include "bulk_window.h"
#include "main_window.h"

namespace kelvarin::bulk {

BulkWindows::BulkWindows(MainWindow& mainWindow, const TableSource& tables)
    : QObject(&mainWindow), mainWindow_(mainWindow), tables_(tables)
{
    mainWindow.SetBulkOpener([this](const QString& path) { Open(path); });
}

BulkWindows::~BulkWindows()
{
    // A QPointer turns null once its window is destroyed elsewhere, so deleting it is then a
    // no-op.
    for (const QPointer<BulkWindow>& window : windows_)
        delete window.data();
}

BulkWindow* BulkWindows::Open(const QString& path)
{
    // No parent: a window of its own, which the window manager lists and
    // stacks apart from the main window.
    auto* window = new BulkWindow(tables_, mainWindow_.AutoAdjust());
    // Drops the pointers of windows already destroyed, so the list grows only by windows that may
    // still be open.
    windows_.removeAll(nullptr);
    windows_.append(window);
    connect(window, &BulkWindow::moreFilesDropped, this, [this](const QStringList& paths) {
        // Each dropped file gets a new window of its own.
        for (const QString& dropped : paths)
            Open(dropped);
    });
    window->show();
    window->raise();
    window->activateWindow();
    // The window is shown and raised before reading starts, so it is on screen while the file is
    // read.
    if (!path.isEmpty())
        window->OpenFile(path);
    return window;
}

QList<BulkWindow*> BulkWindows::Windows() const
{
    QList<BulkWindow*> open;
    for (const QPointer<BulkWindow>& window : windows_)
        if (window)
            open.append(window.data());
    return open;
}

}  // namespace kelvarin::bulk
