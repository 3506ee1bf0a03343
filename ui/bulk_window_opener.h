#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kelvarin {
class MainWindow;
class TableSource;
}  // namespace kelvarin

// The bulk windows of the main window: opened by its 批量查询 command, by
// files named on the command line and by files dropped on either window;
// each a top-level window of its own, all closed with the main window.
namespace kelvarin::bulk {

class BulkWindow;

class BulkWindows final : public QObject {
    Q_OBJECT

public:
    // Owned by `mainWindow`, whose command and drops it serves from then on;
    // `tables` must outlive it.
    BulkWindows(MainWindow& mainWindow, const TableSource& tables);
    // Closes the windows still open.
    ~BulkWindows() override;
    Q_DISABLE_COPY_MOVE(BulkWindows)

    // A new window, shown, reading `path`; empty: waiting for a paste.
    BulkWindow* Open(const QString& path = {});
    // The windows open, in the order opened.
    QList<BulkWindow*> Windows() const;

private:
    MainWindow& mainWindow_;
    const TableSource& tables_;
    QList<QPointer<BulkWindow>> windows_;
};

}  // namespace kelvarin::bulk
