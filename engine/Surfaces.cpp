/*
 * Translates display targets, shapes and surfaces to and from text and JSON, and decides which
 * surfaces and screens a glow uses. Text has two routes: exact raw words, which JSON decoding
 * relies on, and loose words that tolerate case, padding and, for shapes and surfaces, synonyms.
 * Surface selection starts from an explicit list or a default drawn from display and shape, and a
 * separate step adapts a list to a screen with or without a notch. Screen selection works on plain
 * frames and indices, with a wrapper that maps the indices back to screen descriptions. Nothing
 * here keeps state between calls.
 */
#include "engine/Surfaces.h"

#include "engine/AgentAliases.h"
#include "engine/Text.h"

#include <algorithm>

namespace vo {
namespace {

// Compares exactly, including case and spaces, and gives no value when no listed case matches.
template <class Enum, std::size_t N>
std::optional<Enum> fromRawText(std::string_view text, const std::array<Enum, N>& cases) {
    for (Enum value : cases)
        if (rawValue(value) == text) return value;
    return std::nullopt;
}

// The target is assigned only after a successful match, so a failed decode leaves it unchanged.
// Anything but a string, and any unknown word, ends in the exception.
template <class Enum>
void decodeRaw(const nlohmann::json& j, Enum& value, std::optional<Enum> (*fromRaw)(std::string_view),
               const char* typeName) {
    if (j.is_string()) {
        if (auto decoded = fromRaw(j.get_ref<const std::string&>())) {
            value = *decoded;
            return;
        }
    }
    throw nlohmann::json::type_error::create(302, std::string("not a valid ") + typeName + ": " + j.dump(), &j);
}

// An absent or out-of-range main index falls back to the first screen; with no screens there is no
// index at all.
std::optional<std::size_t> mainRule(std::size_t count, const std::optional<std::size_t>& mainIndex) {
    if (mainIndex && *mainIndex < count) return *mainIndex;
    if (count > 0) return 0;
    return std::nullopt;
}

} // namespace

std::string_view rawValue(DisplayTarget value) {
    switch (value) {
    case DisplayTarget::all: return "all";
    case DisplayTarget::cursor: return "cursor";
    case DisplayTarget::main: return "main";
    case DisplayTarget::window: return "window";
    }
    // Reached only by a value that matches none of the enumerators, for example one produced by a
    // cast.
    return "all";
}

std::string_view rawValue(AuraShape value) {
    switch (value) {
    case AuraShape::bezel: return "bezel";
    case AuraShape::notch: return "notch";
    case AuraShape::pointer: return "pointer";
    }
    return "bezel";
}

std::string_view rawValue(AuraSurface value) {
    switch (value) {
    case AuraSurface::bezel: return "bezel";
    case AuraSurface::notch: return "notch";
    case AuraSurface::pointer: return "pointer";
    case AuraSurface::window: return "window";
    }
    return "bezel";
}

std::optional<DisplayTarget> displayTargetFromRaw(std::string_view text) {
    return fromRawText(text, kAllDisplayTargets);
}

std::optional<AuraShape> auraShapeFromRaw(std::string_view text) { return fromRawText(text, kAllAuraShapes); }

std::optional<AuraSurface> auraSurfaceFromRaw(std::string_view text) { return fromRawText(text, kAllAuraSurfaces); }

std::optional<AuraMotionStyle> auraMotionStyleFromRaw(std::int32_t value) {
    // The range must be checked before the cast: 3 is accepted, while 4 and -1 give no value.
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<AuraMotionStyle>(value);
}

// Unlike the loose shape and surface parsers, this one knows no synonyms, only the raw words.
std::optional<DisplayTarget> displayTargetFromLoose(std::string_view text) {
    return displayTargetFromRaw(trimmedLowercased(text));
}

std::optional<AuraShape> auraShapeFromLoose(std::string_view text) {
    const std::string word = trimmedLowercased(text);
    if (word == "bezel" || word == "frame" || word == "screen" || word == "full") return AuraShape::bezel;
    if (word == "notch" || word == "camera") return AuraShape::notch;
    if (word == "pointer" || word == "pool") return AuraShape::pointer;
    return std::nullopt;
}

// Accepts more than auraShapeFromLoose: "edge", "cursor" and the window words are surfaces but not
// shapes, so the two word lists are not interchangeable.
std::optional<AuraSurface> auraSurfaceFromLoose(std::string_view text) {
    const std::string word = trimmedLowercased(text);
    if (word == "bezel" || word == "frame" || word == "screen" || word == "full" || word == "edge")
        return AuraSurface::bezel;
    if (word == "notch" || word == "camera") return AuraSurface::notch;
    if (word == "pointer" || word == "pool" || word == "cursor") return AuraSurface::pointer;
    if (word == "window" || word == "app" || word == "task") return AuraSurface::window;
    return std::nullopt;
}

bool containsSurface(const SurfaceList& list, AuraSurface surface) {
    return std::find(list.begin(), list.end(), surface) != list.end();
}

std::optional<SurfaceList> parseSurfaceList(std::string_view text) {
    SurfaceList parsed;
    bool anyWord = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = trimmedWhitespace(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!piece.empty()) {
            anyWord = true;
            const auto surface = auraSurfaceFromLoose(piece);
            // One unknown word rejects the whole list instead of being dropped.
            if (!surface) return std::nullopt;
            parsed.push_back(*surface);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Text with nothing but commas and white space counts as no list, not as an empty one.
    if (!anyWord) return std::nullopt;
    // Synonyms can repeat a surface: "frame, window, screen" parses to bezel, window, bezel and is
    // returned as bezel, window.
    return dedupedSurfaces(parsed);
}

SurfaceList defaultSurfaces() { return SurfaceList(kAllAuraSurfaces.begin(), kAllAuraSurfaces.end()); }

// Keeps the first occurrence of each surface, so the caller's order survives.
SurfaceList dedupedSurfaces(const SurfaceList& surfaces) {
    SurfaceList out;
    for (AuraSurface surface : surfaces)
        if (!containsSurface(out, surface)) out.push_back(surface);
    return out;
}

SurfaceList resolveSurfaces(const std::optional<SurfaceList>& explicitSurfaces, DisplayTarget display,
                            AuraShape shape) {
    // An explicit list wins over everything else, and an empty one is treated like an absent one.
    // Only then does a window display take precedence over the shape.
    if (explicitSurfaces && !explicitSurfaces->empty()) return dedupedSurfaces(*explicitSurfaces);
    if (display == DisplayTarget::window) return {AuraSurface::window};
    return {surfaceForShape(shape)};
}

// Removing duplicates from the input is not enough, because the notch fallback can create a new
// one. Without a notch, {notch, pointer, bezel} becomes {bezel, pointer}: the bezel takes the
// notch's place and the later bezel is skipped.
SurfaceList shaderSurfaces(const SurfaceList& surfaces, bool screenHasNotch) {
    SurfaceList out;
    for (AuraSurface surface : dedupedSurfaces(surfaces)) {
        switch (surface) {
        case AuraSurface::pointer:
        case AuraSurface::window: out.push_back(surface); break;
        case AuraSurface::notch:
            if (screenHasNotch) {
                out.push_back(surface);
                break;
            }
            [[fallthrough]];
        case AuraSurface::bezel:
            // A notch glow falls back to the screen edge here, and never doubles a bezel glow.
            if (!containsSurface(out, AuraSurface::bezel)) out.push_back(AuraSurface::bezel);
            break;
        }
    }
    return out;
}

// The event word is normalised by the same function as agent identifiers before it is compared.
// approvalOtherwise decides only for words that are neither approval nor error.
AuraMotionStyle auraMotionStyleFromEvent(std::string_view event, bool approvalOtherwise) {
    const std::string word = canonicalAgentID(event);
    if (word == "approval") return AuraMotionStyle::approval;
    if (word == "error") return AuraMotionStyle::error;
    return approvalOtherwise ? AuraMotionStyle::approval : AuraMotionStyle::completion;
}

// The left and top limits are included, the right and bottom ones excluded, so adjacent frames
// never both claim a point: with frames 0 to 100 and 100 to 200, x = 100 belongs to the second.
// Normalising first handles negative widths and heights.
bool frameContainsPoint(const QRectF& frame, const QPointF& point) {
    const QRectF r = frame.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

std::vector<std::size_t> screenIndicesForTarget(const std::vector<QRectF>& frames, DisplayTarget target,
                                                const std::optional<QPointF>& pointer,
                                                const std::optional<std::size_t>& mainIndex) {
    std::vector<std::size_t> out;
    switch (target) {
    case DisplayTarget::all:
        for (std::size_t i = 0; i < frames.size(); ++i) out.push_back(i);
        return out;
    case DisplayTarget::main: break;
    case DisplayTarget::cursor:
    case DisplayTarget::window:
        if (pointer) {
            // All exact frames are tried before any enlarged one. Otherwise the first of two
            // neighbours, grown by half a point, could take a pointer that belongs to the second.
            for (std::size_t i = 0; i < frames.size(); ++i)
                if (frameContainsPoint(frames[i], *pointer)) return {i};
            // A pointer on the far right or top edge lies just outside every frame; grow them a little.
            for (std::size_t i = 0; i < frames.size(); ++i)
                if (frameContainsPoint(frames[i].adjusted(-0.5, -0.5, 0.5, 0.5), *pointer)) return {i};
        }
        // Without a pointer, or with one outside even the enlarged frames, selection continues
        // with the main screen rule below.
        break;
    }
    if (auto index = mainRule(frames.size(), mainIndex)) out.push_back(*index);
    return out;
}

std::vector<ScreenDescription> screensForTarget(const std::vector<ScreenDescription>& screens, DisplayTarget target,
                                                const std::optional<ScreenDescription>& mainScreen,
                                                const QPointF& pointer) {
    // Frames are stored in the same order as the screens, so an index chosen from one is valid for
    // the other.
    std::vector<QRectF> frames;
    frames.reserve(screens.size());
    std::optional<std::size_t> mainIndex;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        frames.push_back(screens[i].frame);
        // The first screen with the matching identity wins. If the main screen is not in the list,
        // the index stays empty and the first screen stands in for it.
        if (!mainIndex && mainScreen && screens[i].identity == mainScreen->identity) mainIndex = i;
    }
    std::vector<ScreenDescription> chosen;
    for (std::size_t index : screenIndicesForTarget(frames, target, pointer, mainIndex))
        if (index < screens.size()) chosen.push_back(screens[index]);
    return chosen;
}

void to_json(nlohmann::json& j, DisplayTarget value) { j = std::string(rawValue(value)); }
// Decoding takes exactly the words that to_json writes, so values survive a round trip, but a
// synonym such as "frame" for a shape throws.
void from_json(const nlohmann::json& j, DisplayTarget& value) {
    decodeRaw(j, value, &displayTargetFromRaw, "display target");
}
void to_json(nlohmann::json& j, AuraShape value) { j = std::string(rawValue(value)); }
void from_json(const nlohmann::json& j, AuraShape& value) { decodeRaw(j, value, &auraShapeFromRaw, "shape"); }
void to_json(nlohmann::json& j, AuraSurface value) { j = std::string(rawValue(value)); }
void from_json(const nlohmann::json& j, AuraSurface& value) { decodeRaw(j, value, &auraSurfaceFromRaw, "surface"); }

} // namespace vo
