#pragma once
#include "app/core/SignalLink.h"
#include "app/hooks/HookAgents.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The hook commands the bridge writes into agent tools' configurations, and how it recognises its own entries.
namespace vo {

// The event a hook reports.
enum class HookAgentEvent { done, approval, error };

inline constexpr std::array<HookAgentEvent, 3> kHookAgentEvents = {HookAgentEvent::done, HookAgentEvent::approval,
                                                                   HookAgentEvent::error};

std::string_view hookEventRawValue(HookAgentEvent event);
// Exact, case-sensitive lookup; any other text gives none.
std::optional<HookAgentEvent> hookEventFromRawValue(std::string_view text);

// Where the installed helper script lives, relative to the home folder, and how commands name it.
inline constexpr std::string_view kHookScriptFolderName = ".vivad-ozuv";
inline constexpr std::string_view kHookScriptFileName = "hook";
inline constexpr std::string_view kHookScriptCommandPath = "~/.vivad-ozuv/hook";

// The texts that mark a hook command as one of ours, in the order they are tried: a command that opens one of our
// URLs, one that runs the installed script, and one that names our hook program.
inline constexpr std::array<std::string_view, 3> kOwnEntryMarkers = {kLinkPrefix, ".vivad-ozuv/hook", "vivadozuv-hook"};

// True when the command contains one of the own-entry markers (case-sensitive substring test).
bool isOwnEntryCommand(std::string_view command);

namespace AgentHookEditors {

// "~/.vivad-ozuv/hook <tool> <event>"; the "~" is left for the shell that runs the hook, nothing is quoted.
std::string hookCommand(StudioAgent agent, HookAgentEvent event);

// "~/.vivad-ozuv/hook hermes <word>".
std::string hermesHookCommand(std::string_view word);

// Hermes hook events with the command installed for each, in this order: session end (done), human input request
// (approval), human input resolved (clear).
struct HermesEventCommand {
    std::string event;
    std::string command;
    bool operator==(const HermesEventCommand&) const = default;
};
const std::vector<HermesEventCommand>& hermesEventCommands();

// The Hermes allowlist entry for the command at `position` of a list: {"command": ..., "event": ...}. The event
// comes from the command's own words or query items, and only from the position when they say nothing.
std::map<std::string, std::string> hookEventForCommand(std::size_t position, const std::string& command);

} // namespace AgentHookEditors
} // namespace vo
