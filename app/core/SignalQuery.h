#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the query items of a signal URL ("vivadozuv://signal?agent=…&event=…"). Each is a pure function; an
// unusable value gives none and the URL parser decides what that means (default, note, or ignoring the signal).
namespace vo {

// One query item as the URL parser delivers it: name and value percent-decoded; an item written without "=" has
// no value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// The value of the first item whose lower-cased name equals `name` (given in lower case), untrimmed. The first
// match answers even when it has no value; no match gives none.
std::optional<std::string> queryValue(std::string_view name, const std::vector<QueryItem>& items);

// Whether the item's value, trimmed and lower-cased, is "1", "true" or "yes".
bool queryFlag(std::string_view name, const std::vector<QueryItem>& items);

// A duration item in seconds as milliseconds in 300...15000 (seconds above 60 count as 60, zero or less as the
// minimum); none when the number is not finite.
std::optional<std::int64_t> clampedDuration(double seconds);

// A session identifier: trimmed, only ASCII letters, digits and "_.:-" kept, at most 32 characters; none when
// nothing is left.
std::optional<std::string> sanitizedIdentifier(const std::optional<std::string>& value);

// The colours of a signal: "colors" when it holds at least two valid colours (the first six), else "color"
// paired with its tint 55 % of the way to white, else none.
std::optional<std::vector<std::string>> parseColors(const std::optional<std::string>& colors,
                                                    const std::optional<std::string>& color);

// A harness's display name from the "name" item: control and format characters removed, trimmed, at most 32
// characters and kMaxNameBytes bytes; none when empty.
inline constexpr std::size_t kMaxNameBytes = 128;
std::optional<std::string> signalName(const std::optional<std::string>& value);

// Whether a palette id is "custom", "agent", a catalogue palette or an engine preset key (aliases included).
bool isKnownPaletteID(std::string_view id);

// The agent key named by a "clear" or "dismiss" URL: a built-in agent's raw value (the Grok Build forms
// "grokbuild", "grok-build", "grok_build" name "cursor"), else the slug of the trimmed value, else the trimmed
// value lower-cased; none when the value is missing or blank.
std::optional<std::string> agentQueryItem(const std::vector<QueryItem>& items);

} // namespace vo
