#pragma once
#include <string>
#include <string_view>

namespace vo {

// The canonical key of an agent or event name: trimmed of white space and line breaks, lower-cased, and known
// aliases mapped ("claude-code" -> "claude", "cursor" -> "grok", "waiting" -> "approval", ...). Any other word
// comes back in its trimmed, lower-cased form. Never fails.
std::string canonicalAgentID(std::string_view text);

} // namespace vo
