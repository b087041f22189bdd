/*
 * Browses for services through the Avahi daemon and hands the resolved ones to callbacks on the
 * application's main thread. AvahiBrowser is the owner's handle: it posts work to the network
 * queue, where AvahiWorker holds the Avahi client, one service browser and a resolver for each
 * service found. Avahi's need for descriptors and timers is met by Qt notifiers and timers through
 * a table of functions. Reports return as queued calls, which reach the owner only while the
 * shared BrowserCore still has one and is not cancelled.
 */
#include "platform/ServiceDiscovery.h"

#include "platform/AttachedNetwork.h"
#include "platform/NetworkThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/timeval.h>
#include <avahi-common/watch.h>

#include <map>
#include <net/if.h>
#include <sys/time.h>
#include <tuple>

// Avahi's poll interface over Qt socket notifiers and timers, so the client runs inside the network thread's event
// loop. The structures are Avahi's opaque types, defined here.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent wanted = AvahiWatchEvent(0);
    // The event being delivered, kept so that Avahi can ask for it through watchGetEvents during
    // the callback.
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    // A QSocketNotifier watches a single kind of activity, so reading and writing need one each.
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
};

struct AvahiTimeout {
    QTimer* timer = nullptr;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
};

namespace vo {

namespace {

// The worker's constructor stores its context object in userdata. Notifiers and timers become its
// children, so they must be created on the thread that object lives on.
QObject* pollContext(const AvahiPoll* api) { return static_cast<QObject*>(api->userdata); }

void updateWatch(AvahiWatch* w, AvahiWatchEvent events) {
    w->wanted = events;
    // Each notifier is on only while Avahi wants its event. A write notifier left on would fire
    // again and again, as an idle socket is nearly always writable.
    w->read->setEnabled(events & AVAHI_WATCH_IN);
    w->write->setEnabled(events & AVAHI_WATCH_OUT);
}

void fireWatch(AvahiWatch* w, AvahiWatchEvent event) {
    w->happened = event;
    // The callback may free the watch: touch nothing of it afterwards.
    w->callback(w, w->fd, event, w->userdata);
}

AvahiWatch* watchNew(const AvahiPoll* api, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata) {
    auto* w = new AvahiWatch;
    w->fd = fd;
    w->callback = callback;
    w->userdata = userdata;
    w->read = new QSocketNotifier(fd, QSocketNotifier::Read, pollContext(api));
    w->write = new QSocketNotifier(fd, QSocketNotifier::Write, pollContext(api));
    // The lambdas hold the bare watch pointer. That works because watchFree disconnects both
    // notifiers before it deletes the watch.
    QObject::connect(w->read, &QSocketNotifier::activated, w->read, [w] { fireWatch(w, AVAHI_WATCH_IN); });
    QObject::connect(w->write, &QSocketNotifier::activated, w->write, [w] { fireWatch(w, AVAHI_WATCH_OUT); });
    // A new notifier starts enabled; this sets both to what Avahi asked for before the event loop
    // can run them.
    updateWatch(w, events);
    return w;
}

AvahiWatchEvent watchGetEvents(AvahiWatch* w) { return w->happened; }

void watchFree(AvahiWatch* w) {
    // Freed possibly from inside its own notifier's signal: disarm now, delete the notifiers later.
    for (QSocketNotifier* n : {w->read, w->write}) {
        n->setEnabled(false);
        QObject::disconnect(n, nullptr, nullptr, nullptr);
        n->deleteLater();
    }
    // The watch can go at once: its notifiers no longer call anything that points to it.
    delete w;
}

void armTimeout(AvahiTimeout* t, const struct timeval* tv) {
    // A null time means the timeout is disabled but not freed; a later update can arm it again.
    if (!tv) {
        t->timer->stop();
        return;
    }
    // avahi_age counts microseconds since tv. For a time 250 ms ahead it gives -250000, so usec is
    // 250000 and the timer starts with 250. A time already past is clamped to 0 and fires on the
    // next pass of the event loop.
    const AvahiUsec usec = -avahi_age(tv); // time until tv; negative when it has passed
    t->timer->start(int(std::max<AvahiUsec>(0, usec / 1000)));
}

AvahiTimeout* timeoutNew(const AvahiPoll* api, const struct timeval* tv, AvahiTimeoutCallback callback,
                         void* userdata) {
    auto* t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer(pollContext(api));
    // One arming gives one call; Avahi asks for the next through timeoutUpdate.
    t->timer->setSingleShot(true);
    // The callback may free the timeout, so nothing may use t after it returns.
    QObject::connect(t->timer, &QTimer::timeout, t->timer, [t] { t->callback(t, t->userdata); });
    armTimeout(t, tv);
    return t;
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv) { armTimeout(t, tv); }

void timeoutFree(AvahiTimeout* t) {
    t->timer->stop();
    QObject::disconnect(t->timer, nullptr, nullptr, nullptr);
    // Deletion is deferred because this may run inside the timer's own signal.
    t->timer->deleteLater();
    delete t;
}

// Reduces Avahi's codes to the kinds the owner can tell apart. A daemon that was never there and
// one that went away count as the same kind.
ServiceBrowser::Error errorKind(int avahiError) {
    switch (avahiError) {
    case AVAHI_ERR_ACCESS_DENIED:
    case AVAHI_ERR_NOT_PERMITTED: return ServiceBrowser::Error::denied;
    case AVAHI_ERR_NO_DAEMON:
    case AVAHI_ERR_DISCONNECTED: return ServiceBrowser::Error::daemonUnavailable;
    default: return ServiceBrowser::Error::other;
    }
}

struct BrowserCore;

// Lives on the network thread: the Avahi client, its browser and resolvers, and the resolved services.
class AvahiWorker {
public:
    AvahiWorker(std::weak_ptr<BrowserCore> core, QObject* context) : core_(std::move(core)) {
        poll_.userdata = context;
        poll_.watch_new = watchNew;
        poll_.watch_update = updateWatch;
        poll_.watch_get_events = watchGetEvents;
        poll_.watch_free = watchFree;
        poll_.timeout_new = timeoutNew;
        poll_.timeout_update = timeoutUpdate;
        poll_.timeout_free = timeoutFree;
    }

