// The whole application on a real desktop: a signal URL from a second process reaches the running instance,
// is delivered and recorded, and the glow lights the screen edges.
#include "tests/app/AppUnderTest.h"
#include "tests/engine/display/DesktopShots.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <csignal>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using vo::test::kBinary;
using vo::test::PrivateUser;
using vo::test::RunningApp;

// The bound on every wait for the application: only a failing run waits this long, and a busy machine can take
// many seconds to start it, hand a URL over or put a frame up.
constexpr int kWaitMs = vo::test::kScreenWaitMs;
using vo::test::rootScreenshot;

// Whether a studio window is mapped on the desktop.
bool studioWindowShown() {
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Vivad Ozuv$"});
    if (!search.waitForFinished(kWaitMs)) return false;
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

// Pixels of the outer band (within `band` pixels of the screen's border) that are clearly brighter than before.
int litEdgePixels(const QImage& before, const QImage& after, int band) {
    int lit = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (x >= band && y >= band && x < after.width() - band && y < after.height() - band) continue;
            const QColor a(before.pixel(x, y)), b(after.pixel(x, y));
            if (b.red() + b.green() + b.blue() > a.red() + a.green() + a.blue() + 60) ++lit;
        }
    return lit;
}

} // namespace

TEST(EndToEndGlow, SignalFromASecondProcessIsDeliveredAndLightsTheEdges) {
    PrivateUser user;
    // Still a first run, but one that comes back mid-way through onboarding: no welcome glow lights the edges
    // before the signal does.
    vo::test::writeFile(user.dir / "data" / "Vivad Ozuv" / "preferences.json", R"({"onboardingStep": 1})");
    RunningApp app(user);
    ASSERT_TRUE(vo::test::waitUntil([&] { return fs::exists(user.socket()); }, kWaitMs)) << "no instance socket";
    // First run: the studio opens shortly after launch; the desktop with it in place.
    vo::test::waitUntil([&] { return studioWindowShown(); }, kWaitMs);
    const QImage before = vo::test::settledScreenshot();
    ASSERT_FALSE(before.isNull());

    const int band = 12 * (before.width() + before.height()) * 2;
    QImage best;
    int bestLit = 0;
    const std::string earlier = user.lastRecord().value("id", "");
    EXPECT_EQ(user.run({"vivadozuv://signal?agent=claude&event=done"}), 0) << user.lastErrors;
    // Taken in and played; a glow that then put nothing on screen would turn its record to unavailable.
    ASSERT_TRUE(vo::test::waitUntil(
        [&] {
            return user.lastRecord().value("id", "") != earlier &&
                   (user.lastOutcome() == "delivered" || user.lastOutcome() == "unavailable");
        },
        kWaitMs))
        << "last signal: " << vo::test::readFile(user.lastSignal());
    vo::test::waitUntil(
        [&] {
            QImage shot = rootScreenshot();
            int lit = litEdgePixels(before, shot, 12);
            if (lit > bestLit) {
                bestLit = lit;
                best = shot;
            }
            return bestLit > band / 2 || user.lastOutcome() == "unavailable";
        },
        kWaitMs);
    // The first glow sets up the renderer (context, programs, windows); however long that takes on a busy
    // machine, the glow waits for its first frame and is not given up.
    EXPECT_EQ(user.lastOutcome(), "delivered");
    if (!best.isNull()) best.save(QStringLiteral(VO_BINARY_DIR "/end-to-end-glow.png"));
    EXPECT_GT(bestLit, band / 6) << "lit edge pixels " << bestLit << " of " << band;

    // The instance stops cleanly and keeps the settings.
    app.process.terminate();
    ASSERT_TRUE(app.process.waitForFinished(kWaitMs));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(fs::exists(user.dir / "data" / "Vivad Ozuv" / "preferences.json"));
}

TEST(EndToEndGlow, ASignalDuringAPresentationIsDeferred) {
    PrivateUser user;
    user.env.insert("VIVAD_OZUV_PRESENTATION", "1");
    // Presentations hold signals back in the focus cadence.
    vo::test::writeFile(user.dir / "data" / "Vivad Ozuv" / "preferences.json", R"({"cadence": "focusQuiet"})");
    RunningApp app(user);
    ASSERT_TRUE(vo::test::waitUntil([&] { return fs::exists(user.socket()); }, kWaitMs)) << "no instance socket";
    EXPECT_EQ(user.run({"vivadozuv://signal?agent=codex&event=approval"}), 0);
    ASSERT_TRUE(vo::test::waitUntil([&] { return !user.lastOutcome().empty(); }, kWaitMs));
    EXPECT_EQ(user.lastOutcome(), "deferred");
}

