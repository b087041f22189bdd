#pragma once
#include "app/core/Model.h"

#include <optional>
#include <string>
#include <vector>

// The fixed words the application shows for the model's values: event words, surface names, agent labels, each
// agent's own palette and the icon resource of each finish. Shared by the store's texts and the views.
namespace vo {

// "Done", "Approval", "Error".
std::string eventWord(VeskEventKind event);

// "Screen Edge" (bezel), "Camera Notch" (notch), "Cursor Ribbon" (pointer), "Active Window" (window).
std::string surfaceName(AuraSurface surface);

// The label of a built-in agent tool ("Claude Code", "Grok Build" for cursor, ...).
std::string builtInAgentLabel(StudioAgent agent);

// The label a signal's agent is recorded and shown with: the built-in label; a stored harness's name (by the
// key's slug); a known agent family's name; else the key with each word capitalised.
std::string signalAgentLabel(const std::string& key, std::optional<StudioAgent> agent,
                             const std::vector<CustomAgent>& customAgents);

// The palette an agent glows in while it has no override of its own ("grok" for cursor and opencode).
std::string defaultAgentPalette(StudioAgent agent);

// The image resource of an icon finish ("hermes-glass", ...).
std::string iconResourceName(IconFinish finish);

} // namespace vo
