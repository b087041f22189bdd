#pragma once
#include "platform/Environment.h"
#include "platform/ProcessTable.h"
#include "platform/WindowServer.h"

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The desktop the locator asks: the window server and the process table.
struct WindowSystem {
    WindowServer& server;
    const ProcessTable& processes;
};

// Finds, measures and re-checks the window of the agent that raised a signal. Keeps no state: every call
// asks the window server afresh. Geometry in points; window-server bounds have their origin at the top
// left, everything returned here is flipped to screen coordinates with the origin at the bottom left.
namespace WindowLocator {

// A located window.
struct TrackedWindow {
    uint32_t windowID = 0;
    int32_t pid = 0;
    QRectF frameAppKit; // bottom-left screen coordinates

    friend bool operator==(const TrackedWindow&, const TrackedWindow&) = default;
};

inline constexpr double minimumWidth = 120.0;
inline constexpr double minimumHeight = 80.0;
inline constexpr double minimumAlpha = 0.05;
inline constexpr int maxAncestorDepth = 16;

using ParentLookup = std::function<std::optional<int32_t>(int32_t)>;
using ProcessLookup = std::function<std::vector<int32_t>(const std::string& bundleIdentifier)>;

// Layer 0, more opaque than 0.05, at least 120 × 80 points. Does not look at the on-screen flag.
bool isNormalWindow(const WindowCandidate& w);
bool isVisibleNormalWindow(const WindowCandidate& w);

std::vector<WindowCandidate> windowCandidates(const WindowSystem& sys, bool includeOffscreen);
std::optional<double> mainScreenHeight(const WindowSystem& sys);
QRectF appKitFrame(const QRectF& cgBounds, double mainScreenHeight);

std::optional<int32_t> parentPID(const WindowSystem& sys, int32_t pid);
std::vector<int32_t> ancestorPIDs(int32_t pid, int maxDepth, const ParentLookup& parentOf);
std::vector<int32_t> ancestorPIDs(const WindowSystem& sys, int32_t pid, int maxDepth);

// The number in VIVAD_OZUV_WINDOW_PID, when it names a process (at least 1).
std::optional<int32_t> windowPIDFromEnvironment(const Environment& environment);

struct LocateInputs {
    std::optional<std::vector<WindowCandidate>> candidates; // default: the on-screen list
    std::optional<double> mainScreenHeight;                 // default: the window server's
    std::optional<std::vector<int32_t>> ancestors;          // default: this process and its ancestors
    ParentLookup parentLookup;                              // default: the process table's
    std::optional<uint32_t> preferredWindowID;
    bool fallbackToFrontmost = false;
};

std::optional<TrackedWindow> locate(const WindowSystem& sys, const Environment& environment,
                                    const LocateInputs& inputs = {});

// The search for the agent's window without a window number: the window of VIVAD_OZUV_WINDOW_PID or of the
// nearest ancestor process, never one of this application's own windows.
std::optional<TrackedWindow> locateAgentWindow(const WindowSystem& sys, const Environment& environment);

// Lookups by window number.
std::optional<TrackedWindow> trackedWindow(const WindowSystem& sys, uint32_t windowID,
                                           std::optional<double> mainScreenHeight = std::nullopt);
std::optional<QRectF> currentFrame(const WindowSystem& sys, uint32_t windowID,
                                   std::optional<double> mainScreenHeight = std::nullopt);
bool windowExists(const WindowSystem& sys, uint32_t windowID);

std::optional<TrackedWindow> frontmostWindow(const WindowSystem& sys, std::optional<int32_t> excludingPID,
                                             std::optional<std::vector<WindowCandidate>> candidates = std::nullopt,
                                             std::optional<double> mainScreenHeight = std::nullopt);
bool isTargetFrontWindow(const WindowSystem& sys, uint32_t windowID, int32_t pid, std::optional<int32_t> frontmostPID,
                         std::optional<std::vector<WindowCandidate>> candidates = std::nullopt);
bool isPointOverTarget(const WindowSystem& sys, int32_t targetPID, int32_t excludingPID, QPointF point,
                       std::optional<std::vector<WindowCandidate>> candidates = std::nullopt,
                       std::optional<double> mainScreenHeight = std::nullopt);

// --- Choosing the agent's window from the launching application and the terminal program ---

// The application identifier of a terminal program word (TERM_PROGRAM), e.g. "ghostty".
std::optional<std::string> bundleIdentifierForTerminal(const std::optional<std::string>& termProgram);
// The identifiers worth trying, in order: the launching application, its parent application, the terminal.
std::vector<std::string> candidateBundleIdentifiers(const std::optional<std::string>& bundleIdentifier,
                                                    const std::optional<std::string>& termProgram);

// Maps a process's names to its application identifier.
using IdentityLookup = std::function<std::string(const ProcessTable::Names&)>;
// The running processes that carry this application identifier, ascending.
std::vector<int32_t> runningPIDs(const ProcessTable& processes, const std::string& bundleIdentifier,
                                 const IdentityLookup& identityOf);

// The same, identifying each process through the application alias table (its executable's name, else its
// command name; a process whose names the table does not know keeps its own name, lower-cased).
std::vector<int32_t> runningPIDs(const ProcessTable& processes, const std::string& bundleIdentifier);

struct ChooseInputs {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> termProgram;
    int32_t excludingPID = 0;
    std::optional<std::vector<WindowCandidate>> candidates; // default: the on-screen list
    std::optional<double> mainScreenHeight;
    bool fallbackToFrontmost = false;
    ProcessLookup processLookup; // default: no processes
    // In place of `processLookup`: names each window's owner by its process alone. Only the owners of listed
    // windows are looked at, each once per call, so a choice never walks the whole process table.
    IdentityLookup identityOf;
};
std::optional<TrackedWindow> chooseWindow(const WindowSystem& sys, const ChooseInputs& inputs);

} // namespace WindowLocator
} // namespace vo
