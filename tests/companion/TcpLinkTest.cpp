#include "platform/AttachedNetwork.h"
#include "platform/NetworkThread.h"
#include "platform/TcpLink.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <gtest/gtest.h>

using namespace vo;
using namespace vo::test;

namespace {

// The accepted sockets are children of the QTcpServer and are deleted with it, so the raw pointers
// are not owned here. They are collected only while the event loop runs, so a link can be ready
// before its socket is in the list.
struct Server {
    QTcpServer server;
    std::vector<QTcpSocket*> sockets;
    Server() {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (auto* s = server.nextPendingConnection()) sockets.push_back(s);
        });
        // No port is given, so the system picks a free one; endpoint() can name it only after this
        // call.
        server.listen(QHostAddress::LocalHost);
    }
    TcpEndpoint endpoint() const { return {"127.0.0.1", server.serverPort(), ""}; }
};

} // namespace

TEST(TcpLink, ReceivesInBoundedChunksOnlyWhenAsked) {
    NetworkThread network;
    Server server;
    TcpLink::Options options;
    options.maxReadBytes = 1000;
    TcpLink link(network, server.endpoint(), options);
    std::vector<TcpLink::State> states;
    std::string received;
    std::size_t largest = 0;
    int chunks = 0;
    bool ended = false;
    link.onState = [&](TcpLink::State s) { states.push_back(s); };
    link.onReceive = [&](const std::string& bytes, bool end, bool failed) {
        EXPECT_FALSE(failed);
        ++chunks;
        received += bytes;
        largest = std::max(largest, bytes.size());
        ended = ended || end;
    };
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.state() == TcpLink::State::ready && !server.sockets.empty(); }));
    const std::string sent(5000, 'x');
    server.sockets[0]->write(sent.data(), qint64(sent.size()));
    // Qt closes the socket only after the pending bytes are written, so all 5000 bytes come before
    // the end. At 1000 bytes a chunk that takes at least five chunks.
    server.sockets[0]->disconnectFromHost();

    // One chunk, then nothing until the next receive is armed.
    ASSERT_TRUE(waitUntil([&] { return chunks == 1; }));
    // Gives a second chunk the chance to arrive; checking the count at once would prove nothing.
    spinFor(20);
    EXPECT_EQ(chunks, 1);
    // The end may come with the last bytes or in a chunk of its own; the loop accepts both.
    while (!ended) {
        const int before = chunks;
        link.receive();
        ASSERT_TRUE(waitUntil([&] { return chunks > before; }));
    }
    EXPECT_EQ(received, sent);
    EXPECT_LE(largest, 1000u);
    EXPECT_EQ(states.front(), TcpLink::State::preparing);
}

TEST(TcpLink, RefusedConnectionFailsAndCancelledLinkIsSilent) {
    NetworkThread network;
    TcpEndpoint refused;
    {
        // The server lives just long enough to get a port, which nothing listens on after the
        // block.
        Server gone;
        refused = gone.endpoint();
    }
    TcpLink link(network, refused, {});
    std::vector<TcpLink::State> states;
    link.onState = [&](TcpLink::State s) { states.push_back(s); };
    link.start();
    ASSERT_TRUE(waitUntil([&] { return !states.empty() && states.back() == TcpLink::State::failed; }));

    Server server;
    TcpLink quiet(network, server.endpoint(), {});
    int calls = 0;
    quiet.onState = [&](TcpLink::State) { ++calls; };
    quiet.onReceive = [&](const std::string&, bool, bool) { ++calls; };
    quiet.start();
    quiet.cancel();
    // Work posted after the cancel runs after it; once it ran, nothing of the link can be on its way.
    std::atomic<bool> drained{false};
    network.post([&] { drained = true; });
    ASSERT_TRUE(waitUntil([&] { return drained.load(); }));
    // Delivers whatever was already posted to this thread, so a late callback would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(quiet.state(), TcpLink::State::cancelled);
}

TEST(TcpLink, SendReportsWhenTheBytesReachedTheSocket) {
    NetworkThread network;
    Server server;
    TcpLink link(network, server.endpoint(), {});
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.state() == TcpLink::State::ready; }));
    std::vector<bool> results;
    link.send(std::string(200000, 'y'), [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0]);
    ASSERT_TRUE(waitUntil([&] { return !server.sockets.empty(); }));
    std::string got;
    // The bytes may come in several pieces, so each poll adds what is there until all 200000 have
    // arrived.
    ASSERT_TRUE(waitUntil([&] {
        got += server.sockets[0]->readAll().toStdString();
        return got.size() == 200000;
    }));
}

TEST(AttachedNetwork, OnlyDirectlyAttachedAddressesAreFollowed) {
    EXPECT_TRUE(isOnAttachedNetwork("127.0.0.1"));
    EXPECT_TRUE(isOnAttachedNetwork("::1"));
    EXPECT_TRUE(isOnAttachedNetwork("fe80::1"));
    // A documentation-range address is on no real network.
    EXPECT_FALSE(isOnAttachedNetwork("203.0.113.7"));
    EXPECT_FALSE(isOnAttachedNetwork("not an address"));
    EXPECT_FALSE(isOnAttachedNetwork(""));
}
