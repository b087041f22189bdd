#include "platform/InstanceChannel.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <deque>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <utility>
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
    bool answered = false;
    bool closing = false;
};

} // namespace

// Lines taken in and not yet acted on, shared by the connection thread (which adds) and the server's thread
// (which takes all that wait at once). Bounded: past kMaxPendingLines a sender is answered "busy".
struct InstanceServer::Pending {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool drainPosted = false;
    bool closed = false;
};

// The thread that owns the listening socket and every connection. Each connection gets one line and a short life:
// the line is answered at once (taken in, busy or too long) and the connection closed. It never touches Qt objects
// itself; `onFirstPending` asks the server's thread to start taking lines.
struct InstanceServer::Worker {
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> open{0};
    std::shared_ptr<Pending> pending;
    std::function<void()> onFirstPending;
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
        // Answered and the answer is out: the connection has had its one request.
        if (c.answered) c.closing = true;
    }

    // Takes the line in unless too many wait already; answers what the sender is told.
    const char* takeIn(std::string line) {
        bool wake = false;
        {
            std::lock_guard lock(pending->mutex);
            if (pending->closed || int(pending->lines.size()) >= instance::kMaxPendingLines) return "busy\n";
            pending->lines.push_back(std::move(line));
            wake = !pending->drainPosted;
            pending->drainPosted = true;
        }
        if (wake && onFirstPending) onFirstPending();
        return "ok\n";
    }

    // Both directions closed by the peer (POLLHUP); a sender that only shut its writing side still waits.
    static bool senderHungUp(int fd) {
        pollfd p{fd, POLLOUT, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR));
    }

    void answer(Connection& c, const char* reply) {
        c.answered = true;
        c.received.clear();
        c.unsent = reply;
        sendPending(c);
    }

    void readFrom(Connection& c) {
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
            // Whatever follows the one line is not read: the connection is answered and closed.
            if (c.answered) continue;
            c.received.append(chunk, size_t(n));
            if (c.received.size() > size_t(instance::kMaxLineBytes)) break; // checked below
        }
        if (!c.answered) {
            const size_t nl = c.received.find('\n');
            if (nl != std::string::npos && nl <= size_t(instance::kMaxLineBytes)) {
                c.received.resize(nl);
                // Answer before acting: the sender waits for this, and what the line starts (a glow) can take a
                // while.
                // "ping" only asks whether an instance lives here: nothing to act on. A sender that has already
                // hung up gave up waiting and told its caller the line was not taken: acting on it now would make
                // that answer false.
                if (senderHungUp(c.fd))
                    c.closing = true;
                else
                    answer(c, c.received == "ping" ? "ok\n" : takeIn(std::move(c.received)));
            } else if (nl != std::string::npos || c.received.size() > size_t(instance::kMaxLineBytes)) {
                answer(c, "too-long\n");
            }
        }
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
                fds.push_back({c.fd, short((c.answered ? 0 : POLLIN) | (c.unsent.empty() ? 0 : POLLOUT)), 0});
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
                if (!c.answered && (revents & (POLLIN | POLLHUP | POLLERR))) readFrom(c);
                if (c.answered && (revents & (POLLHUP | POLLERR))) c.closing = true;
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
                    // The whole life of the connection, not renewed by anything it sends.
                    c.deadline = now + std::chrono::milliseconds(instance::kLineDeadlineMs);
                    // A sender often writes its line together with connecting: take it in at once.
                    readFrom(c);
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

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), pending_(std::make_shared<Pending>()) {}

InstanceServer::~InstanceServer() { close(); }

void InstanceServer::close() {
    if (!worker_) return;
    worker_.reset();
    {
        // An ending instance acts on nothing more.
        std::lock_guard lock(pending_->mutex);
        pending_->closed = true;
        pending_->lines.clear();
        pending_->drainPosted = false;
    }
    ::unlink(path_.toLocal8Bit().constData());
}

int InstanceServer::openConnections() const { return worker_ ? worker_->open.load() : 0; }

int InstanceServer::pendingLines() const {
    std::lock_guard lock(pending_->mutex);
    return int(pending_->lines.size());
}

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

    {
        std::lock_guard lock(pending_->mutex);
        pending_->closed = false;
    }
    worker->pending = pending_;
    worker->onFirstPending = [this] { QMetaObject::invokeMethod(this, &InstanceServer::drain, Qt::QueuedConnection); };
    path_ = path;
    worker_ = std::move(worker);
    worker_->start();
    return true;
}

void InstanceServer::drain() {
    std::deque<std::string> lines;
    {
        std::lock_guard lock(pending_->mutex);
        lines.swap(pending_->lines);
        pending_->drainPosted = false;
    }
    // Every line waiting, in this one turn: taken a line per turn of the event loop (each turn may also draw a
    // frame of a glow), a burst would keep its senders waiting for places in the queue. Consecutive URLs go out
    // together so that their receiver can treat a burst as one.
    QStringList urls;
    auto flushURLs = [&] {
        if (urls.isEmpty()) return;
        emit urlsReceived(std::exchange(urls, {}));
    };
    // A receiver may end the server (the application quitting): an ending instance acts on nothing more.
    QPointer<InstanceServer> self(this);
    auto ended = [&] { return !self || !worker_; };
    for (const std::string& line : lines) {
        if (ended()) return;
        const QByteArray bytes = QByteArray::fromStdString(line);
        if (bytes.startsWith("url ")) {
            urls << QString::fromUtf8(bytes.mid(4));
            continue;
        }
        flushURLs();
        if (ended()) return;
        if (bytes.startsWith("action ")) {
            emit actionReceived(QString::fromUtf8(bytes.mid(7)));
        } else if (bytes == "reopen") {
            emit reopenRequested();
        }
        // "ping" and unknown lines are acknowledged and otherwise ignored.
    }
    if (!ended()) flushURLs();
}

} // namespace vo
