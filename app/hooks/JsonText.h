#pragma once
// Strict JSON reading and the one output form of every rewritten JSON configuration file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo::hookjson {

// Strict JSON (no comments, no trailing commas). A document that repeats a key inside one object, or holds an
// integer that does not fit in 64 bits, is refused: rewriting it would silently drop a value or turn an exact
// integer into an approximation, so the caller must treat it as not editable. So is a document nested more than
// 512 arrays and objects deep, which no configuration needs and whose rewriting would exhaust the stack.
std::optional<nlohmann::json> parseStrict(std::string_view text);

// Compact, keys sorted, "/" not escaped. None when the value cannot be written (for example invalid UTF-8).
std::optional<std::string> canonicalText(const nlohmann::json& value);

// Pretty-printed, keys sorted, "/" not escaped, ending in exactly one "\n". None when it cannot be written.
std::optional<std::string> prettyText(const nlohmann::json& value);

// The values as one JSON array, in order (an empty list gives an empty array, never null).
nlohmann::json arrayOf(const std::vector<nlohmann::json>& items);

} // namespace vo::hookjson
