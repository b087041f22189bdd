#include "platform/InstanceChannel.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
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

// Everything the server writes before it closes `fd`; empty when it does not close it within 10 s.
std::string answerOf(int fd) {
    std::string reply;
    char chunk[64];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) return {};
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return reply;
        reply.append(chunk, size_t(n));
    }
}

// Whether `fd` has something to read within `timeoutMs`.
bool readable(int fd, int timeoutMs) {
    pollfd pfd{fd, POLLIN, 0};
    return poll(&pfd, 1, timeoutMs) > 0;
}

// Waits for `done` without running this thread's event loop (as a GUI thread busy drawing takes nothing in).
bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(500);
    }
    return true;
}

// A server listening in a fresh folder.
struct ListeningServer : ::testing::Test {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    void SetUp() override { ASSERT_TRUE(server.listen(QString::fromStdString(path))); }
};

} // namespace

TEST(InstanceChannel, DeliversUrlsActionsAndReopenInOrder) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QStringList seen;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& batch) {
        for (const QString& u : batch) seen << "url:" + u;
    });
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
    QObject::connect(&server, &InstanceServer::urlsReceived, [&] {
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

TEST_F(ListeningServer, OverlongLinesAreRefusedAsTooLongWithoutDelivery) {
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
    const std::string huge = "url vivadozuv://signal?agent=" + std::string(instance::kMaxLineBytes + 10, 'a');
    // The sender knows the limit and says so without asking.
    EXPECT_EQ(forwardWhileSpinning(path, huge), ForwardResult::tooLong);
    // A sender that does not is told by the instance, whether the line ended or not.
    for (const std::string& sent : {huge + "\n", huge}) {
        int fd = rawConnection(path);
        ASSERT_GE(fd, 0);
        send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
        EXPECT_EQ(answerOf(fd), "too-long\n");
        close(fd);
    }
    test::spinFor(20);
    EXPECT_EQ(urls.count(), 0);
    // The server keeps serving afterwards.
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://studio"), ForwardResult::delivered);
}

TEST(InstanceChannel, TheLimitIsOnTheLineAndTheTextSaysTheLinkIsTooLong) {
    const std::string atLimit = "url " + std::string(instance::kMaxLineBytes - 4, 'a');
    test::TempDir dir;
    EXPECT_EQ(instance::forward((dir / "none.sock").string(), atLimit, 200), ForwardResult::noInstance);
    EXPECT_EQ(instance::forward((dir / "none.sock").string(), atLimit + "a", 200), ForwardResult::tooLong);
    const std::string text = instance::forwardFailureText(ForwardResult::tooLong, atLimit + "a");
    EXPECT_NE(text.find("the link is too long"), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(instance::kMaxLineBytes - 4 + 1) + " bytes"), std::string::npos) << text;
    EXPECT_EQ(text.find("did not answer"), std::string::npos) << text;
    EXPECT_NE(instance::forwardFailureText(ForwardResult::busy, "url x").find("busy"), std::string::npos);
}

TEST_F(ListeningServer, AConnectionGetsOneRequest) {
    // Lines after the first on the same connection are neither answered nor acted on: the connection ends.
    QStringList urls;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) { urls << u; });
    int fd = rawConnection(path);
    ASSERT_GE(fd, 0);
    const std::string lines = "url vivadozuv://one\nurl vivadozuv://two\nurl vivadozuv://three\n";
    ASSERT_EQ(send(fd, lines.data(), lines.size(), MSG_NOSIGNAL), ssize_t(lines.size()));
    // The answer comes once the line is handed over, which this thread's event loop does.
    auto answer = std::async(std::launch::async, [fd] { return answerOf(fd); });
    test::waitUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    EXPECT_EQ(answer.get(), "ok\n") << "one answer, then the end of the connection";
    close(fd);
    EXPECT_TRUE(test::waitUntil([&] { return urls.size() == 1; }));
    test::spinFor(50);
    EXPECT_EQ(urls, QStringList{"vivadozuv://one"});
}

