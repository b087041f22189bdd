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

// A quitting instance answers what it still holds for at most this long, so that ending never waits on a flood.
constexpr auto kClosingBudget = std::chrono::milliseconds(500);

struct Connection {
    int fd = -1;
    std::string received;
    std::string unsent;
    Clock::time_point deadline;
    bool answered = false;
    bool closing = false;
    // The line waits to be handed over under this ticket; its answer follows once it is (0: not waiting).
    std::uint64_t ticket = 0;
};

// Reads and drops what the sender wrote that was never read, so that closing does not reset the connection
// before the sender has read its answer.
void discardUnread(int fd) {
    char chunk[4096];
    while (::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

// Lines taken in and not yet handed over, shared by the connection thread (which adds) and the server's thread
// (which takes all that wait at once). Bounded: past kMaxPendingLines a sender is answered "busy". A sender is
// told "ok" only once its line has been handed to the receivers: a line taken in but dropped because the instance
// ended is answered "busy" instead, and the sender, finding no instance then, starts the next one with it.
struct InstanceServer::Pending {
    struct Line {
        std::string text;
        std::uint64_t ticket = 0;
    };
    std::mutex mutex;
    std::deque<Line> lines;
    // Tickets of lines handed over, for the connection thread to answer.
    std::vector<std::uint64_t> handedOver;
    std::uint64_t nextTicket = 1;
    int wakeFd = -1;
    bool drainPosted = false;
    bool closed = false;

    // Called with the mutex held.
    void wakeWorker() const {
        if (wakeFd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
    }
};

// The thread that owns the listening socket and every connection. Each connection gets one line and a short life:
// a line that cannot be taken (busy, too long) is answered at once; a line taken in is answered "ok" once the
// server's thread has handed it over, and the connection closed. It never touches Qt objects itself;
// `onFirstPending` asks the server's thread to start taking lines.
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
        if (c.answered && c.ticket == 0) c.closing = true;
    }

    // Takes the line in unless too many wait already: its ticket, or 0 when the sender is to be told "busy".
    std::uint64_t takeIn(std::string line) {
        bool wake = false;
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(pending->mutex);
            if (pending->closed || int(pending->lines.size()) >= instance::kMaxPendingLines) return 0;
            ticket = pending->nextTicket++;
            pending->lines.push_back({std::move(line), ticket});
            wake = !pending->drainPosted;
            pending->drainPosted = true;
        }
        if (wake && onFirstPending) onFirstPending();
        return ticket;
    }

    // The sender of a waiting line gave up: the line is taken back unless it is being handed over already.
    void withdraw(std::uint64_t ticket) {
        std::lock_guard lock(pending->mutex);
        std::erase_if(pending->lines, [ticket](const Pending::Line& l) { return l.ticket == ticket; });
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
                // "ping" only asks whether an instance lives here: nothing to act on. A sender that has already
                // hung up gave up waiting and told its caller the line was not taken: acting on it now would make
                // that answer false.
                if (senderHungUp(c.fd)) {
                    c.closing = true;
                } else if (c.received == "ping") {
                    answer(c, "ok\n");
                } else if (const std::uint64_t ticket = takeIn(std::move(c.received))) {
                    // Its answer waits for the hand-over; the sender's own time limit bounds the wait.
                    c.answered = true;
                    c.received.clear();
                    c.ticket = ticket;
                    c.deadline = Clock::time_point::max();
                } else {
                    answer(c, "busy\n");
                }
            } else if (nl != std::string::npos || c.received.size() > size_t(instance::kMaxLineBytes)) {
                answer(c, "too-long\n");
            }
        }
        if (ended && c.ticket == 0) c.closing = true;
    }

    // Answers "ok" to the senders whose lines were handed over.
    void answerHandedOver(std::vector<Connection>& connections) {
        std::vector<std::uint64_t> tickets;
        {
            std::lock_guard lock(pending->mutex);
            tickets.swap(pending->handedOver);
        }
        if (tickets.empty()) return;
        for (Connection& c : connections) {
            if (c.ticket == 0 || std::find(tickets.begin(), tickets.end(), c.ticket) == tickets.end()) continue;
            c.ticket = 0;
            c.unsent = "ok\n";
            sendPending(c);
        }
    }

    static bool isWaiting(const Connection& c) { return c.ticket != 0; }

    // The instance ends: senders whose lines were handed over hear "ok", every other one "busy" (nothing of
    // theirs was acted on), those still in the listen queue included, within a bounded time.
    void closeAll(std::vector<Connection>& connections) {
        answerHandedOver(connections);
        const Clock::time_point giveUp = Clock::now() + kClosingBudget;
        auto refuse = [](Connection& c) {
            if (!c.closing && (!c.answered || c.ticket != 0)) {
                c.ticket = 0;
                c.unsent = "busy\n";
            }
            if (!c.closing && !c.unsent.empty()) [[maybe_unused]]
                auto n = ::send(c.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            discardUnread(c.fd);
            ::close(c.fd);
        };
        for (Connection& c : connections) refuse(c);
        connections.clear();
        open = 0;
        while (Clock::now() < giveUp) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            Connection c;
            c.fd = fd;
            refuse(c);
        }
    }

    void run() {
        std::vector<Connection> connections;
        std::vector<pollfd> fds;
        while (!stopping) {
            fds.clear();
            fds.push_back({wakeFd, POLLIN, 0});
            const int reading = int(std::count_if(connections.begin(), connections.end(),
                                                  [](const Connection& c) { return !isWaiting(c); }));
            const bool accepting = reading < instance::kMaxConnections;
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
            if (stopping) break;
            const Clock::time_point now = Clock::now();
            for (size_t i = 0; i < connections.size(); ++i) {
                Connection& c = connections[i];
                const short revents = fds[i + 2].revents;
                if (!c.answered && (revents & (POLLIN | POLLHUP | POLLERR))) readFrom(c);
                if (c.answered && (revents & (POLLHUP | POLLERR))) {
                    if (isWaiting(c)) withdraw(c.ticket);
                    c.closing = true;
                }
                if (!c.closing && (revents & POLLOUT)) sendPending(c);
                if (now >= c.deadline) c.closing = true;
            }
            answerHandedOver(connections);
            for (auto it = connections.begin(); it != connections.end();) {
                if (it->closing) {
                    ::close(it->fd);
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
            if (accepting && (fds[1].revents & POLLIN)) {
                // Bounded in one pass, so that a steady stream of senders cannot keep this thread from its other
                // work, a request to stop among it.
                int room = instance::kMaxConnections - reading;
                for (int taken = 0; room > 0 && taken < instance::kMaxConnections && !stopping; ++taken) {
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
                    if (!isWaiting(c)) --room;
                    connections.push_back(std::move(c));
                }
            }
            open = int(connections.size());
        }
        closeAll(connections);
    }
};

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), pending_(std::make_shared<Pending>()) {}

