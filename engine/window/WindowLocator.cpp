/*
 * Picks a window out of the window server's list by its owning process and reports its frame
 * flipped to a bottom-left origin. One route goes by process number: an environment variable, then
 * the chain of parent processes. The other goes by application identifier, derived from the
 * launching application and the terminal word. Both filter candidates through the same
 * normal-window test and treat list order as front to back, so the first match counts as
 * frontmost. Without a usable main screen height no frame can be flipped, so the searches then
 * give nothing.
 */
#include "engine/window/WindowLocator.h"

#include "platform/ApplicationAliases.h"

#include <algorithm>
#include <map>
#include <cctype>
#include <charconv>
#include <limits>
#include <set>

namespace vo::WindowLocator {

namespace {

// A NaN height fails the comparison too and counts as unusable.
bool heightUsable(std::optional<double> h) { return h && *h > 1.0; }

// A given height that is unusable yields nothing; the server is asked only when none was given.
std::optional<double> resolveHeight(const WindowSystem& sys, std::optional<double> given) {
    auto h = given ? given : mainScreenHeight(sys);
    if (!heightUsable(h)) return std::nullopt;
    return h;
}

// Negative sides count as zero, since two of them would otherwise multiply to a positive area and
// could win a largest-window comparison.
double area(const QRectF& r) {
    const double w = r.width() > 0 ? r.width() : 0.0;
    const double h = r.height() > 0 ? r.height() : 0.0;
    return w * h;
}

bool bigEnough(const QRectF& r, double minW, double minH) { return r.width() >= minW && r.height() >= minH; }

// Contains with the lower edges in and the upper edges out.
bool containsPoint(const QRectF& r, QPointF p) {
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

std::string trimmed(const std::string& s, const char* set) {
    auto b = s.find_first_not_of(set);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(set);
    return s.substr(b, e - b + 1);
}

constexpr const char* kWhitespaceAndNewlines = " \t\n\r\v\f";

std::string lowered(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TrackedWindow track(const WindowCandidate& w, double h) { return {w.windowID, w.pid, appKitFrame(w.rootBounds, h)}; }

} // namespace

bool isNormalWindow(const WindowCandidate& w) {
    // Opacity must exceed the minimum, while a size exactly at the minimum still passes.
    return w.layer == 0 && w.alpha > minimumAlpha && bigEnough(w.rootBounds, minimumWidth, minimumHeight);
}

bool isVisibleNormalWindow(const WindowCandidate& w) { return w.isOnScreen && isNormalWindow(w); }

std::vector<WindowCandidate> windowCandidates(const WindowSystem& sys, bool includeOffscreen) {
    std::vector<WindowCandidate> out;
    for (auto& w : sys.server.windowCandidates(includeOffscreen))
        if (w.pid >= 1) out.push_back(w);
    return out;
}

std::optional<double> mainScreenHeight(const WindowSystem& sys) {
    auto h = sys.server.mainScreenHeight();
    if (!heightUsable(h)) return std::nullopt;
    return h;
}

// The result's y is the window's lower edge measured from the bottom of the main screen: with h
// 1080, a window at y 100 and 300 high gets 1080 - 100 - 300 = 680. Flipping twice with the same h
// gives the original back.
QRectF appKitFrame(const QRectF& cg, double h) { return {cg.x(), h - cg.y() - cg.height(), cg.width(), cg.height()}; }

std::optional<int32_t> parentPID(const WindowSystem& sys, int32_t pid) {
    if (pid <= 1) return std::nullopt;
    auto parent = sys.processes.parentPID(pid);
    // Parents 0 and 1 count as no parent, so a chain ends below the system's first process instead
    // of reaching one shared by unrelated programs.
    if (!parent || *parent < 2) return std::nullopt;
    return parent;
}

// The chain starts with pid itself, nearest first, and maxDepth counts that entry too. With 500
// started by 400 and 400 by 1, the result is 500, 400. A pid of 1 or less, or a depth of zero or
// less, gives an empty chain.
std::vector<int32_t> ancestorPIDs(int32_t pid, int maxDepth, const ParentLookup& parentOf) {
    const size_t depth = static_cast<size_t>(std::max(maxDepth, 0));
    std::vector<int32_t> chain;
    std::set<int32_t> seen;
    int32_t current = pid;
    while (current > 1) {
        // A lookup that leads back to an earlier process would otherwise repeat entries until the
        // depth ran out.
        if (seen.count(current)) break;
        if (chain.size() >= depth) break;
        chain.push_back(current);
        seen.insert(current);
        auto parent = parentOf ? parentOf(current) : std::nullopt;
        if (!parent) break;
        current = *parent;
    }
    return chain;
}

std::vector<int32_t> ancestorPIDs(const WindowSystem& sys, int32_t pid, int maxDepth) {
    return ancestorPIDs(pid, maxDepth, [&](int32_t p) { return parentPID(sys, p); });
}

std::optional<int32_t> windowPIDFromEnvironment(const Environment& environment) {
    auto it = environment.find("VIVAD_OZUV_WINDOW_PID");
    if (it == environment.end()) return std::nullopt;
    std::string text = trimmed(it->second, " \t");
    if (text.empty()) return std::nullopt;
    size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    // Checking the digits first rejects text such as "+-5", which from_chars would read as -5 once
    // the plus is skipped.
    for (size_t i = start; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // from_chars does not take a leading '+'.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    // A number too large for 32 bits ends here through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // A minus sign gets through the digit check and is parsed, so "-5" is turned down only at this
    // point.
    if (value < 1) return std::nullopt;
    return value;
}

// A preferred window number and the process search exclude each other. With a number set, the
// answer is that window, or the first visible one of another process if the fallback is on, or
// nothing; the environment and the ancestors are not consulted. The fallback flag has no effect
// without a preferred number.
std::optional<TrackedWindow> locate(const WindowSystem& sys, const Environment& environment, const LocateInputs& in) {
    const auto candidates = in.candidates ? *in.candidates : windowCandidates(sys, false);
    // As in resolveHeight, a given but unusable height ends the search rather than being replaced
    // by the server's.
    const auto h = in.mainScreenHeight ? (heightUsable(in.mainScreenHeight) ? in.mainScreenHeight : std::nullopt)
                                       : mainScreenHeight(sys);
    if (!h) return std::nullopt;
    const int32_t self = sys.processes.ownPID();

    if (in.preferredWindowID) {
        const uint32_t preferred = *in.preferredWindowID;
        for (const auto& w : candidates) {
            if (w.windowID == preferred && preferred != 0 && isVisibleNormalWindow(w))
                return TrackedWindow{preferred, w.pid, appKitFrame(w.rootBounds, *h)};
        }
        if (in.fallbackToFrontmost) {
            for (const auto& w : candidates)
                if (isVisibleNormalWindow(w) && w.pid != self && w.windowID != 0) return track(w, *h);
        }
        return std::nullopt;
    }

    // These pointers refer into candidates, which must stay alive and unchanged until the function
    // returns.
    std::vector<const WindowCandidate*> visible;
    for (const auto& w : candidates)
        if (isVisibleNormalWindow(w)) visible.push_back(&w);
    if (visible.empty()) return std::nullopt;

    std::vector<int32_t> order;
    if (auto envPid = windowPIDFromEnvironment(environment)) order.push_back(*envPid);
    std::vector<int32_t> ancestors;
    if (in.ancestors) {
        ancestors = *in.ancestors;
    } else {
        ParentLookup parentOf =
            in.parentLookup ? in.parentLookup : ParentLookup([&](int32_t p) { return parentPID(sys, p); });
        ancestors = ancestorPIDs(self, maxAncestorDepth, parentOf);
    }
    // A process already in the list keeps its earlier place: 400 from the environment and
    // ancestors 500, 400, 300 give 400, 500, 300.
    for (auto pid : ancestors)
        if (std::find(order.begin(), order.end(), pid) == order.end()) order.push_back(pid);

    // Process order outranks size: a small window of a nearer process beats a large one further up
    // the chain. Area decides only within one process, and on a tie the earlier window stays.
    for (auto pid : order) {
        const WindowCandidate* best = nullptr;
        for (const auto* w : visible) {
            if (w->pid != pid) continue;
            if (!best || area(w->rootBounds) > area(best->rootBounds)) best = w;
        }
        if (best) return track(*best, *h);
    }
    return std::nullopt;
}

std::optional<TrackedWindow> locateAgentWindow(const WindowSystem& sys, const Environment& environment) {
    LocateInputs inputs;
    const int32_t self = sys.processes.ownPID();
    if (self > 0) {
        auto chain = ancestorPIDs(sys, self, maxAncestorDepth);
        chain.erase(std::remove(chain.begin(), chain.end(), self), chain.end());
        // Even an empty chain is handed over, because locate would otherwise build its own, which
        // starts with this process.
        inputs.ancestors = chain;
    }
    auto found = locate(sys, environment, inputs);
    // The environment variable can still name this process. The result is then nothing, and the
    // ancestors are not tried in its place.
    if (found && self > 0 && found->pid == self) return std::nullopt;
    return found;
}

// Layer, opacity and the on-screen flag are not checked here, so a hidden window can still be
// resolved. The record must carry both an owner and bounds.
std::optional<TrackedWindow> trackedWindow(const WindowSystem& sys, uint32_t windowID, std::optional<double> height) {
    if (windowID == 0) return std::nullopt;
    auto record = sys.server.window(windowID);
    if (!record || record->windowID != windowID) return std::nullopt;
    if (!record->pid || !record->rootBounds) return std::nullopt;
    if (!bigEnough(*record->rootBounds, minimumWidth, minimumHeight)) return std::nullopt;
    if (*record->pid <= 0) return std::nullopt;
    auto h = resolveHeight(sys, height);
    if (!h) return std::nullopt;
    return TrackedWindow{windowID, *record->pid, appKitFrame(*record->rootBounds, *h)};
}

std::optional<QRectF> currentFrame(const WindowSystem& sys, uint32_t windowID, std::optional<double> height) {
    if (windowID == 0) return std::nullopt;
    auto record = sys.server.window(windowID);
    if (!record || record->windowID != windowID) return std::nullopt;
    // Unlike trackedWindow, this needs the window to be on screen, and a missing flag counts as
    // off screen. A missing opacity is accepted below; only a known one at or under the minimum
    // rejects the window.
    if (!record->isOnScreen || !*record->isOnScreen) return std::nullopt;
    if (!record->rootBounds || !bigEnough(*record->rootBounds, minimumWidth, minimumHeight)) return std::nullopt;
    if (record->alpha && !(*record->alpha > minimumAlpha)) return std::nullopt;
    auto h = resolveHeight(sys, height);
    if (!h) return std::nullopt;
    return appKitFrame(*record->rootBounds, *h);
}

bool windowExists(const WindowSystem& sys, uint32_t windowID) {
    if (windowID == 0) return false;
    return sys.server.windowExists(windowID);
}

// Passing no process to exclude lets this application's own windows win as well. Windows numbered
// 0 are skipped because the lookups by number treat 0 as no window.
std::optional<TrackedWindow> frontmostWindow(const WindowSystem& sys, std::optional<int32_t> excludingPID,
                                             std::optional<std::vector<WindowCandidate>> candidates,
                                             std::optional<double> height) {
    auto h = resolveHeight(sys, height);
    if (!h) return std::nullopt;
    const auto list = candidates ? std::move(*candidates) : windowCandidates(sys, false);
    for (const auto& w : list) {
        if (!isVisibleNormalWindow(w) || w.windowID == 0) continue;
        if (excludingPID && w.pid == *excludingPID) continue;
        return track(w, *h);
    }
    return std::nullopt;
}

bool isTargetFrontWindow(const WindowSystem& sys, uint32_t windowID, int32_t pid, std::optional<int32_t> frontmostPID,
                         std::optional<std::vector<WindowCandidate>> candidates) {
    if (!frontmostPID || *frontmostPID != pid) return false;
    // Without a window number, the process being frontmost is enough.
    if (windowID == 0) return true;
    const auto list = candidates ? std::move(*candidates) : windowCandidates(sys, false);
    // The first visible normal window of the process settles it: if that is another of its
    // windows, the answer is no, even when the target comes later in the list.
    for (const auto& w : list)
        if (w.pid == pid && isVisibleNormalWindow(w)) return w.windowID == windowID;
    return false;
}

// The point must be in bottom-left coordinates, as it is compared with flipped frames. Windows of
// excludingPID are looked through, so an overlay of that process does not hide what lies under it.
bool isPointOverTarget(const WindowSystem& sys, int32_t targetPID, int32_t excludingPID, QPointF point,
                       std::optional<std::vector<WindowCandidate>> candidates, std::optional<double> height) {
    if (targetPID <= 0) return false;
    auto h = resolveHeight(sys, height);
    if (!h) return false;
    const auto list = candidates ? std::move(*candidates) : windowCandidates(sys, false);
    for (const auto& w : list) {
        // Looser than the normal-window test: layers above 0 and sizes from 20 by 20 count, so a
        // small panel lying over the target covers it.
        if (w.pid == excludingPID || !w.isOnScreen || w.layer < 0 || !(w.alpha > minimumAlpha)) continue;
        if (!bigEnough(w.rootBounds, 20.0, 20.0)) continue;
        // The first window containing the point decides, and later ones beneath it are not
        // considered.
        if (containsPoint(appKitFrame(w.rootBounds, *h), point)) return w.pid == targetPID;
    }
    return false;
}

// --- window choice ---

std::optional<std::string> bundleIdentifierForTerminal(const std::optional<std::string>& termProgram) {
    // Case and surrounding blanks do not matter, but the word must equal a key as a whole; an
    // unknown word gives nothing.
    if (!termProgram) return std::nullopt;
    const std::string word = lowered(trimmed(*termProgram, kWhitespaceAndNewlines));
    if (word.empty()) return std::nullopt;
    static const std::pair<const char*, const char*> table[] = {
        {"apple_terminal", "com.apple.Terminal"},    {"iterm.app", "com.googlecode.iterm2"},
        {"ghostty", "com.mitchellh.ghostty"},        {"wezterm", "com.github.wez.wezterm"},
        {"warpterminal", "dev.warp.Warp-Terminal"},  {"vscode", "com.microsoft.VSCode"},
        {"cursor", "com.todesktop.230313mzl4w4u92"}, {"antigravity", "com.google.antigravity"},
    };
    for (const auto& [key, id] : table)
        if (word == key) return std::string(id);
    return std::nullopt;
}

// Order is priority, since chooseWindow tries the identifiers in turn. Blank values are dropped
// and duplicates keep their first place, so a terminal that is also the launching application is
// tried once.
std::vector<std::string> candidateBundleIdentifiers(const std::optional<std::string>& bundleIdentifier,
                                                    const std::optional<std::string>& termProgram) {
    std::vector<std::string> ids;
    auto add = [&](const std::optional<std::string>& value) {
        if (!value) return;
        std::string t = trimmed(*value, kWhitespaceAndNewlines);
        if (t.empty()) return;
        if (std::find(ids.begin(), ids.end(), t) != ids.end()) return;
        ids.push_back(t);
    };
    if (bundleIdentifier) {
        const std::string id = trimmed(*bundleIdentifier, kWhitespaceAndNewlines);
        if (!id.empty()) {
            add(id);
            std::vector<std::string> pieces;
            size_t start = 0;
            while (start <= id.size()) {
                auto dot = id.find('.', start);
                auto piece = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
                if (!piece.empty()) pieces.push_back(piece);
                if (dot == std::string::npos) break;
                start = dot + 1;
            }
            // The parent is everything before the first piece that reads "helper" in any case:
            // "a.b.c.helper.gpu" adds "a.b.c". At least two pieces must come before it, so
            // "a.helper" adds nothing. Empty pieces were dropped, so doubled dots vanish from the
            // parent.
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (lowered(pieces[i]) != "helper") continue;
                if (i >= 2) {
                    std::string parent = pieces[0];
                    for (size_t k = 1; k < i; ++k) parent += "." + pieces[k];
                    add(parent);
                }
                break;
            }
        }
    }
    add(bundleIdentifierForTerminal(termProgram));
    return ids;
}

std::vector<int32_t> runningPIDs(const ProcessTable& processes, const std::string& bundleIdentifier,
                                 const IdentityLookup& identityOf) {
    std::vector<int32_t> pids;
    if (bundleIdentifier.empty() || !identityOf) return pids;
    for (auto pid : processes.allPIDs()) {
        auto names = processes.names(pid);
        // A process with neither name cannot be identified and is passed over without calling
        // identityOf.
        if (names.executable.empty() && names.command.empty()) continue;
        if (identityOf(names) == bundleIdentifier) pids.push_back(pid);
    }
    return pids;
}

std::vector<int32_t> runningPIDs(const ProcessTable& processes, const std::string& bundleIdentifier) {
    return runningPIDs(processes, bundleIdentifier, [](const ProcessTable::Names& names) {
        LinuxApplicationTraits traits;
        traits.processName = names.executable.empty() ? names.command : names.executable;
        return applicationIdentity(traits);
    });
}

// Each identifier gets two passes before the next is tried: the first visible window in list
// order, then the largest normal window, on screen or not. An off-screen window of an earlier
// identifier therefore beats a visible one of a later identifier. With no identifiers, only the
// frontmost fallback remains.
std::optional<TrackedWindow> chooseWindow(const WindowSystem& sys, const ChooseInputs& in) {
    const auto ids = candidateBundleIdentifiers(in.bundleIdentifier, in.termProgram);
    const auto list = in.candidates ? *in.candidates : windowCandidates(sys, false);
    const auto h = in.mainScreenHeight ? (heightUsable(in.mainScreenHeight) ? in.mainScreenHeight : std::nullopt)
                                       : mainScreenHeight(sys);
    if (!h) return std::nullopt;

    std::optional<std::vector<WindowCandidate>> everyWindow; // read once, only when a largest pass needs it
    std::map<int32_t, std::string> identities;               // window owners named so far in this call
    auto ownerIdentity = [&](int32_t pid) -> const std::string& {
        auto it = identities.find(pid);
        if (it == identities.end()) {
            const auto names = sys.processes.names(pid);
            std::string identity;
            // An owner without names is stored with an empty identity. That matches no identifier,
            // as candidateBundleIdentifiers leaves out empty ones, and the owner is not asked
            // about again.
            if (!names.executable.empty() || !names.command.empty()) identity = in.identityOf(names);
            it = identities.emplace(pid, std::move(identity)).first;
        }
        // Returning a reference is sound because a std::map keeps its elements in place when
        // others are added.
        return it->second;
    };
    for (const auto& id : ids) {
        std::set<int32_t> pids;
        if (in.processLookup)
            for (auto pid : in.processLookup(id))
                if (pid != in.excludingPID) pids.insert(pid);
        // Nothing could belong to this identifier, so both passes and the off-screen read are
        // saved.
        if (pids.empty() && !in.identityOf) continue;
        auto belongs = [&](const WindowCandidate& w) {
            if (w.pid == in.excludingPID || w.pid < 1) return false;
            // Either source is enough; the owner's identity is looked up only when the process
            // list did not already match.
            if (pids.count(w.pid)) return true;
            return in.identityOf && ownerIdentity(w.pid) == id;
        };

        for (const auto& w : list)
            if (isVisibleNormalWindow(w) && w.windowID != 0 && belongs(w)) return track(w, *h);

        // Candidates supplied by the caller serve both passes, and the server is then not asked
        // for off-screen windows.
        if (!in.candidates && !everyWindow) everyWindow = windowCandidates(sys, true);
        const auto& pool = in.candidates ? *in.candidates : *everyWindow;
        const WindowCandidate* best = nullptr;
        for (const auto& w : pool) {
            if (!isNormalWindow(w) || w.windowID == 0 || !belongs(w)) continue;
            if (!best || area(w.rootBounds) > area(best->rootBounds)) best = &w;
        }
        if (best) return track(*best, *h);
    }

    // Reached only when no identifier produced a window in either pass.
    if (in.fallbackToFrontmost) {
        for (const auto& w : list)
            if (isVisibleNormalWindow(w) && w.pid != in.excludingPID && w.windowID != 0) return track(w, *h);
    }
    return std::nullopt;
}

} // namespace vo::WindowLocator
