#pragma once
#include "app/core/Model.h"
#include "app/core/StudioRequests.h"
#include "app/core/StudioRoom.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The decisions of the studio window's frame: which room a request shows, what the header's buttons and keys do,
// the texts that depend on state. The views only bind to these answers.
namespace vo {

// What the window does with the store's room request.
struct RoomRequestOutcome {
    std::optional<StudioRoom> switchTo; // a room other than the one on screen
    bool clearRequest = false;          // the request was taken
    bool operator==(const RoomRequestOutcome&) const = default;
};
RoomRequestOutcome roomRequestOutcome(const std::optional<StudioRoomRequest>& request, StudioRoom current);

// "Play a single glow (2.5 s)" for a "done" rule of 2,500 ms.
std::string testOnceHelpText(std::int64_t doneDurationMs);
std::string holdPreviewHelpText(bool demoHolding);

// The facts the header's buttons and the window's keys depend on.
struct StudioKeyState {
    bool onboardingComplete = false;
    bool hasActiveSurface = false;
    bool isDemoHolding = false;
    bool isHoldingSignal = false;
};

enum class StudioKeyAction { none, noSurfaceToast, previewSurfaces, stopDemo, dismissHold };

// The "Hold Preview" / "Stop Preview" button.
StudioKeyAction holdPreviewButtonAction(const StudioKeyState& state);
// Ctrl+D.
StudioKeyAction holdPreviewShortcutAction(const StudioKeyState& state);
// Escape: one key, so the stopping of the demo comes before the dismissal of a held glow.
StudioKeyAction escapeShortcutAction(const StudioKeyState& state);

// The Agents room's tools that are detected but neither connected nor live, in detection order.
std::vector<StudioAgent> pendingDetectedAgents(const std::vector<StudioAgent>& detected,
                                               const std::set<std::string>& connectedAgentIDs,
                                               const std::function<bool(StudioAgent)>& isLive);

// The rail's pause pill, by whether glows are on.
struct PausePillTexts {
    std::string stateWord;
    std::string actionWord;
    std::string help;
    std::string accessibleLabel;
    bool operator==(const PausePillTexts&) const = default;
};
PausePillTexts pausePillTexts(bool glowsEnabled);

// The rail's hint dots on rooms whose setup is unfinished.
bool agentsHintDot(int connectedAgentCount);
bool cadenceHintDot(bool hasConfiguredCadence, bool hasDismissedSetupChecklist);

// The symbol the rail draws beside a room.
std::string_view railSymbol(StudioRoom room);

// The rail footer's version text: "v" and the version, "v1.0.0" when the build names none.
std::string appVersionString(const std::optional<std::string>& shortVersion);

} // namespace vo
