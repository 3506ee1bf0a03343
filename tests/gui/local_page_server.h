#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace kelvarin::testing {

// Serves one small HTML page at "/" on the loopback interface, so that the
// web view loads a real page without reaching outside the machine. Other
// paths (a favicon) get 404.
class LocalPageServer final {
public:
    explicit LocalPageServer(QByteArray html);
    Q_DISABLE_COPY_MOVE(LocalPageServer)

    QUrl PageUrl() const;

    // How often the page itself was requested.
    qsizetype PageRequests() const { return paths_.count(QStringLiteral("/")); }

private:
    void Accept();
    void Answer(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray html_;
    QStringList paths_;
};

}  // namespace kelvarin::testing
