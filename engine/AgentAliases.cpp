/*
 * Normalises a name first, then looks it up once in a fixed alias table, so " OpenAI " becomes
 * "openai" and then "codex".
 */
#include "engine/AgentAliases.h"

#include "engine/Text.h"

#include <array>
#include <utility>

namespace vo {

std::string canonicalAgentID(std::string_view text) {
    // Keys are compared with normalised text, so they must be trimmed and lower-case; a result is
    // not looked up again.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kAliases{{
        {"agy", "antigravity"},
        {"claude-code", "claude"},
        {"anthropic", "claude"},
        {"chatgpt", "codex"},
        {"openai", "codex"},
        {"grok-build", "grok"},
        {"xai", "grok"},
        {"cursor", "grok"},
        {"google", "gemini"},
        {"gemini-cli", "gemini"},
        {"attention", "approval"},
        {"waiting", "approval"},
        {"input", "approval"},
    }};
    std::string key = trimmedLowercased(text);
    for (const auto& [alias, canonical] : kAliases)
        if (key == alias) return std::string(canonical);
    return key;
}

} // namespace vo
