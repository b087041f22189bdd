#include "platform/InstanceChannel.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <future>
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vo {

using instance::ForwardResult;

namespace {

// Forwarding blocks until the server answers, and the server answers from this thread's event loop.
ForwardResult forwardWhileSpinning(const std::string& path, const std::string& line) {
    auto result = std::async(std::launch::async, [&] { return instance::forward(path, line, 3000); });
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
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
    test::spinFor(20);
    EXPECT_EQ(seen, (QStringList{"url:vivadozuv://signal?agent=claude&event=done", "action:test-glow", "reopen",
                                 "url:areopen"}));
}

TEST(InstanceChannel, SenderIsAnsweredBeforeTheLineIsActedOn) {
    // What a line starts (a glow, the studio) may take a while; the sending process must not wait for it.
    test::TempDir dir;
    std::string path = (dir / "instance.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    auto result = std::async(std::launch::async, [&] { return instance::forward(path, "url vivadozuv://studio", 3000); });
    bool answeredDuringHandler = false;
    QObject::connect(&server, &InstanceServer::urlReceived, [&] {
        answeredDuringHandler = result.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    });
    test::waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(answeredDuringHandler);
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
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(fd);

    InstanceServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(path)));
    QSignalSpy reopened(&server, &InstanceServer::reopenRequested);
    EXPECT_EQ(forwardWhileSpinning(path, "reopen"), ForwardResult::delivered);
    EXPECT_EQ(reopened.count(), 1);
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
    if (old.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}

} // namespace vo