TEST_F(ListeningServer, ConnectionsThatKeepSendingDoNotLockOutSenders) {
    // Every place taken by a connection that sends a line (or a piece of one) now and then, for longer than a
    // sender waits; a sender still gets through, and every such connection is closed within its short life.
    std::atomic<int> endedByServer{0};
    std::vector<std::thread> chatty;
    for (int i = 0; i < instance::kMaxConnections; ++i)
        chatty.emplace_back([&, i] {
            int fd = rawConnection(path);
            if (fd < 0) return;
            const std::string piece = i % 2 ? std::string("ping\n") : std::string("p");
            // Sending fails once the server has closed the connection.
            for (int round = 0; round < 100; ++round) {
                if (send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) {
                    ++endedByServer;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            close(fd);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto result = std::async(std::launch::async, [&] {
        return instance::forward(path, "url vivadozuv://signal?agent=real", instance::kForwardTimeoutMs);
    });
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    EXPECT_EQ(result.get(), ForwardResult::delivered);
    for (auto& t : chatty) t.join();
    EXPECT_EQ(endedByServer, instance::kMaxConnections) << "each was closed within its life, well before 10 s";
    EXPECT_TRUE(test::waitUntil([&] { return server.openConnections() == 0; }, 10000));
}

TEST_F(ListeningServer, AFloodIsRefusedAsBusyBeyondWhatWaitsToBeActedOn) {
    // This thread takes nothing while the flood comes in (as a GUI thread busy drawing): only a bounded number of
    // lines is taken in, and their senders wait for the hand-over; the rest are told at once that the instance is
    // busy.
    QStringList urls;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) { urls << u; });
    constexpr int kFlood = instance::kMaxPendingLines * 3;
    std::vector<int> waiting;
    int busy = 0;
    for (int i = 0; i < kFlood; ++i) {
        int fd = rawConnection(path);
        ASSERT_GE(fd, 0);
        const std::string line = "url vivadozuv://signal?agent=f" + std::to_string(i) + "\n";
        send(fd, line.data(), line.size(), MSG_NOSIGNAL);
        // Taken in (it waits) or answered; never both, never neither.
        const int before = int(waiting.size());
        bool taken = false, answered = false;
        ASSERT_TRUE(waitWithoutEvents(
            [&] {
                taken = server.pendingLines() > before;
                answered = readable(fd, 0);
                return taken || answered;
            },
            10000));
        ASSERT_NE(taken, answered) << i;
        if (taken) {
            waiting.push_back(fd);
        } else {
            busy += answerOf(fd) == "busy\n";
            close(fd);
        }
    }
    EXPECT_EQ(int(waiting.size()), instance::kMaxPendingLines);
    EXPECT_EQ(busy, kFlood - instance::kMaxPendingLines);
    EXPECT_EQ(server.pendingLines(), instance::kMaxPendingLines);
    // A sender keeps asking a busy instance for as long as it was given, then says so.
    EXPECT_EQ(instance::forward(path, "url vivadozuv://late", 200), ForwardResult::busy);
    // What was taken in is acted on, in order, and its senders hear "ok"; then the instance takes lines again.
    EXPECT_TRUE(test::waitUntil([&] { return urls.size() == instance::kMaxPendingLines; }));
    for (int i = 0; i < urls.size(); ++i) EXPECT_EQ(urls[i], QString("vivadozuv://signal?agent=f%1").arg(i));
    for (int fd : waiting) {
        EXPECT_EQ(answerOf(fd), "ok\n");
        close(fd);
    }
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://after"), ForwardResult::delivered);
}

TEST_F(ListeningServer, ALineWhoseSenderHungUpBeforeItsAnswerIsNotActedOn) {
    // The sender gave up (its time ran out) and told its caller the line was not taken; acting on it later
    // would make that false. Every connection slot is held so the line waits, unread, until after the hang-up.
    QStringList urls;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) { urls << u; });
    std::vector<int> held;
    for (int i = 0; i < instance::kMaxConnections; ++i) held.push_back(rawConnection(path));
    ASSERT_TRUE(test::waitUntil([&] { return server.openConnections() == instance::kMaxConnections; }));
    int gone = rawConnection(path);
    ASSERT_GE(gone, 0);
    const std::string line = "url vivadozuv://gone\n";
    ASSERT_EQ(send(gone, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
    close(gone);
    for (int fd : held) close(fd);
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://after"), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return urls.contains("vivadozuv://after"); }));
    EXPECT_EQ(urls, QStringList{"vivadozuv://after"});
}

TEST_F(ListeningServer, LinesThatWaitTogetherAreHandedOverInOneTurnInOrder) {
    // This thread takes nothing while the lines come in (as a GUI thread busy drawing): then all of them reach the
    // receiver at once, in arrival order, before work posted after them; an action between URLs splits them.
    std::vector<QStringList> batches;
    QStringList seen;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) {
        batches.push_back(u);
        seen << u;
    });
    QObject::connect(&server, &InstanceServer::actionReceived, [&](const QString& a) { seen << "action " + a; });
    QStringList sent;
    std::vector<int> senders;
    for (int i = 0; i < instance::kMaxPendingLines - 1; ++i) {
        const std::string line = i == 10 ? "action test-glow" : "url l" + std::to_string(i);
        const int fd = rawConnection(path);
        ASSERT_GE(fd, 0);
        senders.push_back(fd);
        const std::string message = line + "\n";
        ASSERT_EQ(send(fd, message.data(), message.size(), MSG_NOSIGNAL), ssize_t(message.size()));
        // One after the other, so that arrival order is sending order.
        ASSERT_TRUE(waitWithoutEvents([&] { return server.pendingLines() == i + 1; }, 10000));
        sent << QString::fromStdString(line).remove(QRegularExpression("^url "));
    }
    QTimer::singleShot(0, [&] { seen << "other work"; });
    EXPECT_TRUE(test::waitUntil([&] { return seen.contains("other work"); }));
    EXPECT_EQ(seen, sent + QStringList{"other work"});
    for (int fd : senders) {
        EXPECT_EQ(answerOf(fd), "ok\n");
        close(fd);
    }
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 10);
    EXPECT_EQ(batches[1].size(), instance::kMaxPendingLines - 1 - 11);
}

