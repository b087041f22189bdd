/*
 * Turns decoded query items into values the application can use, bounding or rejecting what does
 * not fit. `queryValue` finds an item, and `queryFlag` and `agentQueryItem` build on it; the other
 * readers take a value already found. None keeps state, so they can be called in any order.
 */
#include "app/core/SignalQuery.h"

#include "app/core/Model.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/Preset.h"
#include "engine/Text.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>

namespace vo {

std::optional<std::string> queryValue(std::string_view name, const std::vector<QueryItem>& items) {
    for (const auto& item : items)
        if (lowercased(item.name) == name) return item.value;
    return std::nullopt;
}

bool queryFlag(std::string_view name, const std::vector<QueryItem>& items) {
    const auto value = queryValue(name, items);
    if (!value) return false;
    const std::string word = trimmedLowercased(*value);
    return word == "1" || word == "true" || word == "yes";
}

std::optional<std::int64_t> clampedDuration(double seconds) {
    // NaN and the infinities go first, because converting them to an integer is undefined.
    if (!std::isfinite(seconds)) return std::nullopt;
    if (seconds <= 0) return 300;
    // Capping before the multiplication keeps the conversion in range for huge numbers. 2.5 gives
    // 2500, 0.1 gives 100 and is raised to 300, and 45 gives 45000 and is lowered to 15000.
    const auto ms = static_cast<std::int64_t>(std::round(std::min(seconds, 60.0) * 1000.0));
    return std::clamp<std::int64_t>(ms, 300, 15000);
}

std::optional<std::string> sanitizedIdentifier(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    std::string out;
    for (char c : trimmedWhitespace(*value)) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == ':' || c == '-';
        if (allowed) out.push_back(c);
        // Counts the characters kept, not those read: "my session/1" becomes "mysession1", and
        // dropped characters use up none of the 32.
        if (out.size() == 32) break;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> parseColors(const std::optional<std::string>& colors,
                                                    const std::optional<std::string>& color) {
    if (colors) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        // With "<=" a trailing comma leaves `start` at the end of the text, where one last pass
        // finds an empty piece and stops. Empty pieces are skipped, so "a,,b," gives two.
        while (start <= colors->size()) {
            const auto comma = colors->find(',', start);
            const auto end = comma == std::string::npos ? colors->size() : comma;
            if (end > start) pieces.push_back(colors->substr(start, end - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        auto valid = normalizedHexColors(pieces);
        // One valid colour is not enough, so the list is then dropped whole and "color" gets its
        // turn.
        if (valid.size() >= 2) {
            if (valid.size() > 6) valid.resize(6);
            return valid;
        }
    }
    if (color) {
        if (auto c = normalizedHexColor(*color)) {
            return std::vector<std::string>{*c, lightenedHexColor(*c, 0.55).value_or("#FFFFFF")};
        }
    }
    return std::nullopt;
}

std::optional<std::string> signalName(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    // Control characters and invisible format characters (bidirectional overrides, zero-width marks) are cut
    // out wherever they stand; the name is bounded in bytes as well as in characters.
    const std::string trimmed = trimmedWhitespace(withoutControlCharacters(*value));
    if (trimmed.empty()) return std::nullopt;
    return boundedText(trimmed, 32, kMaxNameBytes);
}

bool isKnownPaletteID(std::string_view id) {
    if (id == "custom" || id == "agent") return true;
    if (PaletteChoice::lookup(id)) return true;
    return Preset::defaultPreset(id).has_value();
}

std::optional<std::string> agentQueryItem(const std::vector<QueryItem>& items) {
    const auto value = queryValue("agent", items);
    if (!value) return std::nullopt;
    const std::string trimmed = trimmedWhitespace(*value);
    if (trimmed.empty()) return std::nullopt;
    // The built-in agents are asked first, so each alias they accept ends as one raw value.
    // Lower-cased text is the last resort, for a value whose slug is empty.
    if (auto agent = studioAgentForKey(trimmed)) return std::string(rawValue(*agent));
    std::string slug = agentSlug(trimmed);
    if (!slug.empty()) return slug;
    return lowercased(trimmed);
}

} // namespace vo
