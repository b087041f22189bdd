#include "platform/InstanceChannel.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <QSignalSpy>
#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vo {

using instance::ForwardResult;

namespace {

// Forwarding blocks until the server answers; the lines reach the signals through this thread's event loop.
ForwardResult forwardWhileSpinning(const std::string& path, const std::string& line) {
    auto result = std::async(std::launch::async, [&] { return instance::forward(path, line, 20000); });
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    return result.get();
}

sockaddr_un address(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    return addr;
}

// A socket bound to `path` (not listening); -1 when it cannot be bound.
int boundSocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = address(path);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A raw client connection to `path`; -1 when it cannot connect.
int rawConnection(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = address(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed `fd` (reading gives end of file), waiting at most `timeoutMs`.
bool closedByServer(int fd, int timeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0) return false;
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

} // namespace

TEST(InstanceChannel, DeliversUrlsActionsAndReopenInOrder) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QStringList seen;
    QObject::connect(&server, &InstanceServer::urlReceived, [&](const QString& u) { seen << "url:" + u; });
    QObject::connect(&server, &InstanceServer::actionReceived, [&](const QString& a) { seen << "action:" + a; });
    QObject::connect(&server, &InstanceServer::reopenRequested, [&] { seen << "reopen"; });

    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://signal?agent=claude&event=done"), ForwardResult::delivered);
    EXPECT_EQ(forwardWhileSpinning(path, "action test-glow"), ForwardResult::delivered);
    EXPECT_EQ(forwardWhileSpinning(path, "reopen"), ForwardResult::delivered);
    // A newline inside the payload cannot smuggle a second message.
    EXPECT_EQ(forwardWhileSpinning(path, "url a\nreopen"), ForwardResult::delivered);
    test::waitUntil([&] { return seen.size() >= 4; });
    EXPECT_EQ(seen, (QStringList{"url:vivadozuv://signal?agent=claude&event=done", "action:test-glow", "reopen",
                                 "url:areopen"}));
}

TEST(InstanceChannel, SenderIsAnsweredBeforeTheLineIsActedOn) {
    // What a line starts (a glow, the studio) may take a while; the sending process must not wait for it.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    auto result =
        std::async(std::launch::async, [&] { return instance::forward(path, "url vivadozuv://studio", 3000); });
    // The handler holds this thread until the sender has its answer: that never comes when answering waits for
    // the handler.
    std::optional<bool> answeredWhileHandling;
    QObject::connect(&server, &InstanceServer::urlReceived, [&] {
        answeredWhileHandling = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    });
    test::waitUntil([&] { return answeredWhileHandling.has_value(); }, 40000);
    EXPECT_EQ(answeredWhileHandling, true);
    EXPECT_EQ(result.get(), ForwardResult::delivered);
}

TEST(InstanceChannel, NoInstanceWhenNothingListens) {
    test::TempDir dir;
    EXPECT_EQ(instance::forward((dir / "none.sock").string(), "reopen", 200), ForwardResult::noInstance);
    EXPECT_EQ(instance::forward("", "reopen", 200), ForwardResult::noInstance);
}

TEST(InstanceChannel, SecondServerDefersToTheLiveOne) {
    test::TempDir dir;
    QString path = QString::fromStdString((dir / "instance.sock").string());
    InstanceServer first;
    ASSERT_TRUE(first.listen(path));
    auto answer = std::async(std::launch::async, [&] {
        InstanceServer second;
        return second.listen(path);
    });
    test::waitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_FALSE(answer.get());
}

TEST(InstanceChannel, ReplacesASocketLeftByAKilledInstance) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    // A bound socket file with nobody listening, as a killed process leaves it.
    int fd = boundSocket(path);
    ASSERT_GE(fd, 0);
    close(fd);

    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy reopened(&server, &InstanceServer::reopenRequested);
    EXPECT_EQ(forwardWhileSpinning(path, "reopen"), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return reopened.count() == 1; }));
    // Only this user may connect.
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(InstanceChannel, OverlongLinesAreRefusedWithoutDelivery) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy urls(&server, &InstanceServer::urlReceived);
    std::string huge = "url vivadozuv://signal?agent=" + std::string(instance::kMaxLineBytes + 10, 'a');
    EXPECT_EQ(forwardWhileSpinning(path, huge), ForwardResult::failed);
    test::spinFor(20);
    EXPECT_EQ(urls.count(), 0);
    // The server keeps serving afterwards.
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://studio"), ForwardResult::delivered);
}