InstanceServer::~InstanceServer() { close(); }

void InstanceServer::close() {
    if (!worker_) return;
    // Gone from the folder first: a sender from now on finds no instance and starts the next one, and the
    // connections still queued are a bounded number that the ending thread answers.
    ::unlink(path_.toLocal8Bit().constData());
    {
        // An ending instance acts on nothing more.
        std::lock_guard lock(pending_->mutex);
        pending_->closed = true;
    }
    worker_.reset();
    {
        std::lock_guard lock(pending_->mutex);
        pending_->lines.clear();
        pending_->handedOver.clear();
        pending_->wakeFd = -1;
        pending_->drainPosted = false;
    }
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
        pending_->wakeFd = worker->wakeFd;
    }
    worker->pending = pending_;
    worker->onFirstPending = [this] { QMetaObject::invokeMethod(this, &InstanceServer::drain, Qt::QueuedConnection); };
    path_ = path;
    worker_ = std::move(worker);
    worker_->start();
    return true;
}

void InstanceServer::drain() {
    std::deque<Pending::Line> lines;
    const std::shared_ptr<Pending> pending = pending_;
    {
        std::lock_guard lock(pending->mutex);
        lines.swap(pending->lines);
        pending->drainPosted = false;
    }
    // Their senders are told "ok" now, just before the lines reach the receivers: a line is acknowledged only
    // when it is sure to be acted on, and the sender does not wait for what it starts (a glow, the studio).
    auto handOver = [&](const std::vector<std::uint64_t>& tickets) {
        std::lock_guard lock(pending->mutex);
        if (pending->closed) return;
        pending->handedOver.insert(pending->handedOver.end(), tickets.begin(), tickets.end());
        pending->wakeWorker();
    };
    // Every line waiting, in this one turn: taken a line per turn of the event loop (each turn may also draw a
    // frame of a glow), a burst would keep its senders waiting for places in the queue. Consecutive URLs go out
    // together so that their receiver can treat a burst as one.
    QStringList urls;
    std::vector<std::uint64_t> urlTickets;
    auto flushURLs = [&] {
        if (urls.isEmpty()) return;
        handOver(std::exchange(urlTickets, {}));
        emit urlsReceived(std::exchange(urls, {}));
    };
    // A receiver may end the server (the application quitting): an ending instance acts on nothing more, and the
    // senders of what is left are told it was not taken.
    QPointer<InstanceServer> self(this);
    auto ended = [&] { return !self || !worker_; };
    for (const Pending::Line& line : lines) {
        if (ended()) return;
        const QByteArray bytes = QByteArray::fromStdString(line.text);
        if (bytes.startsWith("url ")) {
            urls << QString::fromUtf8(bytes.mid(4));
            urlTickets.push_back(line.ticket);
            continue;
        }
        flushURLs();
        if (ended()) return;
        handOver({line.ticket});
        if (bytes.startsWith("action ")) {
            emit actionReceived(QString::fromUtf8(bytes.mid(7)));
        } else if (bytes == "reopen") {
            emit reopenRequested();
        }
        // Unknown lines are acknowledged and otherwise ignored.
    }
    if (!ended()) flushURLs();
}

} // namespace vo