    ~AvahiWorker() {
        // Resolvers and the browser belong to the client, and avahi_client_free would free them
        // too. They must go first, or these calls would touch freed memory.
        for (auto& [key, resolver] : resolvers_) avahi_service_resolver_free(resolver);
        if (browser_) avahi_service_browser_free(browser_);
        if (client_) avahi_client_free(client_);
    }

    void start(const std::string& type, const std::string& domain);

private:
    using Key = std::tuple<AvahiIfIndex, AvahiProtocol, std::string>;

    static void clientCallback(AvahiClient* client, AvahiClientState state, void* self);
    static void browseCallback(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent, const char* name,
                               const char* type, const char* domain, AvahiLookupResultFlags, void* self);
    static void resolveCallback(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent,
                                const char* name, const char* type, const char* domain, const char* host,
                                const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags,
                                void* self);

    void startBrowser(AvahiClient* client);
    void fail(int avahiError);
    void publishResults();
    void report(ServiceBrowser::State state, ServiceBrowser::Error error);

    // Weak, so the worker does not keep the owner's side alive; once that is gone, reports come to
    // nothing.
    std::weak_ptr<BrowserCore> core_;
    // The client is given this member's address, so the worker must not move or die while the
    // client exists.
    AvahiPoll poll_{};
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::string type_, domain_;
    // Set by the first failure. Later failures are then not reported, and no browser is started
    // any more.
    bool failed_ = false;
    // Keyed by interface, protocol and name: one service seen on two interfaces, or over both IPv4
    // and IPv6, has an entry for each.
    std::map<Key, AvahiServiceResolver*> resolvers_;
    std::map<Key, DiscoveredService> services_;
};

// GUI-thread side of one browser.
struct BrowserCore {
    // Cleared when the AvahiBrowser is destroyed, so calls still in the queue find nobody to
    // reach.
    ServiceBrowser* owner = nullptr;
    ServiceBrowser::State state = ServiceBrowser::State::setup;
};

// Carries work from the network thread to the main thread. Whether the owner still wants it is
// decided when the call runs, not when it is queued, so a cancel in between takes effect.
void toBrowserOwner(const std::weak_ptr<BrowserCore>& core, std::function<void(BrowserCore&)> work) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [core, work = std::move(work)] {
            // The locked pointer also keeps the core alive should the callback destroy the
            // browser.
            auto c = core.lock();
            if (c && c->owner && c->state != ServiceBrowser::State::cancelled) work(*c);
        },
        Qt::QueuedConnection);
}

