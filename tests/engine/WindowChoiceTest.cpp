/*
 * Turns a bundle identifier and a terminal word into an ordered list of application identifiers,
 * then picks one window for that list. The plain tests call the text functions directly, while the
 * fixture tests fill a fake window server, front window first, and run chooseWindow against it. An
 * application's processes come either from a lookup callback or from the identity of the window
 * owners, and both routes must lead to the same choices. Visible windows are searched first, then
 * the largest among all windows, and last the frontmost window of another process if the fallback
 * is on.
 */
#include "engine/window/WindowLocator.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeWindowServer.h"

#include <gtest/gtest.h>
#include <map>

namespace vo {
namespace {

using namespace WindowLocator;
using Ids = std::vector<std::string>;

// The word is trimmed before it is looked up, newline included, so " WezTerm \n" still matches. An
// unknown word, a blank one and an absent one give the same answer, nullopt.
TEST(WindowChoice, TerminalWords) {
    EXPECT_EQ(bundleIdentifierForTerminal(" WezTerm \n"), "com.github.wez.wezterm");
    EXPECT_EQ(bundleIdentifierForTerminal("iTerm.app"), "com.googlecode.iterm2");
    EXPECT_EQ(bundleIdentifierForTerminal("xterm"), std::nullopt);
    EXPECT_EQ(bundleIdentifierForTerminal("  "), std::nullopt);
    EXPECT_EQ(bundleIdentifierForTerminal(std::nullopt), std::nullopt);
}

// The order is the trimmed bundle identifier, the part before its first "helper" piece, then the
// terminal's identifier. The piece is matched without regard to case and must have two non-empty
// pieces before it: "a..b.helper.c" splits into a, b, helper, c and yields "a.b". In
// "org.x.Helper.y.helper" the first match cuts, which leaves "org.x".
TEST(WindowChoice, CandidateIdentifiers) {
    struct Case {
        std::optional<std::string> bundle, term;
        Ids ids;
    } cases[] = {
        {std::nullopt, " WezTerm ", {"com.github.wez.wezterm"}},
        {"com.microsoft.VSCode.HeLpEr", "vscode", {"com.microsoft.VSCode.HeLpEr", "com.microsoft.VSCode"}},
        {"com.helper.app", std::nullopt, {"com.helper.app"}},      // position 1 adds nothing
        {"helper.app.x", std::nullopt, {"helper.app.x"}},          // position 0 adds nothing
        {"a..b.helper.c", std::nullopt, {"a..b.helper.c", "a.b"}}, // empty pieces dropped
        {"org.x.Helper.y.helper", "ghostty", {"org.x.Helper.y.helper", "org.x", "com.mitchellh.ghostty"}},
        {"  ", std::nullopt, {}},
        {std::nullopt, std::nullopt, {}},
        {" xterm ", "xterm", {"xterm"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidateBundleIdentifiers(c.bundle, c.term), c.ids)
            << c.bundle.value_or("-") << " / " << c.term.value_or("-");
}

// The tests change the fakes after sys has been built from them, and the next call sees the
// change. Both fakes are declared before sys because members are initialised in declaration order.
struct ChoiceFixture : ::testing::Test {
    FakeWindowServer server;
    FakeProcessTable processes;
    WindowSystem sys{server, processes};
    std::map<std::string, std::vector<int32_t>> running;

    ChooseInputs inputs(std::optional<std::string> bundle, std::optional<std::string> term, bool fallback) {
        ChooseInputs in;
        in.bundleIdentifier = std::move(bundle);
        in.termProgram = std::move(term);
        // 4242 plays this application's own process throughout the fixture, so a window owned by
        // it must not be chosen.
        in.excludingPID = 4242;
        in.fallbackToFrontmost = fallback;
        // The map's index operator adds an empty list for an unknown identifier, so an application
        // that a test does not mention counts as not running. The callback holds this fixture and
        // must not outlive it.
        in.processLookup = [this](const std::string& id) { return running[id]; };
        return in;
    }
    // Reduces the choice to the window number and keeps "no window" apart from a window whose
    // number is 0.
    std::optional<uint32_t> choose(std::optional<std::string> bundle, std::optional<std::string> term, bool fallback) {
        auto w = chooseWindow(sys, inputs(std::move(bundle), std::move(term), fallback));
        return w ? std::optional<uint32_t>(w->windowID) : std::nullopt;
    }
};

TEST_F(ChoiceFixture, FrontmostVisibleWindowOfTheApplicationWins) {
    // PID 70 is listed first and owns the larger window, yet window 2 of PID 71 wins: stacking
    // order decides, not the order of the PIDs or the size.
    running["com.mitchellh.ghostty"] = {70, 71}; // two instances
    server.windows = {
        FakeWindowServer::normal(1, 99, QRectF(0, 0, 900, 700)),
        FakeWindowServer::normal(2, 71, QRectF(0, 0, 400, 300)),
        FakeWindowServer::normal(3, 70, QRectF(0, 0, 1200, 700)),
    };
    EXPECT_EQ(choose(std::nullopt, "ghostty", false), 2u);
    auto w = chooseWindow(sys, inputs(std::nullopt, "ghostty", false));
    // The frame is measured from the bottom of the screen: with a height of 800, a window at top 0
    // and 300 high gets y = 800 - 0 - 300 = 500.
    EXPECT_EQ(w->frameAppKit, QRectF(0, 500, 400, 300));
}

TEST_F(ChoiceFixture, MinimisedWindowFoundByTheLargestPass) {
    // No xterm window is on screen, so the pass over visible windows finds nothing and the second
    // pass compares areas: 800 x 600 = 480000 beats 500 x 300 = 150000, although window 6 is
    // behind window 5.
    running["xterm"] = {70};
    auto small = FakeWindowServer::normal(5, 70, QRectF(0, 0, 500, 300));
    small.isOnScreen = false;
    auto big = FakeWindowServer::normal(6, 70, QRectF(0, 0, 800, 600));
    big.isOnScreen = false;
    server.windows = {FakeWindowServer::normal(1, 99, QRectF(0, 0, 900, 700)), small, big};
    EXPECT_EQ(choose("xterm", std::nullopt, false), 6u);
}

TEST_F(ChoiceFixture, OwnProcessIsNeverChosen) {
    running["org.vivad"] = {4242};
    running["xterm"] = {70};
    server.windows = {FakeWindowServer::normal(1, 4242, QRectF(0, 0, 900, 700)),
                      FakeWindowServer::normal(2, 70, QRectF(0, 0, 500, 300))};
    EXPECT_EQ(choose("org.vivad", "nothing", true), 2u); // the fallback skips our own window too
    // Removes window 2, so that our own window is the sole one left and even the fallback has
    // nothing to offer.
    server.windows.pop_back();
    EXPECT_EQ(choose("org.vivad", std::nullopt, true), std::nullopt);
}

TEST_F(ChoiceFixture, FallbackAndItsLimits) {
    // A blank bundle identifier gives no candidates, so the result rests on the fallback flag
    // alone. Window 0 is in front but has no usable number, and the fallback passes on to window
    // 3.
    server.windows = {FakeWindowServer::normal(0, 80, QRectF(0, 0, 900, 700)),
                      FakeWindowServer::normal(3, 81, QRectF(0, 0, 500, 300))};
    EXPECT_EQ(choose("  ", std::nullopt, true), 3u);
    EXPECT_EQ(choose("  ", std::nullopt, false), std::nullopt);
    // A height of 1.0 is not usable for turning frames over, so no window is answered even with
    // the fallback on.
    server.screenHeight = 1.0;
    EXPECT_EQ(choose("  ", std::nullopt, true), std::nullopt);
}

TEST_F(ChoiceFixture, AlphaThreshold) {
    running["xterm"] = {70};
    auto w = FakeWindowServer::normal(4, 70, QRectF(0, 0, 500, 300));
    // The limit is exclusive: 0.05 is still too transparent, 0.051 is enough.
    w.alpha = 0.05;
    server.windows = {w};
    EXPECT_EQ(choose("xterm", std::nullopt, false), std::nullopt);
    // The list holds a copy of w, so the change must be made to the element in the list.
    server.windows[0].alpha = 0.051;
    EXPECT_EQ(choose("xterm", std::nullopt, false), 4u);
}

TEST_F(ChoiceFixture, LaterIdentifierTriedWhenTheFirstHasNoWindow) {
    running["com.microsoft.VSCode.helper"] = {60}; // a helper process without windows
    running["com.microsoft.VSCode"] = {61};
    server.windows = {FakeWindowServer::normal(9, 61, QRectF(0, 0, 500, 300))};
    // PID 60 owns no window, so the search moves on to the identifier without its helper piece,
    // finds PID 61 and takes window 9.
    EXPECT_EQ(choose("com.microsoft.VSCode.helper", std::nullopt, false), 9u);
}

TEST_F(ChoiceFixture, ByOwnerIdentityNamesEachWindowOwnerOnce) {
    // The same choices as through a process lookup, naming only the owners of windows, each once per choice.
    for (int32_t pid = 1000; pid < 1270; ++pid) processes.addProcess(pid, "idle");
    processes.addProcess(60, "helper");
    processes.addProcess(61, "com.code");
    processes.addProcess(70, "xterm");
    processes.addProcess(4242, "com.code"); // this application, never chosen even when its name matches
    auto hidden = FakeWindowServer::normal(7, 70, QRectF(0, 0, 800, 600));
    hidden.isOnScreen = false;
    server.windows = {FakeWindowServer::normal(1, 4242, QRectF(0, 0, 900, 700)),
                      FakeWindowServer::normal(9, 61, QRectF(0, 0, 500, 300)), hidden};
    // Leaves processLookup unset and supplies identityOf instead, so chooseWindow has to work out
    // identities from the window owners. The call counter is reset first, which makes the limits
    // below apply to a single choice.
    auto byName = [this](std::optional<std::string> bundle, std::optional<std::string> term) {
        ChooseInputs in;
        in.bundleIdentifier = std::move(bundle);
        in.termProgram = std::move(term);
        in.excludingPID = 4242;
        in.identityOf = [](const ProcessTable::Names& n) { return n.executable; };
        processes.namesCalls = 0;
        auto w = chooseWindow(sys, in);
        return w ? std::optional<uint32_t>(w->windowID) : std::nullopt;
    };
    EXPECT_EQ(byName("com.code.helper", std::nullopt), 9u); // "com.code.helper" has no window, then "com.code"
    // The windows have three owners, and 4242 is excluded without being named, which leaves 61 and
    // 70. Two identifiers are tried here, so the names must be kept between attempts to stay
    // within 2.
    EXPECT_LE(processes.namesCalls, 2);
    EXPECT_EQ(byName("xterm", std::nullopt), 7u); // found by the largest pass among all windows
    EXPECT_LE(processes.namesCalls, 2);
    // The 270 idle processes run but own no window. Together with the count of 0 below, this shows
    // that the process table is not scanned.
    EXPECT_EQ(byName("idle", std::nullopt), std::nullopt);
    EXPECT_EQ(processes.allPIDsCalls, 0);
}

TEST(WindowChoice, RunningPidsByIdentity) {
    FakeProcessTable table;
    table.addProcess(10, "xterm");
    table.addProcess(11, "bash");
    table.addProcess(12, "xterm");
    table.addProcess(13, "");
    auto identity = [](const ProcessTable::Names& n) { return n.executable; };
    EXPECT_EQ(runningPIDs(table, "xterm", identity), (std::vector<int32_t>{10, 12}));
    // PID 13 has an empty identity that would equal the empty identifier, yet an empty identifier
    // matches no process.
    EXPECT_TRUE(runningPIDs(table, "", identity).empty());

    // Through the application alias table: a known terminal takes its application identifier, others keep
    // their own lower-cased name.
    table.addProcess(20, "ghostty");
    table.addProcess(21, "XTerm");
    EXPECT_EQ(runningPIDs(table, "com.mitchellh.ghostty"), (std::vector<int32_t>{20}));
    // Without an identity function the default one lower-cases the name, so "XTerm" of PID 21 now
    // matches beside 10 and 12.
    EXPECT_EQ(runningPIDs(table, "xterm"), (std::vector<int32_t>{10, 12, 21}));
}

} // namespace
} // namespace vo
