#pragma once
#include "app/core/ProStore.h"
#include "app/ui/studio/CompanionRoomRules.h"

#include <functional>
#include <string>

// The store operations the studio's frame and iPhone room call, in one place.
namespace vo::studiostore {

void previewSurfaces(ProStore& store);
void setCadenceConfigured(ProStore& store);
void detectAgentsIntoStore(ProStore& store);
bool isAgentLive(const ProStore& store, StudioAgent agent);
// Built-in tools connected or live, and live custom harnesses.
int connectedAgentCount(const ProStore& store);
// The active surfaces in words ("Camera Notch + Screen Edge", "All four surfaces", "No surface selected").
std::string surfaceSummary(const ProStore& store);
// The phone test: `done` gets the Wi-Fi and the iCloud verdict lines.
void sendTestToPhone(ProStore& store, std::function<void(std::string, std::string)> done);
// The store's choices and the companion's published state, as the iPhone room reads them.
CompanionRoomSnapshot companionSnapshot(const ProStore& store);

} // namespace vo::studiostore
