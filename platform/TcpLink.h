#pragma once
#include "platform/NetworkThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vo {

// Where a discovered service listens.
struct TcpEndpoint {
    std::string host; // numeric address
    std::uint16_t port = 0;
    std::string interfaceName; // scope of a link-local IPv6 address; empty otherwise
    bool operator==(const TcpEndpoint&) const = default;
};

// One TCP connection whose socket lives on the network thread. The handle belongs to the GUI thread: its
// callbacks run there, and never after cancel() or the handle's destruction, so a late event of a connection
// that was replaced cannot reach its successor.
class TcpLink {
public:
    enum class State { setup, preparing, ready, waiting, failed, cancelled };
    struct Options {
        bool keepAlive = false;
        int keepAliveIdleSeconds = 25;
        // Our own limit on connecting (Qt has none); 0 waits as long as the system does.
        int connectTimeoutMs = 0;
        // The largest chunk one receive hands over; also bounds the socket's read buffer.
        std::int64_t maxReadBytes = 65536;
    };

    TcpLink(NetworkThread& thread, TcpEndpoint endpoint, Options options);
    ~TcpLink();
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    std::function<void(State)> onState;
    // One receive: 1...maxReadBytes bytes, or nothing with `ended` (the peer closed its side) or `failed` set.
    // The next receive is armed only by calling receive() again, so a slow reader holds the stream back.
    std::function<void(const std::string& bytes, bool ended, bool failed)> onReceive;

    // Connects and arms the first receive.
    void start();
    void receive();
    // Writes the bytes; `done` is told whether all of them reached the socket.
    void send(std::string bytes, std::function<void(bool ok)> done);
    // Closes the connection at once. No callback runs after this.
    void cancel();

    State state() const;
    const TcpEndpoint& endpoint() const { return endpoint_; }

    struct Core;
    struct Worker;

private:
    std::shared_ptr<NetworkThread::Queue> thread_;
    TcpEndpoint endpoint_;
    Options options_;
    std::shared_ptr<Core> core_;
    std::shared_ptr<Worker*> worker_; // set and used on the network thread only
};

} // namespace vo