TEST(InstanceChannel, ASenderHearsOkOnlyOnceItsLineIsHandedOver) {
    // This thread is blocked (as it is while a glow is drawn): the line is taken in, but "ok" would promise what
    // an instance ending now would not keep. The sender hears it once the event loop hands the line over.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
    auto result = std::async(std::launch::async,
                             [&] { return instance::forward(path, "url vivadozuv://signal?agent=codex", 20000); });
    ASSERT_TRUE(waitWithoutEvents([&] { return server.pendingLines() == 1; }, 10000));
    EXPECT_NE(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
    EXPECT_EQ(result.get(), ForwardResult::delivered);
}

TEST(InstanceChannel, ASenderWaitsOutAnEventLoopHeldForSeconds) {
    // On a busy machine the instance's event loop can be held for seconds (a first glow or the studio being set up
    // on software OpenGL); a sender that gave up meanwhile would lose its line, withdrawn as never taken.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
    auto result =
        std::async(std::launch::async, [&] { return instance::forward(path, "url vivadozuv://signal?agent=codex"); });
    ASSERT_TRUE(waitWithoutEvents([&] { return server.pendingLines() == 1; }, 10000));
    // Held longer than a sender used to wait.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    ASSERT_NE(result.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "the sender gave up";
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_EQ(result.get(), ForwardResult::delivered);
}

// Senders keep coming, one line per connection, while the instance ends: closing returns within a bounded time
// however many arrive, and every line whose sender heard "ok" reached the receiver; the others heard "busy" (and
// then found no instance), or found no instance at once.
TEST(InstanceChannel, ClosingDuringAFloodIsPromptAndKeepsEveryAcknowledgedLine) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSet<QString> received;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) {
        for (const QString& url : u) received.insert(url);
    });

    constexpr int kSenders = 50;
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledgedCount{0};
    std::mutex acknowledgedMutex;
    std::vector<std::string> acknowledged;
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t)
        senders.emplace_back([&, t] {
            for (int n = 0; !stop; ++n) {
                const std::string url = "vivadozuv://signal?agent=s" + std::to_string(t) + "-" + std::to_string(n);
                const ForwardResult result = instance::forward(path, "url " + url, 2000);
                if (result == ForwardResult::delivered) {
                    std::lock_guard lock(acknowledgedMutex);
                    acknowledged.push_back(url);
                    ++acknowledgedCount;
                }
                if (result == ForwardResult::noInstance) return;
            }
        });
    auto finish = [&] {
        stop = true;
        for (auto& s : senders) s.join();
    };

    // The flood is on: lines are being acted on.
    const bool flowing = test::waitUntil([&] { return acknowledgedCount > 200; }, 30000);
    // This thread stops taking lines (as while a glow is drawn) until some wait, then the instance ends.
    waitWithoutEvents([&] { return server.pendingLines() > 0; }, 10000);
    auto closing = std::async(std::launch::async, [&] { server.close(); });
    const bool closedInTime = closing.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    finish();
    closing.wait();
    EXPECT_TRUE(flowing);
    EXPECT_TRUE(closedInTime) << "closing waited on the flood";
    // Whatever is still posted reaches nothing: an ended server acts on no more lines.
    test::spinFor(100);
    int lost = 0;
    for (const std::string& url : acknowledged) lost += !received.contains(QString::fromStdString(url));
    EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " lines answered \"ok\"";
    EXPECT_EQ(instance::forward(path, "reopen", 200), ForwardResult::noInstance);
}

