#include "platform/InstanceChannel.h"

#include <QByteArray>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vo {

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    int fd = -1;
    std::string received;
    std::string unsent;
    Clock::time_point deadline;
    bool closing = false;
};

} // namespace

// The thread that owns the listening socket and every connection. It answers each complete line at once and
// hands the line on through `onLine`; it never touches Qt objects itself.
struct InstanceServer::Worker {
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> open{0};
    std::function<void(std::string)> onLine;
    std::thread thread;

    ~Worker() {
        if (thread.joinable()) {
            stopping = true;
            const std::uint64_t one = 1;
            [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
            thread.join();
        }
        if (listenFd >= 0) ::close(listenFd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    void start() {
        thread = std::thread([this] { run(); });
    }

    static void sendPending(Connection& c) {
        while (!c.unsent.empty()) {
            ssize_t n = ::send(c.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                c.closing = true;
                return;
            }
            c.unsent.erase(0, size_t(n));
        }
    }

    void readFrom(Connection& c, Clock::time_point now) {
        char chunk[4096];
        bool ended = false;
        for (;;) {
            ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                ended = true;
                break;
            }
            c.received.append(chunk, size_t(n));
            if (c.received.size() > size_t(instance::kMaxLineBytes) * 4) break; // checked below
        }
        size_t start = 0;
        for (size_t nl; (nl = c.received.find('\n', start)) != std::string::npos; start = nl + 1) {
            if (nl - start > size_t(instance::kMaxLineBytes)) {
                c.closing = true;
                return;
            }
            // Answer before acting: the sender waits for this, and what the line starts (a glow) can take a while.
            c.unsent += "ok\n";
            sendPending(c);
            if (onLine) onLine(c.received.substr(start, nl - start));
            c.deadline = now + std::chrono::milliseconds(instance::kLineDeadlineMs);
        }
        c.received.erase(0, start);
        // A partial line that already exceeds the limit will never be accepted.
        if (c.received.size() > size_t(instance::kMaxLineBytes)) c.closing = true;
        if (ended) c.closing = true;
    }

    void run() {
        std::vector<Connection> connections;
        std::vector<pollfd> fds;
        while (!stopping) {
            fds.clear();
            fds.push_back({wakeFd, POLLIN, 0});
            const bool accepting = int(connections.size()) < instance::kMaxConnections;
            fds.push_back({accepting ? listenFd : -1, POLLIN, 0});
            Clock::time_point nearest = Clock::time_point::max();
            for (const Connection& c : connections) {
                fds.push_back({c.fd, short(POLLIN | (c.unsent.empty() ? 0 : POLLOUT)), 0});
                nearest = std::min(nearest, c.deadline);
            }
            int timeout = -1;
            if (nearest != Clock::time_point::max()) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - Clock::now()).count();
                timeout = int(std::clamp<long long>(left + 1, 0, instance::kLineDeadlineMs));
            }
            if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) break;
            if (fds[0].revents & POLLIN) {
                std::uint64_t count;
                [[maybe_unused]] auto n = ::read(wakeFd, &count, sizeof count);
            }
            const Clock::time_point now = Clock::now();
            for (size_t i = 0; i < connections.size(); ++i) {
                Connection& c = connections[i];
                const short revents = fds[i + 2].revents;
                if (revents & (POLLIN | POLLHUP | POLLERR)) readFrom(c, now);
                if (!c.closing && (revents & POLLOUT)) sendPending(c);
                if (now >= c.deadline) c.closing = true;
            }
            for (auto it = connections.begin(); it != connections.end();) {
                if (it->closing) {
                    ::close(it->fd);
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
            if (accepting && (fds[1].revents & POLLIN)) {
                while (int(connections.size()) < instance::kMaxConnections) {
                    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0) break;
                    Connection c;
                    c.fd = fd;
                    c.deadline = now + std::chrono::milliseconds(instance::kLineDeadlineMs);
                    // A sender often writes its line together with connecting: take it in at once.
                    readFrom(c, now);
                    if (c.closing) {
                        ::close(fd);
                        continue;
                    }
                    connections.push_back(std::move(c));
                }
            }
            open = int(connections.size());
        }
        for (Connection& c : connections) ::close(c.fd);
        open = 0;
    }
};

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() { close(); }

void InstanceServer::close() {
    if (!worker_) return;
    worker_.reset();
    ::unlink(path_.toLocal8Bit().constData());
}

int InstanceServer::openConnections() const { return worker_ ? worker_->open.load() : 0; }

bool InstanceServer::listen(const QString& path) {
    if (path.isEmpty() || worker_) return false;
    const QByteArray file = path.toLocal8Bit();
    sockaddr_un addr{};
    if (size_t(file.size()) >= sizeof(addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, file.constData(), size_t(file.size()) + 1);

    // Two launches at once must not both become the instance: decide under a lock beside the socket.
    const QByteArray lockPath = file + ".lock";
    int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd >= 0) flock(lockFd, LOCK_EX);
    auto unlock = [&] {
        if (lockFd >= 0) {
            flock(lockFd, LOCK_UN);
            ::close(lockFd);
        }
    };
    // Someone answers there: a live instance. Nobody answers: nothing, or a leftover of a killed one.
    if (instance::forward(file.toStdString(), "ping", 1000) != instance::ForwardResult::noInstance) {
        unlock();
        return false;
    }
    ::unlink(file.constData());
    auto worker = std::make_unique<Worker>();
    worker->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    worker->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool ok = worker->listenFd >= 0 && worker->wakeFd >= 0;
    // Only this user may connect (the folder is private too). The socket's mode is set before it is bound, so
    // the file never exists with a wider one.
    ok = ok && ::fchmod(worker->listenFd, 0600) == 0;
    ok = ok && ::bind(worker->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    // A long queue: many hooks may fire at the same moment, and each waits there until a place is free.
    ok = ok && ::listen(worker->listenFd, SOMAXCONN) == 0;
    unlock();
    if (!ok) return false;

    worker->onLine = [this](std::string line) {
        QMetaObject::invokeMethod(
            this, [this, line = QByteArray::fromStdString(line)] { deliver(line); }, Qt::QueuedConnection);
    };
    path_ = path;
    worker_ = std::move(worker);
    worker_->start();
    return true;
}

void InstanceServer::deliver(const QByteArray& line) {
    if (line.startsWith("url ")) {
        emit urlReceived(QString::fromUtf8(line.mid(4)));
    } else if (line.startsWith("action ")) {
        emit actionReceived(QString::fromUtf8(line.mid(7)));
    } else if (line == "reopen") {
        emit reopenRequested();
    }
    // "ping" and unknown lines are acknowledged and otherwise ignored.
}

} // namespace vo
