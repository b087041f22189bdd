#pragma once
#include "platform/TcpLink.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo {

class NetworkThread;

// One service found on the local network and resolved to an address.
struct DiscoveredService {
    std::string name; // the service's instance name, as advertised
    TcpEndpoint endpoint;
    bool operator==(const DiscoveredService&) const = default;
};

// Browses the local network for one service type. Created and used on the GUI thread; its callbacks run there,
// and never after cancel() or destruction.
class ServiceBrowser {
public:
    enum class State { setup, ready, waiting, failed, cancelled };
    // Why a browser failed or waits: the system refused access, the discovery daemon is not running (both mean
    // the local network is off for us), or anything else.
    enum class Error { none, denied, daemonUnavailable, other };

    virtual ~ServiceBrowser() = default;
    virtual void start(const std::string& type, const std::string& domain) = 0;
    virtual void cancel() = 0;
    virtual State state() const = 0;

    std::function<void(State, Error)> onState;
    // The complete current result set after every change.
    std::function<void(const std::vector<DiscoveredService>&)> onResults;
};

class ServiceDiscovery {
public:
    virtual ~ServiceDiscovery() = default;
    virtual std::unique_ptr<ServiceBrowser> makeBrowser() = 0;
};

// Avahi's client library, its sockets and timers on the network thread.
class AvahiServiceDiscovery final : public ServiceDiscovery {
public:
    explicit AvahiServiceDiscovery(NetworkThread& thread) : thread_(thread) {}
    std::unique_ptr<ServiceBrowser> makeBrowser() override;

private:
    NetworkThread& thread_;
};

} // namespace vo
