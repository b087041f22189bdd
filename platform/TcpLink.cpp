/*
 * Runs one TCP connection across two threads. The handle keeps its state in a Core on the GUI
 * thread, while a Worker on the network thread owns the socket. Calls travel to the worker as
 * posted tasks, and events come back as queued calls that look at the Core before they reach a
 * callback. Incoming data needs permission: a receive arms the worker and each delivery disarms
 * it. Sends wait in a queue until the socket reports their bytes as written. start() has to come
 * first, since it creates the worker.
 */
#include "platform/TcpLink.h"

#include "platform/NetworkThread.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vo {

// GUI-thread side: the handle the worker's events are delivered to, while it listens.
struct TcpLink::Core {
    // Cleared by the handle's destructor; an event already queued then finds null and is dropped.
    TcpLink* owner = nullptr;
    State state = State::setup;
};

namespace {

using LinkCore = TcpLink::Core;

// Runs `work` on the GUI thread if the handle still listens then.
void toLinkOwner(const std::weak_ptr<LinkCore>& core, std::function<void(LinkCore&)> work) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [core, work = std::move(work)] {
            // Locked and checked only when the call runs on the GUI thread, because the handle may
            // be cancelled or destroyed while it waits in the event queue. The lock also keeps the
            // Core alive if the callback destroys the handle.
            auto c = core.lock();
            if (c && c->owner && c->state != TcpLink::State::cancelled) work(*c);
        },
        Qt::QueuedConnection);
}

} // namespace

// Network-thread side: the socket and its bookkeeping.
struct TcpLink::Worker {
    std::weak_ptr<LinkCore> core;
    TcpEndpoint endpoint;
    Options options;
    QTcpSocket* socket = nullptr;
    QTimer* connectTimer = nullptr;
    bool connected = false;
    // Set by a receive and cleared by the one delivery that answers it.
    bool armed = false;
    bool ended = false;                                              // the peer closed its side
    bool failed = false;                                             // an error after the link was up
    bool finished = false;                                           // the end or error was handed over
    std::deque<std::pair<qint64, std::function<void(bool)>>> writes; // bytes still to write per send

    ~Worker() {
        if (socket) {
            // Signals are cut before abort(), which could otherwise call back into a worker that
            // is being destroyed.
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
            socket->abort();
            delete socket;
        }
        delete connectTimer;
    }

    void post(std::function<void(LinkCore&)> work) { toLinkOwner(core, std::move(work)); }

    void reportState(State state) {
        post([state](LinkCore& c) {
            if (c.state == State::failed) return; // a link that failed stays failed
            c.state = state;
            if (c.owner->onState) c.owner->onState(state);
        });
    }

    void start(QObject* context) {
        socket = new QTcpSocket(context);
        // With a bounded buffer Qt stops reading when it is full, so TCP flow control slows the
        // peer while no receive is armed.
        socket->setReadBufferSize(options.maxReadBytes);
        QObject::connect(socket, &QTcpSocket::connected, socket, [this] { onConnected(); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { deliver(); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 n) { onWritten(n); });
        // A disconnect only marks the end. deliver() still hands over buffered bytes first and
        // reports the end once they are gone.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] {
            ended = true;
            deliver();
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                         [this](QAbstractSocket::SocketError error) { onError(error); });
        if (options.connectTimeoutMs > 0) {
            connectTimer = new QTimer;
            connectTimer->setSingleShot(true);
            // The socket is the context object of this connection, so the timeout cannot fire into
            // a deleted socket.
            QObject::connect(connectTimer, &QTimer::timeout, socket, [this] {
                if (connected) return;
                // Silencing the socket before abort() leaves a single report of the timeout, the
                // failed state below.
                QObject::disconnect(socket, nullptr, nullptr, nullptr);
                socket->abort();
                failWrites();
                reportState(State::failed);
            });
            connectTimer->start(options.connectTimeoutMs);
        }
        QHostAddress address(QString::fromStdString(endpoint.host));
        // A link-local IPv6 address is ambiguous without its interface, so the scope is set before
        // connecting.
        if (!endpoint.interfaceName.empty()) address.setScopeId(QString::fromStdString(endpoint.interfaceName));
        reportState(State::preparing);
        socket->connectToHost(address, endpoint.port);
    }

    void onConnected() {
        connected = true;
        if (connectTimer) connectTimer->stop();
        if (options.keepAlive) {
            socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
            const int fd = int(socket->socketDescriptor());
            const int idle = options.keepAliveIdleSeconds;
            // Qt's option only switches keep-alive on; the idle time before the first probe has to
            // be set on the raw descriptor.
            if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        }
        reportState(State::ready);
        // start() arms the first receive before the connection exists, so anything that has
        // already arrived is delivered now.
        deliver();
    }

