// The whole application and a fake phone inside a private network namespace with its own avahi-daemon on the
// loopback interface: the phone publishes the companion service, the application finds it through Avahi, pairs,
// mirrors a signal fired at it as a packet, and the phone's acknowledgement ends the held glow (the application's
// verbose log says so) and the glow leaves the screen.
#include "tests/companion/FakePhone.h"
#include "tests/engine/display/DesktopShots.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <filesystem>
#include <iostream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vo;
using namespace vo::test;

namespace {

const QString kBinary = QStringLiteral(VO_BINARY_DIR "/vivad-ozuv");
// The bound on every wait: only a failing run waits this long; a busy machine is slow to find, link and draw.
constexpr int kWaitMs = kScreenWaitMs;

struct Process {
    QProcess process;
    ~Process() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000)) process.kill();
            process.waitForFinished(2000);
        }
    }
};

// Pixels of the screen's outer band clearly brighter than in `before`.
int litEdgePixels(const QImage& before, int band) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage now = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            if (x >= band && y >= band && x < now.width() - band && y < now.height() - band) continue;
            const QColor a(before.pixel(x, y)), b(now.pixel(x, y));
            if (b.red() + b.green() + b.blue() > a.red() + a.green() + a.blue() + 60) ++lit;
        }
    return lit;
}

} // namespace

TEST(PhoneOverAvahi, PairsMirrorsASignalAndTheAcknowledgementEndsTheHold) {
    ASSERT_EQ(qgetenv("VO_IN_NETNS"), "1") << "run through run-in-network-namespace.sh";

    // The phone: a scripted server on the namespace's loopback, published as the companion service.
    FakePhone phone;
    Process publisher;
    publisher.process.start("avahi-publish", {"-s", "Test iPhone", "_vivadozuv._tcp", QString::number(phone.port())});
    ASSERT_TRUE(publisher.process.waitForStarted(kWaitMs));

    // A private user who granted pairing and mirrors to the phone, with the screen edge and the window surfaces.
    TempDir home;
    for (const char* dir : {"data/Vivad Ozuv", "config", "run"}) fs::create_directories(home / dir);
    chmod((home / "run").c_str(), 0700);
    writeFile(home / "data" / "Vivad Ozuv" / "preferences.json",
              R"({"pairingIntent": "granted", "mirrorToPhone": true, "hasEverPairedPhone": true,
                  "hasCompletedOnboarding": true, "activeSurfaces": ["bezel", "window"]})");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.path().string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    env.remove("DBUS_SESSION_BUS_ADDRESS");

    std::string log; // the application's standard error; outlives the process
    Process app;
    QProcessEnvironment appEnv = env;
    appEnv.insert("VIVAD_OZUV_VERBOSE", "1");
    app.process.setProcessEnvironment(appEnv);
    app.process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QObject::connect(&app.process, &QProcess::readyReadStandardError, &app.process,
                     [&] { log += app.process.readAllStandardError().toStdString(); });
    auto logged = [&](const std::string& line) { return log.find(line) != std::string::npos; };
    app.process.start(kBinary, {});
    ASSERT_TRUE(app.process.waitForStarted(kWaitMs));

    // Found through Avahi, linked and greeted; the phone's helloAck pairs it.
    ASSERT_TRUE(waitUntil(
        [&] { return phone.linkCount() > 0 && !phone.controls(CompanionControlKind::hello, 0).empty(); }, kWaitMs))
        << "the application never reached the published phone";
    const auto hello = phone.controls(CompanionControlKind::hello, 0).front();
    EXPECT_TRUE(hello.macID && !hello.macID->empty());
    EXPECT_EQ(hello.surfaces, (std::vector<std::string>{"bezel", "window"}));
    spinFor(200); // the helloAck on its way back

    // The desktop without a glow, as the person sees it now: taken only now, once the compositor has long put up
    // its own background (a picture taken as the desktop starts can still be black, and every later picture would
    // then look lit at the edges).
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QImage before = vo::test::settledScreenshot();

    // A held signal fired at the running application reaches the phone as a packet, and its glow is held on the
    // screen edge. A glow whose first frame misses its start limit, as on a machine busy enough, is reported
    // unavailable, as it should be; the test then signals again, until a glow reaches the screen.
    const fs::path lastSignal = home / "data" / "Vivad Ozuv" / "last-signal.json";
    const auto outcome = [&] {
        const auto record = nlohmann::json::parse(readFile(lastSignal), nullptr, false);
        return record.is_object() ? record.value("outcome", "") : std::string();
    };
    const int band = 12;
    const int full = band * 2 * (before.width() + before.height());
    CompanionSignalPacket packet;
    bool held = false;
    QElapsedTimer signalling;
    signalling.start();
    while (!held && signalling.elapsed() < 4 * kWaitMs) {
        const std::size_t earlier = phone.packets().size();
        QProcess sender;
        sender.setProcessEnvironment(env);
        sender.start(kBinary, {"vivadozuv://signal?agent=claude&event=approval&surfaces=bezel,window"});
        ASSERT_TRUE(sender.waitForFinished(kWaitMs));
        EXPECT_EQ(sender.exitCode(), 0);
        ASSERT_TRUE(waitUntil([&] { return phone.packets().size() > earlier; }, kWaitMs))
            << "no packet reached the phone; last signal: " << readFile(lastSignal);
        packet = phone.packets().back();
        EXPECT_EQ(packet.agent, "claude");
        EXPECT_EQ(packet.event, "approval");
        EXPECT_FALSE(packet.persistent);
        waitUntil([&] { return (held = litEdgePixels(before, band) > full / 6) || outcome() == "unavailable"; },
                  kWaitMs);
        if (!held && outcome() != "unavailable") break;
        if (!held) std::cerr << "glow not on screen (last signal " << readFile(lastSignal) << "); signalling again\n";
    }
    ASSERT_TRUE(held) << "no held glow; last signal: " << readFile(lastSignal) << "; the application's log:\n" << log;
    spinFor(3000); // well past the glow's own duration: it stays because it is held
    EXPECT_GT(litEdgePixels(before, band), full / 6) << "the glow was not held";

    // ... until the phone acknowledges the packet.
    // On the persistent link: the one that was greeted and is still open.
    std::optional<std::size_t> link;
    for (std::size_t i = 0; i < phone.linkCount(); ++i)
        if (!phone.controls(CompanionControlKind::hello, i).empty() && !phone.link(i).closedByDesktop) link = i;
    ASSERT_TRUE(link) << "no open link to acknowledge on";
    phone.sendControl(*link, CompanionControlKind::ack, std::nullopt, std::vector<std::string>{packet.id});
    EXPECT_TRUE(waitUntil([&] { return logged("hold: " + packet.id + " acknowledged on the phone"); }, kWaitMs))
        << "the acknowledgement did not end the hold; the application's log:\n"
        << log;
    // The released glow fades out and the screen's edges are dark again.
    EXPECT_TRUE(waitUntil([&] { return litEdgePixels(before, band) < full / 100; }, kWaitMs))
        << "the screen's edges stayed lit after the hold ended; the application's log:\n"
        << log;
}
