#include "platform/InstanceChannel.h"

#include <QLocalSocket>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vo {

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.setMaxPendingConnections(instance::kMaxConnections);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::acceptPending);
}

InstanceServer::~InstanceServer() { server_.close(); }

bool InstanceServer::listen(const QString& path) {
    if (path.isEmpty()) return false;
    // Two launches at once must not both become the instance: decide under a lock beside the socket.
    QByteArray lockPath = (path + QStringLiteral(".lock")).toLocal8Bit();
    int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd >= 0) flock(lockFd, LOCK_EX);
    bool ok = false;
    // Someone answers there: a live instance. Nobody answers: nothing, or a leftover of a killed one.
    if (instance::forward(path.toStdString(), "ping", 1000) == instance::ForwardResult::noInstance) {
        QLocalServer::removeServer(path);
        ok = server_.listen(path);
    }
    if (lockFd >= 0) {
        flock(lockFd, LOCK_UN);
        ::close(lockFd);
    }
    return ok;
}

void InstanceServer::acceptPending() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (connections_ >= instance::kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            --connections_;
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine(instance::kMaxLineBytes + 2);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        line.chop(1);
        // Answer before acting: the sender waits for this, and what the line starts (a glow) can take a while.
        socket->write("ok\n");
        socket->flush();
        if (line.startsWith("url ")) {
            emit urlReceived(QString::fromUtf8(line.mid(4)));
        } else if (line.startsWith("action ")) {
            emit actionReceived(QString::fromUtf8(line.mid(7)));
        } else if (line == "reopen") {
            emit reopenRequested();
        }
        // "ping" and unknown lines are acknowledged and otherwise ignored.
    }
    // A partial line that already exceeds the limit will never be accepted.
    if (socket->bytesAvailable() > instance::kMaxLineBytes) socket->abort();
}

} // namespace vo
