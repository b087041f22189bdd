/*
 * Checks the rules by which a glow adapts to the desktop: low power, reduced motion, light or dark
 * appearance, and whether a presentation fills a screen. A recognised environment switch wins;
 * otherwise the system's answer stands, except for share visibility, which is then off. The live
 * presentation answer joins three sources: the frontmost application must be listed, the window
 * list must hold a visible window of that process, and the window must cover a screen once its
 * coordinates are converted. Table rows run with the system answering both ways, so a forced value
 * cannot be mistaken for the fallback.
 */
#include "engine/OverlayEtiquette.h"
#include "platform/fakes/FakeFrontmostApplication.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeSystemState.h"
#include "platform/fakes/FakeWindowServer.h"
#include <gtest/gtest.h>
#include <optional>

using namespace vo;
namespace OE = OverlayEtiquette;

namespace {

// Leaves the key out when there is no value, so that an absent variable and an empty one are
// tested as separate cases. HOME is there so that the environment is not empty even then.
Environment envWith(const char* key, std::optional<std::string> value) {
    Environment env{{"HOME", "/home/someone"}};
    if (value) env[key] = *value;
    return env;
}

} // namespace

// "1" and "0" are the only values that count, exactly as written.
TEST(OverlayEtiquette, ExactOnOffSwitches) {
    struct Case {
        std::optional<std::string> value;
        std::optional<bool> forced;
    } cases[] = {
        {std::nullopt, std::nullopt}, {"1", true},           {"0", false},          {"", std::nullopt},
        {" 1", std::nullopt},         {"1 ", std::nullopt},  {"0\n", std::nullopt}, {"true", std::nullopt},
        {"01", std::nullopt},         {"yes", std::nullopt},
    };
    for (const auto& c : cases) {
        for (bool system : {false, true}) {
            // A row without a forced value expects the system's own answer, so it must follow the
            // inner loop; a forced row must give the same result in both rounds.
            const bool expected = c.forced.value_or(system);
            const auto shown = c.value.value_or("(absent)");
            EXPECT_EQ(OE::isLowPower(system, envWith("VIVAD_OZUV_LOW_POWER", c.value)), expected) << shown;
            EXPECT_EQ(OE::prefersReducedMotion(system, envWith("VIVAD_OZUV_REDUCE_MOTION", c.value)), expected)
                << shown;
            // The live forms ask the platform through the seams.
            EXPECT_EQ(OE::isLowPowerNow(envWith("VIVAD_OZUV_LOW_POWER", c.value), FakeLowPowerMode(system)), expected);
            FakeDesktopSettings settings;
            settings.reduceMotion = system;
            EXPECT_EQ(OE::prefersReducedMotion(envWith("VIVAD_OZUV_REDUCE_MOTION", c.value), settings), expected);
        }
        // This switch has no system answer to fall back on, so an absent or unrecognised value
        // gives 0 just as "0" does.
        EXPECT_EQ(OE::isShareVisible(envWith("VIVAD_OZUV_SHARE_VISIBLE", c.value)), c.value == "1" ? 1 : 0);
    }
}

// Word switches are trimmed of spaces and tabs (not line breaks) and compared in any case.
TEST(OverlayEtiquette, AppearanceSwitch) {
    struct Case {
        std::optional<std::string> value;
        std::optional<bool> light;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"light", true},
        {" Light", true},
        {"\tAQUA ", true},
        {"dark", false},
        {" DaRk\t", false},
        {"light\n", std::nullopt},
        {"dim", std::nullopt},
        {"", std::nullopt},
        {"1", std::nullopt},
    };
    for (const auto& c : cases) {
        for (bool system : {false, true}) {
            const auto env = envWith("VIVAD_OZUV_APPEARANCE", c.value);
            // The system answer is passed as a function here and read from the desktop settings
            // below; both forms must agree. The settings hold "dark", hence the negation when they
            // are filled in.
            EXPECT_EQ(OE::prefersLightAppearance(env, [=] { return system; }), c.light.value_or(system))
                << c.value.value_or("(absent)");
            FakeDesktopSettings settings;
            settings.dark = !system;
            EXPECT_EQ(OE::prefersLightAppearance(env, settings), c.light.value_or(system));
        }
    }
}

TEST(OverlayEtiquette, SystemAppearanceIsLightUnlessTheDesktopAsksForDark) {
    FakeDesktopSettings settings;
    EXPECT_TRUE(OE::systemPrefersLight(settings));
    settings.dark = true;
    EXPECT_FALSE(OE::systemPrefersLight(settings));
}

