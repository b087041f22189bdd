#pragma once
#include <QPointF>
#include <QRectF>

#include "platform/Screens.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// Which screens glow: every screen, the one under the pointer, the main one, or the one of the agent's window.
enum class DisplayTarget { all, cursor, main, window };

// The older single-shape choice. Its cases share their ordinals with the first three surfaces.
enum class AuraShape { bezel, notch, pointer };

// Where a glow can appear: the screen edge, around the camera housing, a ribbon at the pointer, or a halo
// around the agent's terminal window.
enum class AuraSurface { bezel, notch, pointer, window };

// The glow's rhythm; the integer goes to the shader uniform `motionStyle`.
enum class AuraMotionStyle : std::int32_t { completion = 0, approval = 1, error = 2, greenlight = 3 };

inline constexpr std::array<DisplayTarget, 4> kAllDisplayTargets{DisplayTarget::all, DisplayTarget::cursor,
                                                                 DisplayTarget::main, DisplayTarget::window};
inline constexpr std::array<AuraShape, 3> kAllAuraShapes{AuraShape::bezel, AuraShape::notch, AuraShape::pointer};
inline constexpr std::array<AuraSurface, 4> kAllAuraSurfaces{AuraSurface::bezel, AuraSurface::notch,
                                                             AuraSurface::pointer, AuraSurface::window};
inline constexpr std::array<AuraMotionStyle, 4> kAllAuraMotionStyles{
    AuraMotionStyle::completion, AuraMotionStyle::approval, AuraMotionStyle::error, AuraMotionStyle::greenlight};

// An ordered list of surfaces; every operation here that returns one returns it without repeats.
using SurfaceList = std::vector<AuraSurface>;

// Whether the list holds the surface.
bool containsSurface(const SurfaceList& list, AuraSurface surface);

// Raw texts ("all", "bezel", ...) and the raw integer of a motion style.
std::string_view rawValue(DisplayTarget value);
std::string_view rawValue(AuraShape value);
std::string_view rawValue(AuraSurface value);
constexpr std::int32_t rawValue(AuraMotionStyle value) { return static_cast<std::int32_t>(value); }

// Exact raw-value construction: only the raw texts, case-sensitive; motion styles 0 to 3.
std::optional<DisplayTarget> displayTargetFromRaw(std::string_view text);
std::optional<AuraShape> auraShapeFromRaw(std::string_view text);
std::optional<AuraSurface> auraSurfaceFromRaw(std::string_view text);
std::optional<AuraMotionStyle> auraMotionStyleFromRaw(std::int32_t value);

// Loose words: trimmed and lower-cased first. A display target accepts only its four raw texts; shapes and
// surfaces accept a few synonyms ("frame", "camera", "pool", ... and, for surfaces only, "edge", "cursor",
// "window", "app", "task").
std::optional<DisplayTarget> displayTargetFromLoose(std::string_view text);
std::optional<AuraShape> auraShapeFromLoose(std::string_view text);
std::optional<AuraSurface> auraSurfaceFromLoose(std::string_view text);

// The surface with the shape's ordinal.
constexpr AuraSurface surfaceForShape(AuraShape shape) { return static_cast<AuraSurface>(static_cast<int>(shape)); }

// A comma-separated list of surface words. Nothing when no word is given or any word is not recognised (the
// list is rejected whole, not filtered); otherwise the surfaces without repeats, first occurrence kept.
std::optional<SurfaceList> parseSurfaceList(std::string_view text);

// bezel, notch, pointer, window.
SurfaceList defaultSurfaces();

// Removes repeats, keeping each surface at its first position.
SurfaceList dedupedSurfaces(const SurfaceList& surfaces);

// The surfaces one glow uses: an explicit non-empty list (deduplicated) wins; else the window target gives
// window; else the surface of the shape.
SurfaceList resolveSurfaces(const std::optional<SurfaceList>& explicitSurfaces, DisplayTarget display, AuraShape shape);

// The surfaces drawn on one screen: pointer and window stay; notch stays on a screen with a notch; bezel, and
// notch on a screen without one, become a single bezel at the position of the first such entry.
SurfaceList shaderSurfaces(const SurfaceList& surfaces, bool screenHasNotch);

// The motion style of an event word (canonicalised first): approval and error map to themselves; any other
// word gives approval when `approvalOtherwise` is set, else completion. Never greenlight.
AuraMotionStyle auraMotionStyleFromEvent(std::string_view event, bool approvalOtherwise);

// Frame containment as the window server does it: the minimum edges belong to the rectangle, the maximum edges
// do not. Frames are in global screen points, origin bottom left.
bool frameContainsPoint(const QRectF& frame, const QPointF& point);

// The screens (as indices into `frames`) that a display target selects. `all`: every index. `main`: the main
// index when present and in range, else 0 when there are frames, else none. `cursor` and `window`: the first
// frame containing the pointer, else the first containing it when grown by 0.5 points on every side, else the
// `main` rule; without a pointer location the `main` rule directly.
std::vector<std::size_t> screenIndicesForTarget(const std::vector<QRectF>& frames, DisplayTarget target,
                                                const std::optional<QPointF>& pointer,
                                                const std::optional<std::size_t>& mainIndex);

// The same selection over the platform's screens. `Screen` is any handle compared by identity with `==` (for
// example a pointer); `frameOf(screen)` gives its frame in global points, origin bottom left. A main screen that
// is not in the list counts as absent.
template <class Screen, class FrameOf>
std::vector<Screen> screensForTarget(const std::vector<Screen>& screens, DisplayTarget target,
                                     const std::optional<Screen>& mainScreen, const QPointF& pointer,
                                     FrameOf&& frameOf) {
    std::vector<QRectF> frames;
    frames.reserve(screens.size());
    std::optional<std::size_t> mainIndex;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        frames.push_back(frameOf(screens[i]));
        if (!mainIndex && mainScreen && screens[i] == *mainScreen) mainIndex = i;
    }
    std::vector<Screen> chosen;
    for (std::size_t index : screenIndicesForTarget(frames, target, pointer, mainIndex))
        if (index < screens.size()) chosen.push_back(screens[index]);
    return chosen;
}

// The same selection over the platform's screens as the screen seam describes them; the main screen is found
// in the list by its identity.
std::vector<ScreenDescription> screensForTarget(const std::vector<ScreenDescription>& screens, DisplayTarget target,
                                                const std::optional<ScreenDescription>& mainScreen,
                                                const QPointF& pointer);

// JSON coding as the raw text; decoding any other text (or a non-string) throws nlohmann::json::type_error.
void to_json(nlohmann::json& j, DisplayTarget value);
void from_json(const nlohmann::json& j, DisplayTarget& value);
void to_json(nlohmann::json& j, AuraShape value);
void from_json(const nlohmann::json& j, AuraShape& value);
void to_json(nlohmann::json& j, AuraSurface value);
void from_json(const nlohmann::json& j, AuraSurface& value);

} // namespace vo
