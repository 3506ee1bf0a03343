#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kelvarin::testing {

// Stands in as the desktop's handler of an address scheme and keeps what it was asked to open.
class UrlRecorder final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<QUrl>& Opened() const { return opened_; }

    // Called by name, as QDesktopServices calls a scheme's handler.
    Q_INVOKABLE void Open(const QUrl& url) { opened_.append(url); }

private:
    QList<QUrl> opened_;
};

}  // namespace kelvarin::testing