    void onError(QAbstractSocket::SocketError error) {
        // Qt reports an orderly close by the peer as an error; here it counts as the normal end of
        // the stream.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            ended = true;
            deliver();
            return;
        }
        failWrites();
        // A failed connection attempt is told through the state alone, since deliver() hands
        // nothing to onReceive before the link was up.
        if (!connected) {
            if (connectTimer) connectTimer->stop();
            reportState(State::failed);
            return;
        }
        // The flag is set before deliver(), so an armed receive with an empty buffer learns of the
        // failure at once. With bytes still buffered it gets those, and the next receive gets the
        // failure.
        failed = true;
        deliver();
        reportState(State::failed);
    }

    void arm() {
        armed = true;
        deliver();
    }

    // Hands over one chunk, or the end, to an armed receive.
    void deliver() {
        // Called after every event that could satisfy a receive. It does nothing until one is
        // armed, and nothing more once the end was handed over.
        if (!armed || finished || !connected) return;
        if (socket->bytesAvailable() > 0) {
            QByteArray data = socket->read(options.maxReadBytes);
            // Disarmed before posting, so further readyRead signals leave their bytes in the
            // buffer until receive() is called again.
            armed = false;
            post([bytes = data.toStdString()](LinkCore& c) {
                if (c.owner->onReceive) c.owner->onReceive(bytes, false, false);
            });
            return;
        }
        if (ended || failed) {
            armed = false;
            finished = true;
            // Both flags can be set, because a disconnect may follow an error; the failure then
            // wins and `ended` is reported as false.
            const bool e = ended && !failed, f = failed;
            // Sends still waiting are answered with false before the end itself is posted.
            failWrites();
            post([e, f](LinkCore& c) {
                if (c.owner->onReceive) c.owner->onReceive(std::string(), e, f);
            });
        }
    }

    void send(const std::string& bytes, std::function<void(bool)> done) {
        if (!connected || finished || socket->state() != QAbstractSocket::ConnectedState) {
            post([done](LinkCore&) { done(false); });
            return;
        }
        const qint64 written = socket->write(bytes.data(), qint64(bytes.size()));
        if (written != qint64(bytes.size())) {
            post([done](LinkCore&) { done(false); });
            return;
        }
        // write() only buffers the bytes, so the callback is kept until onWritten() has counted
        // them all. Success means they went to the system's socket, not that the peer has read
        // them.
        writes.emplace_back(written, std::move(done));
    }

    void onWritten(qint64 n) {
        // One report can cover several sends or part of one. With sends of 100 and 50 bytes
        // queued, a report of 120 completes the first and leaves 30 of the second.
        while (n > 0 && !writes.empty()) {
            auto& front = writes.front();
            const qint64 take = std::min(n, front.first);
            front.first -= take;
            n -= take;
            if (front.first == 0) {
                auto done = std::move(front.second);
                writes.pop_front();
                post([done](LinkCore&) { done(true); });
            }
        }
    }

    void failWrites() {
        while (!writes.empty()) {
            auto done = std::move(writes.front().second);
            writes.pop_front();
            post([done](LinkCore&) { done(false); });
        }
    }
};

TcpLink::TcpLink(NetworkThread& thread, TcpEndpoint endpoint, Options options)
    : thread_(thread.queue()), endpoint_(std::move(endpoint)), options_(options), core_(std::make_shared<LinkCore>()),
      worker_(std::make_shared<Worker*>(nullptr)) {
    // The handle is registered by address, which is one reason it can be neither copied nor moved.
    core_->owner = this;
}

TcpLink::~TcpLink() {
    core_->owner = nullptr;
    auto worker = worker_;
    // The task captures the shared slot, not the handle, which is gone by the time it runs. After
    // cancel() the slot is already null and the delete does nothing.
    thread_->post([worker] {
        delete *worker;
        *worker = nullptr;
    });
}

void TcpLink::start() {
    // A link starts once; later calls, and a start after cancel(), are ignored.
    if (core_->state != State::setup) return;
    core_->state = State::preparing;
    auto worker = worker_;
    auto* w = new Worker;
    w->core = core_;
    w->endpoint = endpoint_;
    w->options = options_;
    auto queue = thread_;
    thread_->post([worker, w, queue] {
        *worker = w;
        // The socket must be created on the thread that uses it, so the worker is only filled with
        // values above and started here.
        w->start(queue->context());
        w->arm();
    });
}

void TcpLink::receive() {
    auto worker = worker_;
    thread_->post([worker] {
        // The slot is null before the worker exists and after it was deleted; the request is then
        // dropped.
        if (*worker) (*worker)->arm();
    });
}

void TcpLink::send(std::string bytes, std::function<void(bool ok)> done) {
    auto worker = worker_;
    // The answer comes back through the handle, so a cancelled link answers nothing.
    thread_->post([worker, bytes = std::move(bytes), done = std::move(done)]() mutable {
        if (*worker) (*worker)->send(bytes, std::move(done));
    });
}

void TcpLink::cancel() {
    if (core_->state == State::cancelled) return;
    // Set at once on the GUI thread, so events already queued are discarded even though the worker
    // is deleted later.
    core_->state = State::cancelled;
    auto worker = worker_;
    thread_->post([worker] {
        delete *worker;
        *worker = nullptr;
    });
}

TcpLink::State TcpLink::state() const { return core_->state; }

} // namespace vo