TEST(InstanceChannel, AHundredSendersAtOnceAreAllTakenInAndAnswered) {
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QStringList urls;
    QObject::connect(&server, &InstanceServer::urlsReceived, [&](const QStringList& u) { urls << u; });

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
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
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
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
    EXPECT_EQ(forwardWhileSpinning(path, "url vivadozuv://studio"), ForwardResult::delivered);
    EXPECT_TRUE(test::waitUntil([&] { return urls.count() == 1; }));
    EXPECT_EQ(urls.at(0).at(0).toStringList(), QStringList{"vivadozuv://studio"});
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
    QSignalSpy urls(&server, &InstanceServer::urlsReceived);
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
    ASSERT_FALSE(folder.path.empty()) << folder.problem;
    struct stat st {};
    ASSERT_EQ(stat(folder.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(instance::socketPath(), folder.path + "/instance.sock");
    if (old.empty())
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}

// The process's environment changed for one test and put back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(InstanceChannel, WithoutARuntimeFolderANameTakenFirstInTmpDoesNotStopTheStart) {
    // Another user can make any name in /tmp first; the place used instead is one only this user can own.
    test::TempDir home;
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedVariable homeVariable("HOME", home.path().c_str());
    const std::string shared = "/tmp/vivad-ozuv-" + std::to_string(getuid());
    struct stat st {};
    const bool planted = lstat(shared.c_str(), &st) != 0;
    if (planted) {
        // Not a folder of ours: what a stranger's folder, link or file there is to this user.
        test::writeFile(shared, "taken");
    }
    const auto folder = instance::runtimeFolder();
    if (planted) unlink(shared.c_str());
    ASSERT_FALSE(folder.path.empty()) << folder.problem;
    EXPECT_NE(folder.path.rfind("/tmp/vivad-ozuv-", 0), 0u) << folder.path;
    ASSERT_EQ(lstat(folder.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Every folder on the way to the socket, links followed, must be the user's (or root's) and closed to other
// users' writes; otherwise the command says which folder and why, and nothing is made there.
TEST(InstanceChannel, RuntimeFolderIsRefusedWhenAFolderOnItsWayIsOpenToOthers) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    auto inputs = [&](const fs::path& home, std::string runtime = {}) {
        instance::RuntimeFolderInputs in;
        in.runtimeDir = std::move(runtime);
        in.userRunDir = (dir / "missing").string();
        in.home = home.string();
        in.uid = getuid();
        return in;
    };
    // Open to every user, without the sticky bit that would keep them from replacing what is not theirs.
    fs::create_directories(dir / "shared");
    chmod((dir / "shared").c_str(), 0777);
    fs::create_directories(dir / "linked-home");
    fs::create_directory_symlink(dir / "shared", dir / "linked-home/.cache");
    fs::create_directories(dir / "shared/home");
    fs::create_directories(dir / "shared-runtime");
    chmod((dir / "shared-runtime").c_str(), 0777);
    fs::create_directories(dir / "group/home");
    chmod((dir / "group").c_str(), 0770);
    struct Case {
        const char* name;
        instance::RuntimeFolderInputs in;
        std::vector<std::string> says;
        fs::path notMade;
    };
    std::vector<Case> cases = {
        {"~/.cache links into a folder open to all",
         inputs(dir / "linked-home"),
         {(dir / "shared").string(), "can be written by other users (mode 0777)", "XDG_RUNTIME_DIR"},
         dir / "shared/vivad-ozuv"},
        {"the home sits in a folder open to all",
         inputs(dir / "shared/home"),
         {(dir / "shared").string(), "mode 0777"},
         dir / "shared/home/.cache"},
        {"the runtime folder is open to all",
         inputs(dir / "linked-home", (dir / "shared-runtime").string()),
         {(dir / "shared-runtime").string(), "mode 0777"},
         dir / "shared-runtime/vivad-ozuv"},
    };
    // A folder that a group of other users may write (only root can give a folder to any group).
    if (chown((dir / "group").c_str(), uid_t(-1), getgid() + 4242) == 0)
        cases.push_back({"a folder another group may write",
                         inputs(dir / "group/home"),
                         {(dir / "group").string(), "mode 0770"},
                         dir / "group/home/.cache"});
    // Another user's folder on the way (only root can give a folder away).
    fs::create_directories(dir / "theirs/home");
    if (chown((dir / "theirs").c_str(), getuid() + 4242, getgid()) == 0)
        cases.push_back({"a folder of another user",
                         inputs(dir / "theirs/home"),
                         {(dir / "theirs").string(), "belongs to another user (uid " + std::to_string(getuid() + 4242)},
                         dir / "theirs/home/.cache"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = instance::resolveRuntimeFolder(c.in);
        EXPECT_TRUE(folder.path.empty()) << folder.path;
        for (const std::string& words : c.says)
            EXPECT_NE(folder.problem.find(words), std::string::npos) << folder.problem;
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.notMade)));
    }

    // A sticky folder open to all (like /tmp) keeps what is ours ours; a link into a private folder of ours is fine.
    fs::create_directories(dir / "sticky/home");
    chmod((dir / "sticky").c_str(), 01777);
    EXPECT_EQ(instance::resolveRuntimeFolder(inputs(dir / "sticky/home")).path,
              (dir / "sticky/home/.cache/vivad-ozuv").string());
    fs::create_directories(dir / "own-cache");
    fs::create_directories(dir / "tidy-home");
    fs::create_directory_symlink(dir / "own-cache", dir / "tidy-home/.cache");
    const auto linked = instance::resolveRuntimeFolder(inputs(dir / "tidy-home"));
    EXPECT_EQ(linked.path, (dir / "tidy-home/.cache/vivad-ozuv").string()) << linked.problem;
}

