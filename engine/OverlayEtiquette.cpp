/*
 * Answers whether the overlays should save power, hold still, go light, show up in captures or
 * step aside for a presentation. A valid switch in the environment wins; otherwise the system's
 * answer stands, or "hidden" for captures. The presentation answer takes the longest path: the
 * frontmost application must be on the list, then the screen frames are flipped into the window
 * server's coordinates and the process's windows are measured against them. Only the constant list
 * is kept between calls.
 */
#include "engine/OverlayEtiquette.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace vo::OverlayEtiquette {

namespace {

std::optional<std::string> switchValue(const Environment& env, const char* key) {
    auto it = env.find(key);
    if (it == env.end()) return std::nullopt;
    return it->second;
}

// An on/off switch that must be exactly "1" or "0": anything else leaves the fallback in force.
bool exactSwitch(const Environment& env, const char* key, bool fallback) {
    // An absent switch compares unequal to both strings, so it takes the fallback just as " 1" or
    // "true" does.
    auto v = switchValue(env, key);
    if (v == "1") return true;
    if (v == "0") return false;
    return fallback;
}

// A word switch: spaces and tabs trimmed from both ends (line breaks stay), ASCII lower-cased.
std::optional<std::string> wordSwitch(const Environment& env, const char* key) {
    auto v = switchValue(env, key);
    if (!v) return std::nullopt;
    std::string s = *v;
    const auto first = s.find_first_not_of(" \t");
    // A blank value becomes an empty word rather than an absent one; it matches no accepted word,
    // so callers still ask the system.
    if (first == std::string::npos) return std::string();
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    // Taking unsigned char matters: std::tolower is undefined for a negative char, such as a UTF-8
    // byte where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

const std::set<std::string>& presentationBundleIDs() {
    static const std::set<std::string> ids{
        "com.apple.iWork.Keynote", "com.microsoft.Powerpoint", "com.apple.QuickTimePlayerX",
        "org.videolan.vlc",        "com.colliderli.iina",      "com.apple.TV",
    };
    return ids;
}

bool isLowPower(bool systemLowPower, const Environment& environment) {
    return exactSwitch(environment, "VIVAD_OZUV_LOW_POWER", systemLowPower);
}

bool isLowPowerNow(const Environment& environment, const LowPowerMode& system) {
    return isLowPower(system.isLowPowerModeEnabled(), environment);
}

int isShareVisible(const Environment& environment) {
    return switchValue(environment, "VIVAD_OZUV_SHARE_VISIBLE") == "1" ? 1 : 0;
}

bool prefersReducedMotion(bool system, const Environment& environment) {
    return exactSwitch(environment, "VIVAD_OZUV_REDUCE_MOTION", system);
}

bool prefersReducedMotion(const Environment& environment, const DesktopSettings& system) {
    return prefersReducedMotion(system.reduceMotionEnabled(), environment);
}

bool prefersLightAppearance(const Environment& environment, const std::function<bool()>& system) {
    if (auto word = wordSwitch(environment, "VIVAD_OZUV_APPEARANCE")) {
        if (*word == "light" || *word == "aqua") return true;
        if (*word == "dark") return false;
    }
    // An unknown word such as "blue" lands here too; the system is queried only when no word
    // decided.
    return system();
}

bool prefersLightAppearance(const Environment& environment, const DesktopSettings& system) {
    return prefersLightAppearance(environment, [&system] { return systemPrefersLight(system); });
}

bool systemPrefersLight(const DesktopSettings& system) { return !system.prefersDarkAppearance(); }

bool isPresenting(const Environment& environment, const std::function<bool()>& system) {
    if (auto word = wordSwitch(environment, "VIVAD_OZUV_PRESENTATION")) {
        for (const char* yes : {"1", "true", "yes", "on"})
            if (*word == yes) return true;
        for (const char* no : {"0", "false", "no", "off"})
            if (*word == no) return false;
    }
    return system();
}

bool coversScreen(const std::vector<QRectF>& screenFrames, const QRectF& windowFrame, double fraction) {
    // The negated comparison rejects a NaN size too.
    if (!(windowFrame.width() > 1) || !(windowFrame.height() > 1)) return false;
    const double f = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    for (const QRectF& screen : screenFrames) {
        if (!(screen.width() > 1) || !(screen.height() > 1)) continue;
        const QRectF overlap = windowFrame.intersected(screen);
        // With a fraction of 0 the area test below would pass for an empty overlap, so a window
        // beside the screen is dropped here.
        if (overlap.isEmpty()) continue;
        // Each screen is tested alone; overlaps are not summed. At 0.95 a 1920×1080 screen needs
        // 1,969,920 of its 2,073,600 square points: a 1920×1040 window passes with 1,996,800, a
        // 1920×1020 one fails with 1,958,400.
        if (overlap.width() * overlap.height() >= f * screen.width() * screen.height()) return true;
    }
    return false;
}

std::vector<QRectF> windowServerScreenFrames(const std::vector<QRectF>& screenFrames) {
    std::vector<QRectF> out;
    if (screenFrames.empty() || !(screenFrames.front().height() > 1)) return out;
    const double h = screenFrames.front().height();
    // Every frame is flipped about the first screen's height, not its own, so the screens keep
    // their places relative to each other.
    for (const QRectF& f : screenFrames) out.push_back(flipVertically(f, h));
    return out;
}

bool frontmostWindowCoversScreen(std::int32_t pid, const std::vector<QRectF>& screenFrames,
                                 const std::vector<WindowCandidate>& candidates) {
    const auto screens = windowServerScreenFrames(screenFrames);
    if (screens.empty()) return false;
    for (const auto& w : candidates) {
        // One matching window is enough and list order is not consulted, so a small palette in
        // front of the slides does not matter.
        if (!w.isOnScreen || w.pid != pid || w.layer < 0 || !(w.alpha > 0.05)) continue;
        if (coversScreen(screens, w.rootBounds, 0.95)) return true;
    }
    return false;
}

bool frontmostWindowCoversScreen(std::int32_t pid, const std::vector<QRectF>& screenFrames, WindowServer& windows) {
    if (windowServerScreenFrames(screenFrames).empty()) return false;
    return frontmostWindowCoversScreen(pid, screenFrames, windows.windowCandidates(false));
}

bool isPresentingSystem(const FrontmostApplicationSource& apps, const ScreenSource& screens, WindowServer& windows) {
    const auto app = apps.frontmostApplication();
    if (!app || app->bundleIdentifier.empty()) return false;
    if (!presentationBundleIDs().contains(app->bundleIdentifier)) return false;
    std::vector<QRectF> frames;
    // The order must be kept: the first frame is the reference for the flip.
    for (const auto& s : screens.screens()) frames.push_back(s.frame);
    return frontmostWindowCoversScreen(app->pid, frames, windows);
}

bool isPresenting(const Environment& environment, const FrontmostApplicationSource& apps, const ScreenSource& screens,
                  WindowServer& windows) {
    // The captured references are used only during this call, and a switch that decides spares the
    // application, screen and window queries.
    return isPresenting(environment, [&] { return isPresentingSystem(apps, screens, windows); });
}

} // namespace vo::OverlayEtiquette