TEST(OverlayEtiquette, PresentationSwitch) {
    struct Case {
        std::optional<std::string> value;
        std::optional<bool> presenting;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"1", true},
        {"true", true},
        {" YES", true},
        {"ON", true},
        {"0", false},
        {"False", false},
        {"no\t", false},
        {" off ", false},
        {"maybe", std::nullopt},
        {"1\n", std::nullopt},
        {"", std::nullopt},
        {"enabled", std::nullopt},
    };
    for (const auto& c : cases) {
        for (bool system : {false, true}) {
            // Counts the calls to the system query. Asking the system means reading the window
            // list, so a switch that already decides the answer must skip it, and an undecided one
            // must ask exactly once.
            int asked = 0;
            const bool got = OE::isPresenting(envWith("VIVAD_OZUV_PRESENTATION", c.value), [&] {
                ++asked;
                return system;
            });
            EXPECT_EQ(got, c.presenting.value_or(system)) << c.value.value_or("(absent)");
            // A recognised switch answers without asking the system.
            EXPECT_EQ(asked, c.presenting ? 0 : 1) << c.value.value_or("(absent)");
        }
    }
}

TEST(OverlayEtiquette, CoversScreen) {
    const std::vector<QRectF> screens{QRectF(0, 0, 1000, 1000), QRectF(1000, 0, 500, 500)};
    // The share is the overlap divided by the screen's area, and the limit itself counts: 1000 ×
    // 950 of 1000 × 1000 is exactly 0.95 and passes, while 940 gives 0.94 and fails. Each screen
    // is judged by itself.
    EXPECT_TRUE(OE::coversScreen(screens, QRectF(0, 0, 1000, 950), 0.95));
    EXPECT_FALSE(OE::coversScreen(screens, QRectF(0, 0, 1000, 940), 0.95));
    EXPECT_TRUE(OE::coversScreen(screens, QRectF(1000, 0, 500, 500), 1.0)); // the second screen
    EXPECT_FALSE(OE::coversScreen(screens, QRectF(0, 0, 999, 1000), 2.0));  // fraction clamped to 1
    EXPECT_TRUE(OE::coversScreen(screens, QRectF(990, 990, 5, 5), -1));     // any overlap at fraction 0
    EXPECT_FALSE(OE::coversScreen(screens, QRectF(2000, 0, 500, 500), 0));  // no overlap at all
    EXPECT_FALSE(OE::coversScreen(screens, QRectF(0, 0, 1, 1000), 0));      // a sliver never covers
    // With no screens there is nothing to cover, so the answer is no whatever the window's size.
    EXPECT_FALSE(OE::coversScreen({}, QRectF(0, 0, 1000, 1000), 0.5));
}

namespace {

// A desktop on which the player is the frontmost application and both screens are known, but the
// window list is still empty. Tests add windows and change one condition at a time. Screens are
// given in bottom-left coordinates and windows in top-left ones, so the code under test has to
// flip between them.
struct PresentationDesk {
    FakeFrontmostApplication apps;
    FakeScreenSource screens;
    FakeWindowServer windows;

    PresentationDesk() {
        // A 1000 × 800 primary and a 600 × 400 screen to its right, top-aligned with it.
        screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 1000, 800)),
                        FakeScreenSource::screen(2, QRectF(1000, 400, 600, 400))};
        apps.app = RunningApplication{42, "org.videolan.vlc"};
    }

    // A window of the player, in the window server's top-left coordinates.
    WindowCandidate window(QRectF rootBounds, double alpha = 1, std::int64_t layer = 0, std::int32_t pid = 42) {
        // The defaults describe a window that qualifies: opaque, on layer 0, on screen and owned
        // by process 42, the same number as the frontmost application. A test overrides only the
        // property it is about.
        WindowCandidate w;
        w.pid = pid;
        w.layer = layer;
        w.rootBounds = rootBounds;
        w.alpha = alpha;
        w.windowID = 7;
        w.isOnScreen = true;
        return w;
    }

    bool presenting() { return OE::isPresentingSystem(apps, screens, windows); }
};

} // namespace