void AvahiWorker::report(ServiceBrowser::State state, ServiceBrowser::Error error) {
    toBrowserOwner(core_, [state, error](BrowserCore& c) {
        // The state is stored before the callback runs, so an owner that asks state() from within
        // it sees the new one.
        c.state = state;
        if (c.owner->onState) c.owner->onState(state, error);
    });
}

void AvahiWorker::start(const std::string& type, const std::string& domain) {
    type_ = type;
    domain_ = domain;
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL: a missing or vanished daemon is a failure the owner sees and recovers from by
    // making a new browser.
    client_ = avahi_client_new(&poll_, AvahiClientFlags(0), clientCallback, this, &error);
    // When clientCallback has already reported a failure during the call above, failed_ keeps this
    // from reporting a second one.
    if (!client_) fail(error);
}

void AvahiWorker::clientCallback(AvahiClient* client, AvahiClientState state, void* self) {
    auto* w = static_cast<AvahiWorker*>(self);
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        w->startBrowser(client); // may run inside avahi_client_new, before client_ is set
        break;
    case AVAHI_CLIENT_FAILURE: w->fail(avahi_client_errno(client)); break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_CONNECTING: break;
    }
}

void AvahiWorker::startBrowser(AvahiClient* client) {
    // The client can enter its running state more than once, for instance after the host name
    // changes; only the first time makes a browser.
    if (browser_ || failed_) return;
    // Looks on all interfaces and over both IP versions; browseCallback is told which of them each
    // service was seen on.
    browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.c_str(), domain_.c_str(),
                                         AvahiLookupFlags(0), browseCallback, this);
    if (!browser_) {
        fail(avahi_client_errno(client));
        return;
    }
    // Ready means that browsing has begun, not that a service was found.
    report(ServiceBrowser::State::ready, ServiceBrowser::Error::none);
}

void AvahiWorker::fail(int avahiError) {
    if (failed_) return;
    failed_ = true;
    report(ServiceBrowser::State::failed, errorKind(avahiError));
}

void AvahiWorker::browseCallback(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                                 AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                                 AvahiLookupResultFlags, void* self) {
    auto* w = static_cast<AvahiWorker*>(self);
    switch (event) {
    case AVAHI_BROWSER_NEW: {
        Key key{interface, protocol, name};
        // A service announced again under the same key keeps the resolver it has.
        if (w->resolvers_.count(key)) return;
        AvahiClient* client = avahi_service_browser_get_client(browser);
        // Finding a name publishes nothing yet: the service joins the results once resolveCallback
        // has an address for it.
        if (auto* r = avahi_service_resolver_new(client, interface, protocol, name, type, domain, AVAHI_PROTO_UNSPEC,
                                                 AvahiLookupFlags(0), resolveCallback, w))
            w->resolvers_[key] = r;
        break;
    }
    case AVAHI_BROWSER_REMOVE: {
        Key key{interface, protocol, name};
        if (auto it = w->resolvers_.find(key); it != w->resolvers_.end()) {
            // The resolver is freed before the service is dropped, so no late answer from it can
            // put the service back.
            avahi_service_resolver_free(it->second);
            w->resolvers_.erase(it);
        }
        // erase returns 0 for a service that was never resolved; the list is then unchanged and is
        // not sent again.
        if (w->services_.erase(key)) w->publishResults();
        break;
    }
    case AVAHI_BROWSER_FAILURE: w->fail(avahi_client_errno(avahi_service_browser_get_client(browser))); break;
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_CACHE_EXHAUSTED: break;
    }
}

