/*
 * A minimal HTTP server on the loopback interface. The constructor listens on a free port and
 * connects newConnection to Accept. Accept hooks each socket's readyRead to Answer. Answer waits
 * until the request head is complete, records the path, replies with the page or a 404, and closes
 * the connection. Sockets delete themselves once disconnected.
 */
#include "local_page_server.h"

#include <QTcpSocket>

#include <utility>

namespace kelvarin::testing {
namespace {

QByteArray Response(const QByteArray& status, const QByteArray& body)
{
    // Content-Length is the body's byte count. Connection: close tells the client not to reuse the
    // socket, since each answer ends the connection.
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

LocalPageServer::LocalPageServer(QByteArray html) : html_(std::move(html))
{
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    // Without a listening socket no web test could load its page, so failure is fatal.
    if (!server_.listen(QHostAddress::LocalHost))
        qFatal("cannot serve the test page on loopback: %s", qPrintable(server_.errorString()));
}

QUrl LocalPageServer::PageUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
}

void LocalPageServer::Accept()
{
    // One signal may stand for several waiting connections, so the loop drains them all.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket] { Answer(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Answers once the request's head is complete; the body of a GET is empty.
void LocalPageServer::Answer(QTcpSocket* socket)
{
    // Peek leaves the bytes buffered, so a head that arrives in pieces builds up over several
    // readyRead calls until the blank line appears.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    if (!head.contains("\r\n\r\n"))
        return;
    socket->readAll();
    // "GET /x HTTP/1.1" splits into three words with the path second. A request line with no space
    // yields an empty path and a 404.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path =
        requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // Every path is recorded, but PageRequests counts only "/".
    paths_.append(path);
    socket->write(path == QStringLiteral("/") ? Response("200 OK", html_)
                                              : Response("404 Not Found", "<p>not here</p>"));
    socket->disconnectFromHost();
}

}  // namespace kelvarin::testing
