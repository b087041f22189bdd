/*
 * Turns a spoken agent name and an event into a signal link, passes it to the caller's opener and
 * picks the dialog for the outcome.
 */
#include "app/core/ShortcutsAction.h"

#include "app/core/AgentCatalog.h"
#include "app/core/SignalLink.h"

#include <algorithm>
#include <cctype>

namespace vo {

std::string_view rawValue(VeskEventAppEnum event) {
    switch (event) {
    case VeskEventAppEnum::done: return "done";
    case VeskEventAppEnum::approval: return "approval";
    case VeskEventAppEnum::error: return "error";
    }
    // Reached only by a value outside the enumerators.
    return "done";
}

std::optional<VeskEventAppEnum> veskEventFromRaw(std::string_view raw) {
    // Compares through rawValue so the spellings stay in one place; a new event must join this
    // list too.
    for (auto e : {VeskEventAppEnum::done, VeskEventAppEnum::approval, VeskEventAppEnum::error})
        if (rawValue(e) == raw) return e;
    return std::nullopt;
}

std::string normalizedAgentID(std::string_view agentName) {
    std::string cleaned;
    cleaned.reserve(agentName.size());
    for (char c : agentName) {
        if (c == ' ' || c == '-' || c == '_') continue; // other white space (tabs, line breaks) stays
        // The cast matters: tolower is undefined for a negative char.
        cleaned.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    // A name made only of separators, such as "- _", ends here too.
    if (cleaned.empty()) return std::string(kDefaultAgentKey);
    for (const AgentCatalogRow& row : agentCatalog())
        for (std::string_view spoken : row.spokenNames)
            if (spoken == cleaned) return std::string(row.key);
    return cleaned;
}

std::string triggerLink(std::string_view agentName, VeskEventAppEnum event) {
    return signalLink(normalizedAgentID(agentName), rawValue(event)).text();
}

std::string performTrigger(std::string_view agentName, VeskEventAppEnum event,
                           const std::function<bool(const std::string& link)>& openInBackground) {
    const std::string link = triggerLink(agentName, event);
    if (!isBuiltLink(link)) return kTriggerBadLinkDialog;
    // An empty opener gives the unreachable dialog without being called.
    return openInBackground && openInBackground(link) ? kTriggerSentDialog : kTriggerUnreachableDialog;
}

} // namespace vo