TEST(EndToEndGlow, ASecondLaunchHandsOverAndExits) {
    PrivateUser user;
    RunningApp app(user, {"vivadozuv://signal?agent=gemini&event=error"});
    ASSERT_TRUE(vo::test::waitUntil([&] { return fs::exists(user.socket()); }, kWaitMs));
    // The launch URL itself was taken by the new instance.
    ASSERT_TRUE(vo::test::waitUntil([&] { return !user.lastOutcome().empty(); }, kWaitMs));
    EXPECT_EQ(user.lastRecord().value("agent", ""), "gemini");
    // Further launches forward and return at once, for actions, signals and a plain reopen; each takes effect.
    EXPECT_EQ(user.run({"--action", "toggle-enabled"}), 0);
    EXPECT_TRUE(vo::test::waitUntil([&] { return user.preferences().value("isEnabled", true) == false; }, kWaitMs))
        << vo::test::readFile(user.preferences_file());
    EXPECT_EQ(user.run({"trigger", "Claude Code", "approval"}), 0);
    EXPECT_TRUE(vo::test::waitUntil([&] { return user.lastRecord().value("agent", "") == "claude"; }, kWaitMs));
    EXPECT_EQ(user.lastRecord().value("event", ""), "approval");
    EXPECT_EQ(user.lastOutcome(), "muted"); // paused by the action above
    EXPECT_FALSE(studioWindowShown());
    EXPECT_EQ(user.run({}), 0);
    EXPECT_TRUE(vo::test::waitUntil([&] { return studioWindowShown(); }, kWaitMs));
    EXPECT_EQ(app.process.state(), QProcess::Running);
}

TEST(EndToEndGlow, HangingUpEndsTheInstanceCleanlyAndKeepsTheStudiosFrame) {
    // The session ending sends SIGHUP: the instance quits through its termination sequence, studio open.
    PrivateUser user;
    RunningApp app(user);
    ASSERT_TRUE(vo::test::waitUntil([&] { return studioWindowShown(); }, kWaitMs));
    const fs::path frames = user.dir / "config" / "vivad-ozuv" / "window.ini";
    fs::remove(frames);
    ::kill(pid_t(app.process.processId()), SIGHUP);
    ASSERT_TRUE(app.process.waitForFinished(kWaitMs));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    EXPECT_NE(vo::test::readFile(frames).find("VivadOzuvStudio"), std::string::npos) << frames;
    EXPECT_FALSE(fs::exists(user.socket()));
}

TEST(EndToEndGlow, LaunchesAtOnceWithNoInstanceRunningLoseNoURL) {
    // The first hooks of the day start the application: one launch becomes the instance, every other one hands
    // its URL to it.
    PrivateUser user;
    constexpr int kLaunches = 20;
    std::vector<std::unique_ptr<QProcess>> launches;
    std::set<std::string> expected;
    for (int i = 0; i < kLaunches; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(user.env);
        const std::string agent = "burst-" + std::to_string(i);
        expected.insert(agent);
        p->start(kBinary, {QString::fromStdString("vivadozuv://signal?src=hook&event=done&agent=" + agent)});
        launches.push_back(std::move(p));
    }
    // All but the instance end, each having handed over its URL.
    auto finished = [&] {
        return int(std::count_if(launches.begin(), launches.end(),
                                 [](const auto& p) { return p->state() == QProcess::NotRunning; }));
    };
    ASSERT_TRUE(vo::test::waitUntil([&] { return finished() == kLaunches - 1; }, 60000)) << finished();
    vo::test::spinFor(500);
    EXPECT_EQ(finished(), kLaunches - 1);
    for (const auto& p : launches) {
        if (p->state() == QProcess::NotRunning) {
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
    }
    // Every URL was taken in: each registered its harness.
    auto registered = [&] {
        std::set<std::string> ids;
        const auto prefs = user.preferences();
        if (prefs.contains("customAgents") && prefs["customAgents"].is_array())
            for (const auto& agent : prefs["customAgents"])
                if (agent.is_object()) ids.insert(agent.value("id", ""));
        return ids;
    };
    EXPECT_TRUE(vo::test::waitUntil([&] { return registered() == expected; }, kWaitMs))
        << vo::test::readFile(user.preferences_file());
    for (auto& p : launches) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(kWaitMs)) p->kill();
        p->waitForFinished(2000);
    }
}

TEST(EndToEndGlow, TheInstalledDesktopEntryMakesXdgOpenReachTheInstance) {
    PrivateUser user;
    QProcess install;
    install.setProcessEnvironment(user.env);
    install.start(QStringLiteral(VO_SOURCE_DIR "/scripts/install-desktop-entry.sh"), {kBinary});
    ASSERT_TRUE(install.waitForFinished(30000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(user.dir / "data" / "applications" / "vivad-ozuv.desktop"));

    RunningApp app(user, {"vivadozuv://clear?agent=claude"});
    ASSERT_TRUE(vo::test::waitUntil([&] { return fs::exists(user.socket()); }, kWaitMs));
    QProcess open;
    open.setProcessEnvironment(user.env);
    open.start(QStringLiteral("xdg-open"), {QStringLiteral("vivadozuv://signal?agent=opencode&event=error")});
    ASSERT_TRUE(open.waitForFinished(kWaitMs));
    EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    ASSERT_TRUE(vo::test::waitUntil([&] { return !user.lastOutcome().empty(); }, kWaitMs));
    auto record = nlohmann::json::parse(vo::test::readFile(user.lastSignal()));
    EXPECT_EQ(record.value("agent", ""), "opencode");
    EXPECT_EQ(record.value("event", ""), "error");
}
