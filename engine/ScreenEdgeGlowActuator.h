#pragma once
#include "engine/RGB.h"
#include "engine/Surfaces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vo {

// The engine's glow actuator. Its `Options` is the one description of a glow that crosses from the application
// into the engine; `parseColors` turns a request's colour texts into the palette every renderer draws with.
class ScreenEdgeGlowActuator {
public:
    // One glow request: a plain value, copied wherever it goes. Every field may be read and written.
    struct Options {
        // The twelve fields in order, for construction by name:
        //   ScreenEdgeGlowActuator::Options({.colorHex = "#FF0000", .colors = std::nullopt, .durationMs = 2200, ...})
        struct Fields {
            std::string colorHex;
            std::optional<std::vector<std::string>> colors;
            std::int64_t durationMs;
            double cornerRadius;
            DisplayTarget display;
            bool hold;
            std::string agent;
            AuraMotionStyle motionStyle;
            bool hapticsEnabled;
            AuraShape shape;
            std::optional<SurfaceList> surfaces;
            std::optional<std::uint32_t> targetWindowID;
        };

        // Stores every field exactly as given (no clamping, trimming, de-duplication or colour check), except
        // that an absent or empty `colors` becomes the one-entry list of `colorHex`.
        explicit Options(Fields fields);

        // The primary colour (the grammar of RGB::fromHex): the fallback when `colors` yields none.
        std::string colorHex;
        // The palette, hexadecimal texts; never empty after construction.
        std::vector<std::string> colors;
        // Length of a plain (not held) glow; the renderers raise it to at least 0.3 s.
        std::int64_t durationMs;
        // The radius the caller asks for, in points; renderers take their radii from the display profile.
        double cornerRadius;
        DisplayTarget display;
        // Keep breathing until something ends the glow instead of fading after durationMs.
        bool hold;
        // The agent's identifier: names the overlay windows and appears in debug lines.
        std::string agent;
        AuraMotionStyle motionStyle;
        // The caller wants a trackpad tap with the glow.
        bool hapticsEnabled;
        // The surface used when no surfaces are listed.
        AuraShape shape;
        // The surfaces to light; absent or empty: derived from shape and display.
        std::optional<SurfaceList> surfaces;
        // The window-system number of the agent's window when the caller already knows it.
        std::optional<std::uint32_t> targetWindowID;

        // resolveSurfaces(surfaces, display, shape).
        SurfaceList resolvedSurfaces() const;
    };

    // The colours a request is drawn with: the entries of `colors` that parse (others dropped silently), else
    // `colorHex`; a single colour becomes a six-stop palette of tints and a shade of it; two or more are used as
    // they are. Empty when no colour parses: the caller then plays no glow and reports it.
    static std::vector<RGB> parseColors(const Options& options);

    // Plays one glow and returns only when it is over, from any thread: true when anything was shown. A held
    // glow ends through CancelFlag::shared() (reset when the call starts), at the latest after three minutes.
    static bool play(const Options& options);
};

} // namespace vo