// The flip uses the primary's height of 800. The second screen spans y 400 to 800 from the bottom,
// so its top edge is at 800 − 800 = 0 in window coordinates, and a window at (1000, 0) covers it.
// A window at (1000, 400) lies below that screen and covers nothing.
TEST(OverlayEtiquette, PresentationNeedsAListedApplicationWhoseWindowCoversAScreen) {
    struct Case {
        const char* what;
        std::optional<RunningApplication> app;
        WindowCandidate (*window)(PresentationDesk&);
        bool presenting;
    } cases[] = {
        {"95 % of the primary", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 760)); }, true},
        {"94 % of the primary", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 752)); }, false},
        {"the second screen, in window-server coordinates", RunningApplication{42, "com.colliderli.iina"},
         [](PresentationDesk& d) { return d.window(QRectF(1000, 0, 600, 400)); }, true},
        {"where the second screen would be without the flip", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(1000, 400, 600, 400)); }, false},
        {"alpha 0.05", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800), 0.05); }, false},
        {"alpha 0.06", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800), 0.06); }, true},
        {"negative layer", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800), 1, -1); }, false},
        {"raised layer", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800), 1, 3); }, true},
        {"another process's window", RunningApplication{42, "org.videolan.vlc"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800), 1, 0, 43); }, false},
        {"case variant of a listed identifier", RunningApplication{42, "org.videolan.VLC"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800)); }, false},
        {"unlisted application", RunningApplication{42, "xterm"},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800)); }, false},
        {"unidentified application", RunningApplication{42, ""},
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800)); }, false},
        {"no frontmost application", std::nullopt,
         [](PresentationDesk& d) { return d.window(QRectF(0, 0, 1000, 800)); }, false},
    };
    // Each row gets a new desk, so no application or window carries over. The window is built by a
    // function because it needs the desk of its own round. The size rows sit on either side of the
    // limit: 760 / 800 is 0.95, 752 / 800 is 0.94.
    for (const auto& c : cases) {
        PresentationDesk desk;
        desk.apps.app = c.app;
        desk.windows.windows = {c.window(desk)};
        EXPECT_EQ(desk.presenting(), c.presenting) << c.what;
    }
}

TEST(OverlayEtiquette, PresentationIgnoresOffScreenWindowsAndNeedsScreens) {
    PresentationDesk desk;
    auto hidden = desk.window(QRectF(0, 0, 1000, 800));
    hidden.isOnScreen = false;
    desk.windows.windows = {hidden};
    EXPECT_FALSE(desk.presenting());

    // The same window, now on screen, must count. This shows that the refusal above came from the
    // flag alone and not from the window's size or owner.
    desk.windows.windows = {desk.window(QRectF(0, 0, 1000, 800))};
    EXPECT_TRUE(desk.presenting());
    desk.screens.list.clear();
    const int listReads = desk.windows.listQueries;
    EXPECT_FALSE(desk.presenting());
    EXPECT_EQ(desk.windows.listQueries, listReads); // no screen: the window list is not read
    // A screen one unit tall is too thin to count as covered, so the answer stays no although the
    // full-size window is still listed.
    desk.screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 1000, 1))};
    EXPECT_FALSE(desk.presenting());
}

TEST(OverlayEtiquette, PresentationSwitchOverridesTheLiveAnswer) {
    PresentationDesk desk;
    // Without a frontmost application the live answer is no, so the yes from "ON" can only come
    // from the switch. The second half reverses this: the live answer is yes and "off" must win.
    desk.apps.app.reset();
    EXPECT_TRUE(OE::isPresenting({{"VIVAD_OZUV_PRESENTATION", "ON"}}, desk.apps, desk.screens, desk.windows));
    EXPECT_FALSE(OE::isPresenting({}, desk.apps, desk.screens, desk.windows));
    desk.apps.app = RunningApplication{42, "org.videolan.vlc"};
    desk.windows.windows = {desk.window(QRectF(0, 0, 1000, 800))};
    EXPECT_TRUE(OE::isPresenting({}, desk.apps, desk.screens, desk.windows));
    EXPECT_FALSE(OE::isPresenting({{"VIVAD_OZUV_PRESENTATION", "off"}}, desk.apps, desk.screens, desk.windows));
}

TEST(OverlayEtiquette, PresentationTableIsExact) {
    const auto& ids = OE::presentationBundleIDs();
    // The size and the six distinct lookups together prove equality: an added entry breaks the
    // count, a removed or renamed one breaks a lookup.
    EXPECT_EQ(ids.size(), 6u);
    for (const char* id : {"com.apple.iWork.Keynote", "com.microsoft.Powerpoint", "com.apple.QuickTimePlayerX",
                           "org.videolan.vlc", "com.colliderli.iina", "com.apple.TV"})
        EXPECT_TRUE(ids.contains(id)) << id;
}
