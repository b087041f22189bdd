#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vo {

// The event parameter of the "Trigger Vivad Ozuv" action.
enum class VeskEventAppEnum { done, approval, error };

std::string_view rawValue(VeskEventAppEnum event);
// Exactly "done", "approval" or "error" (case-sensitive).
std::optional<VeskEventAppEnum> veskEventFromRaw(std::string_view raw);

// The agent id to put into the signal link: lower-cased, blanks, "-" and "_" removed, a few spoken names mapped.
std::string normalizedAgentID(std::string_view agentName);

// "vivadozuv://signal?agent=<id>&event=<event>", with the id percent-encoded so that a name can never add
// query items of its own.
std::string triggerLink(std::string_view agentName, VeskEventAppEnum event);

inline constexpr const char* kTriggerSentDialog = "Signal sent to Vivad Ozuv.";
inline constexpr const char* kTriggerBadLinkDialog = "Vivad Ozuv could not build that link.";
inline constexpr const char* kTriggerUnreachableDialog =
    "Vivad Ozuv could not be reached. Open it once from your applications menu, then try again.";

// Builds the link and hands it to `openInBackground` (true when the application took it); answers the dialog.
std::string performTrigger(std::string_view agentName, VeskEventAppEnum event,
                           const std::function<bool(const std::string& link)>& openInBackground);

} // namespace vo