TEST(InstanceChannel, SendersAreAnsweredWhileTheServersThreadIsBusy) {
    // The answer never waits for this thread: it is blocked here (as it is while a glow is drawn), yet the
    // sender is answered; the line is acted on once the event loop runs again.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy urls(&server, &InstanceServer::urlReceived);
    EXPECT_EQ(instance::forward(path, "url vivadozuv://signal?agent=codex", 20000), ForwardResult::delivered);
    EXPECT_EQ(urls.count(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
}

TEST(InstanceChannel, AHundredSendersAtOnceAreAllTakenInAndAnswered) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QStringList urls;
    QObject::connect(&server, &InstanceServer::urlReceived, [&](const QString& u) { urls << u; });

    constexpr int kSenders = 100;
    std::atomic<int> delivered{0}, finished{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i)
        senders.emplace_back([&, i] {
            if (instance::forward(path, "url vivadozuv://signal?agent=a" + std::to_string(i), 30000) ==
                ForwardResult::delivered)
                ++delivered;
            ++finished;
        });
    test::waitUntil([&] { return finished == kSenders && urls.size() == kSenders; }, 60000);
    for (auto& t : senders) t.join();
    EXPECT_EQ(delivered, kSenders);
    test::waitUntil([&] { return urls.size() == kSenders; });
    EXPECT_EQ(urls.size(), kSenders);
    EXPECT_EQ(QSet<QString>(urls.begin(), urls.end()).size(), kSenders);
}

TEST(InstanceChannel, SilentConnectionsAreClosedAndFreeTheirPlaces) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    // More silent connections than the server serves at once, one of them with half a line.
    std::vector<int> idle;
    for (int i = 0; i < instance::kMaxConnections + 8; ++i) idle.push_back(rawConnection(path));
    ASSERT_GE(send(idle.front(), "url vivadozuv://sig", 19, MSG_NOSIGNAL), 0);
    // A real sender still gets through once the silent ones have had their time.
    QSignalSpy urls(&server, &InstanceServer::urlReceived);
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://studio"), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    for (int fd : idle) {
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(closedByServer(fd, 20000));
        close(fd);
    }
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }, 10000));
}

TEST(InstanceChannel, ConnectionCountStaysRightUnderChurn) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    // A thousand connections opened and dropped at once, some mid-line.
    std::vector<std::thread> churn;
    for (int t = 0; t < 4; ++t)
        churn.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) {
                int fd = rawConnection(path);
                if (fd < 0) continue;
                if ((i + t) % 3 == 0) send(fd, "url vivadozuv://x", 17, MSG_NOSIGNAL);
                close(fd);
            }
        });
    for (auto& t : churn) t.join();
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }, 10000));
    QSignalSpy urls(&server, &InstanceServer::urlReceived);
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://studio"), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    EXPECT_EQ(urls.at(0).at(0).toString(), "vivadozuv://studio");
}

TEST(InstanceChannel, TheSendersWaitIsBoundedWhenTheInstanceTakesNothingIn) {
    // A frozen instance: it listens but never accepts, and its queue is full.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    int listener = boundSocket(path);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(listen(listener, 0), 0);
    const sockaddr_un addr = address(path);
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0)
            queued.push_back(fd);
        else
            close(fd);
    }
    auto result = std::async(std::launch::async, [&] { return instance::forward(path, "url vivadozuv://x", 300); });
    // Far above the 300 ms asked for; without a bound the call would never return.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(result.get(), ForwardResult::failed);
    for (int fd : queued) close(fd);
    close(listener);
}

TEST(InstanceChannel, ALaunchThatLostTheRaceHandsOverOnceTheWinnerListens) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    auto result = std::async(std::launch::async, [&] {
        return instance::forwardWhenListening(path, "url vivadozuv://signal?agent=claude", 30000);
    });
    test::spinFor(200);
    InstanceServer server;
    QSignalSpy urls(&server, &InstanceServer::urlReceived);
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    EXPECT_EQ(result.get(), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    // Nobody ever listening ends within the time given.
    EXPECT_EQ(instance::forwardWhenListening((dir / "none.sock").string(), "reopen", 100), ForwardResult::noInstance);
}

TEST(InstanceChannel, AClosedServerIsNoInstance) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    server.close();
    EXPECT_EQ(instance::forward(path, "reopen", 1000), ForwardResult::noInstance);
    // The next instance takes the place.
    InstanceServer next;
    EXPECT_TRUE(next.listen(QString::fromStdString(path)));
    EXPECT_EQ(forwardWhileSpinning(path, "reopen"), ForwardResult::delivered);
}

TEST(InstanceChannel, RuntimeFolderIsPrivate) {
    test::TempDir dir;
    std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    auto folder = instance::runtimeFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(instance::socketPath(), folder + "/instance.sock");
    if (old.empty())
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}

} // namespace vo