void AvahiWorker::resolveCallback(AvahiServiceResolver*, AvahiIfIndex interface, AvahiProtocol protocol,
                                  AvahiResolverEvent event, const char* name, const char*, const char*, const char*,
                                  const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags,
                                  void* self) {
    // The resolver keeps running and reports changes of the service's address; it is freed with the service.
    auto* w = static_cast<AvahiWorker*>(self);
    Key key{interface, protocol, name};
    // A failed lookup withdraws the address published earlier, so the owner is not left with one
    // that no longer resolves.
    if (event != AVAHI_RESOLVER_FOUND || !address) {
        if (w->services_.erase(key)) w->publishResults();
        return;
    }
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    avahi_address_snprint(text, sizeof text, address);
    // A service whose address moves off the attached networks is withdrawn, just like one that no
    // longer resolves.
    if (!isOnAttachedNetwork(text)) {
        if (w->services_.erase(key)) w->publishResults();
        return;
    }
    DiscoveredService service;
    service.name = name;
    service.endpoint.host = text;
    service.endpoint.port = port;
    // An IPv6 link-local address means nothing without its interface, so the name goes along with
    // it. A negative index stands for no particular interface.
    if (address->proto == AVAHI_PROTO_INET6 && interface >= 0) {
        char ifname[IF_NAMESIZE] = {};
        if (if_indextoname(unsigned(interface), ifname)) service.endpoint.interfaceName = ifname;
    }
    // A new key gets a default entry to compare with. A resolver that repeats the same answer
    // stops at the comparison, and the owner is not called again.
    auto& slot = w->services_[key];
    if (slot == service) return;
    slot = std::move(service);
    w->publishResults();
}

void AvahiWorker::publishResults() {
    // IPv4 addresses last: where a phone is seen over both, the later entry wins and IPv4 needs no scope.
    std::vector<DiscoveredService> results;
    // The first pass takes everything that is not IPv4 and the second takes IPv4; within a pass
    // the order is that of the map's keys.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, service] : services_) {
            const bool v4 = std::get<1>(key) == AVAHI_PROTO_INET;
            if (v4 == (pass == 1)) results.push_back(service);
        }
    }
    // Each report carries the complete list, not a change to the last one. An empty list tells the
    // owner that the last service is gone.
    toBrowserOwner(core_, [results = std::move(results)](BrowserCore& c) {
        if (c.owner->onResults) c.owner->onResults(results);
    });
}

class AvahiBrowser final : public ServiceBrowser {
public:
    explicit AvahiBrowser(NetworkThread& thread)
        : thread_(thread.queue()), core_(std::make_shared<BrowserCore>()),
          worker_(std::make_shared<AvahiWorker*>(nullptr)) {
        core_->owner = this;
    }
    ~AvahiBrowser() override {
        // Cleared first, so reports already queued for this browser are dropped even though the
        // worker is deleted later.
        core_->owner = nullptr;
        release();
    }

    void start(const std::string& type, const std::string& domain) override {
        // A browser that has been cancelled, or has already reported a state, can't be started
        // again; a new one is needed.
        if (core_->state != State::setup) return;
        auto worker = worker_;
        std::weak_ptr<BrowserCore> core = core_;
        auto queue = thread_;
        // The task holds copies of the shared pointers instead of this, as the browser may be
        // destroyed before it runs.
        thread_->post([worker, core, queue, type, domain] {
            *worker = new AvahiWorker(core, queue->context());
            (*worker)->start(type, domain);
        });
    }

    void cancel() override {
        if (core_->state == State::cancelled) return;
        // Set here without calling onState: the owner asked for it, and reports still on their way
        // are dropped from now on.
        core_->state = State::cancelled;
        release();
    }

    State state() const override { return core_->state; }

private:
    void release() {
        auto worker = worker_;
        // The worker is deleted on the network thread, where its Avahi objects, notifiers and
        // timers are used. Cancelling and then destroying the browser posts this twice; the second
        // time the pointer is null and deleting it does nothing.
        thread_->post([worker] {
            delete *worker;
            *worker = nullptr;
        });
    }

    std::shared_ptr<NetworkThread::Queue> thread_;
    std::shared_ptr<BrowserCore> core_;
    // A shared slot for the worker's pointer, filled and emptied by the posted tasks alone. It
    // outlives the browser for as long as one of them still holds it.
    std::shared_ptr<AvahiWorker*> worker_;
};

} // namespace

std::unique_ptr<ServiceBrowser> AvahiServiceDiscovery::makeBrowser() { return std::make_unique<AvahiBrowser>(thread_); }

} // namespace vo