TEST(InstanceChannel, RuntimeFolderChoiceAndItsChecks) {
    test::TempDir dir;
    const unsigned me = getuid();
    auto inputs = [&](std::string runtime, std::string userRun) {
        instance::RuntimeFolderInputs in;
        in.runtimeDir = std::move(runtime);
        in.userRunDir = std::move(userRun);
        in.home = (dir / "home").string();
        in.uid = me;
        return in;
    };
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "run");
    std::filesystem::create_directories(dir / "user-run");
    chmod((dir / "user-run").c_str(), 0700);
    std::filesystem::create_directories(dir / "open-user-run");
    chmod((dir / "open-user-run").c_str(), 0755);

    // Where it goes.
    EXPECT_EQ(instance::resolveRuntimeFolder(inputs((dir / "run").string(), "")).path,
              (dir / "run/vivad-ozuv").string());
    EXPECT_EQ(instance::resolveRuntimeFolder(inputs("", (dir / "user-run").string())).path,
              (dir / "user-run/vivad-ozuv").string());
    EXPECT_EQ(instance::resolveRuntimeFolder(inputs("", (dir / "open-user-run").string())).path,
              (dir / "home/.cache/vivad-ozuv").string())
        << "a /run/user folder that others can enter is not used";
    EXPECT_EQ(instance::resolveRuntimeFolder(inputs("relative", (dir / "missing").string())).path,
              (dir / "home/.cache/vivad-ozuv").string());
    struct stat st {};
    ASSERT_EQ(stat((dir / "home/.cache/vivad-ozuv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder of ours that others could enter is narrowed.
    std::filesystem::create_directories(dir / "wide/vivad-ozuv");
    chmod((dir / "wide/vivad-ozuv").c_str(), 0777);
    EXPECT_FALSE(instance::resolveRuntimeFolder(inputs((dir / "wide").string(), "")).path.empty());
    ASSERT_EQ(stat((dir / "wide/vivad-ozuv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // What cannot be used, and the words that say why.
    std::filesystem::create_directories(dir / "link");
    std::filesystem::create_directory_symlink(dir / "home", dir / "link/vivad-ozuv");
    std::filesystem::create_directories(dir / "file");
    test::writeFile(dir / "file/vivad-ozuv", "x");
    std::filesystem::create_directories(dir / "stranger/vivad-ozuv");
    struct Case {
        instance::RuntimeFolderInputs in;
        std::string says;
    };
    auto asStranger = inputs((dir / "stranger").string(), "");
    asStranger.uid = me + 1; // the folder is ours, so to this uid it is someone else's
    const std::filesystem::path longFolder = dir / std::string(100, 'l');
    std::filesystem::create_directories(longFolder);
    auto noHome = inputs("", (dir / "missing").string());
    noHome.home.clear();
    const std::vector<Case> cases = {
        {inputs((dir / "link").string(), ""), "is a symbolic link"},
        {inputs((dir / "file").string(), ""), "is not a folder"},
        {asStranger, "belongs to another user (uid " + std::to_string(me) + ")"},
        {inputs(longFolder.string(), ""), "too long for a socket"},
        {noHome, "XDG_RUNTIME_DIR is not set"},
    };
    for (const Case& c : cases) {
        const auto folder = instance::resolveRuntimeFolder(c.in);
        EXPECT_TRUE(folder.path.empty()) << c.in.runtimeDir;
        EXPECT_FALSE(folder.problem.empty()) << c.in.runtimeDir;
        EXPECT_NE(folder.problem.find(c.says), std::string::npos) << folder.problem;
    }
}

} // namespace vo
