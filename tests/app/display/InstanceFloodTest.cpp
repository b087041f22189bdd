// The running application under a flood of signal URLs on its real socket: the intake refuses what it cannot
// hold, the overlay windows on the desktop stay few, and a termination request is answered at once however much
// was sent.
#include "tests/app/AppUnderTest.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using vo::test::PrivateUser;
using vo::test::RunningApp;

int connectTo(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What the instance answers before it closes the connection (at most 10 s of waiting).
std::string answerOf(int fd) {
    std::string reply;
    char chunk[256];
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) return reply;
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return reply;
        reply.append(chunk, size_t(n));
    }
}

// The application's overlay windows on the desktop now (their titles begin "vivad-ozuv:").
int overlayWindows() {
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {"-root", "-tree"});
    if (!tree.waitForFinished(20000)) return -1;
    return int(tree.readAllStandardOutput().count("\"vivad-ozuv:"));
}

} // namespace

TEST(InstanceFlood, AFloodIsRefusedBeyondWhatTheInstanceHoldsAndTheDesktopStaysUsable) {
    PrivateUser user;
    // Lively: done signals in quick succession all play (another cadence would mute most of the flood).
    vo::test::writeFile(user.dir / "data" / "Vivad Ozuv" / "preferences.json",
                        R"({"onboardingStep": 1, "cadence": "lively"})");
    RunningApp app(user);
    ASSERT_TRUE(vo::test::waitUntil([&] { return std::filesystem::exists(user.socket()); }, vo::test::kScreenWaitMs));
    ASSERT_EQ(user.run({"vivadozuv://signal?agent=claude&event=done"}), 0);
    const std::string path = user.socket().string();

    // One connection with a hundred thousand lines, and many connections of one line each from several senders.
    const std::string line = "url vivadozuv://signal?agent=claude&event=done\n";
    std::string everything;
    for (int i = 0; i < 100000; ++i) everything += line;
    std::string singleAnswer;
    std::thread single([&] {
        int fd = connectTo(path);
        if (fd < 0) return;
        // The instance stops reading after the first line: the rest is refused by the closed connection.
        send(fd, everything.data(), everything.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        singleAnswer = answerOf(fd);
        close(fd);
    });
    std::atomic<int> ok{0}, busy{0}, other{0};
    std::atomic<bool> flooding{true};
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < 400; ++i) {
                int fd = connectTo(path);
                if (fd < 0) {
                    ++other;
                    continue;
                }
                send(fd, line.data(), line.size(), MSG_NOSIGNAL);
                const std::string answer = answerOf(fd);
                close(fd);
                (answer == "ok\n" ? ok : answer == "busy\n" ? busy : other)++;
            }
        });
    std::atomic<int> mostOverlays{0}, samples{0};
    std::thread watcher([&] {
        while (flooding) {
            mostOverlays = std::max(mostOverlays.load(), overlayWindows());
            ++samples;
        }
    });
    single.join();
    for (auto& s : senders) s.join();

    // One request per connection: one answer, whether the line found room or came while the flood filled it.
    EXPECT_TRUE(singleAnswer == "ok\n" || singleAnswer == "busy\n") << "answered: " << singleAnswer;
    EXPECT_GT(busy, 0) << "the excess is refused, not queued";
    EXPECT_GT(ok, 0);
    EXPECT_LE(other, 0);

    // While what was taken in is worked through, the windows of old glows do not add up. Sample on until a glow's
    // windows were seen at least once (the first glow also makes the GL context, which a quiet machine does after
    // a fast flood is already over) and twenty samples more have been taken.
    EXPECT_TRUE(vo::test::waitUntil([&] { return mostOverlays >= 1; }, 120000));
    const int afterFlood = samples + 20;
    EXPECT_TRUE(vo::test::waitUntil([&] { return samples >= afterFlood; }, 120000));
    flooding = false;
    watcher.join();
    RecordProperty("most_overlay_windows", mostOverlays.load());
    RecordProperty("accepted", ok.load());
    RecordProperty("refused_busy", busy.load());
    EXPECT_GE(mostOverlays, 1) << "the glows were drawn";
    // The default surfaces are the screen edge and the pointer, a window each: the newest glow and the one it
    // replaced.
    EXPECT_LE(mostOverlays, 4);

    // The instance still takes a real sender's signal, then ends promptly when asked, whatever it still holds.
    EXPECT_EQ(user.run({"vivadozuv://signal?agent=codex&event=approval"}), 0);
    for (int i = 0; i < 64; ++i) {
        int fd = connectTo(path);
        if (fd < 0) break;
        send(fd, line.data(), line.size(), MSG_NOSIGNAL);
        answerOf(fd);
        close(fd);
    }
    QElapsedTimer ending;
    ending.start();
    app.process.terminate();
    // Generous: it only bounds a failure (an instance that works through its queue first takes minutes).
    ASSERT_TRUE(app.process.waitForFinished(20000)) << "SIGTERM not answered";
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    RecordProperty("termination_ms", int(ending.elapsed()));
}
