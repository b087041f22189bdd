/*
 * Builds the command lines that hooks run and recognises them again when they are read back. A
 * command is the script path, the agent's key and an event word, separated by single spaces.
 * Reading back works on text alone: markers tell whether an entry is ours, and the event word or
 * link inside a Hermes command tells which Hermes event it belongs to. The words written and the
 * words searched for must therefore change together.
 */
#include "app/hooks/HookCommands.h"

namespace vo {

namespace {
bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because a longer suffix would make the subtraction wrap and substr
    // throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
} // namespace

std::string_view hookEventRawValue(HookAgentEvent event) {
    switch (event) {
    case HookAgentEvent::done: return "done";
    case HookAgentEvent::approval: return "approval";
    case HookAgentEvent::error: return "error";
    }
    return "done";
}

// Tries the words of hookEventRawValue in turn, so both directions share one spelling; the match
// is exact and case-sensitive.
std::optional<HookAgentEvent> hookEventFromRawValue(std::string_view text) {
    for (HookAgentEvent event : kHookAgentEvents) {
        if (hookEventRawValue(event) == text) return event;
    }
    return std::nullopt;
}

// One marker anywhere in the command is enough.
bool isOwnEntryCommand(std::string_view command) {
    for (std::string_view marker : kOwnEntryMarkers) {
        if (contains(command, marker)) return true;
    }
    return false;
}

namespace AgentHookEditors {

std::string hookCommand(StudioAgent agent, HookAgentEvent event) {
    std::string command(kHookScriptCommandPath);
    command += ' ';
    command += hookAgentKey(agent);
    command += ' ';
    command += hookEventRawValue(event);
    return command;
}

std::string hermesHookCommand(std::string_view word) {
    std::string command(kHookScriptCommandPath);
    command += " hermes ";
    command += word;
    return command;
}

// The order matters: hookEventForCommand falls back on positions 1 and 2 for the request and
// resolved events, which are the indexes they have here.
const std::vector<HermesEventCommand>& hermesEventCommands() {
    static const std::vector<HermesEventCommand> table = {
        {"on_session_end", hermesHookCommand("done")},
        {"on_human_input_request", hermesHookCommand("approval")},
        {"on_human_input_resolved", "~/.vivad-ozuv/hook hermes clear"},
    };
    return table;
}

// The text of the command wins over its position: one ending in " approval" at position 2 still
// maps to on_human_input_request. Position counts only when no known word or link is found, and
// positions other than 1 and 2 then mean on_session_end.
std::map<std::string, std::string> hookEventForCommand(std::size_t position, const std::string& command) {
    std::string event;
    if (contains(command, LinkBuilder(LinkHost::clear).text()) || endsWith(command, " clear")) {
        event = "on_human_input_resolved";
    } else if (contains(command, "event=approval") || endsWith(command, " approval")) {
        event = "on_human_input_request";
    } else if (contains(command, "event=done") || endsWith(command, " done")) {
        event = "on_session_end";
    } else if (position == 1) {
        event = "on_human_input_request";
    } else if (position == 2) {
        event = "on_human_input_resolved";
    } else {
        event = "on_session_end";
    }
    return {{"command", command}, {"event", event}};
}

} // namespace AgentHookEditors
} // namespace vo
