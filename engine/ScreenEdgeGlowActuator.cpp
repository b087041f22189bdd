/*
 * Builds glow requests and derives their drawing palette. Construction guarantees a non-empty
 * colour list, but its texts are checked only when parseColors runs, which is why that function
 * has its own fallback to colorHex.
 */
#include "engine/ScreenEdgeGlowActuator.h"

#include <utility>

namespace vo {

// The fallback list reads the member colorHex, already initialised at that point, because
// f.colorHex has been moved from.
ScreenEdgeGlowActuator::Options::Options(Fields f)
    : colorHex(std::move(f.colorHex)),
      colors(f.colors && !f.colors->empty() ? std::move(*f.colors) : std::vector<std::string>{colorHex}),
      durationMs(f.durationMs), cornerRadius(f.cornerRadius), display(f.display), hold(f.hold),
      agent(std::move(f.agent)), motionStyle(f.motionStyle), hapticsEnabled(f.hapticsEnabled), shape(f.shape),
      surfaces(std::move(f.surfaces)), targetWindowID(f.targetWindowID) {}

SurfaceList ScreenEdgeGlowActuator::Options::resolvedSurfaces() const {
    return resolveSurfaces(surfaces, display, shape);
}

std::vector<RGB> ScreenEdgeGlowActuator::parseColors(const Options& options) {
    std::vector<RGB> parsed;
    for (const auto& text : options.colors)
        if (auto colour = RGB::fromHex(text)) parsed.push_back(*colour);
    if (parsed.empty()) {
        if (auto colour = RGB::fromHex(options.colorHex)) parsed.push_back(*colour);
    }
    if (parsed.size() != 1) return parsed;

    // One colour: spread it into a palette of lighter tints and a shade so the glow still moves.
    const RGB c = parsed.front();
    const RGB white = RGB::clamped(1, 1, 1);
    const RGB dark = RGB::clamped(c.r() * 0.45, c.g() * 0.45, c.b() * 0.45);
    // Pure red gives (1, 0, 0), (1, 0.42, 0.42), (1, 0.72, 0.72), red again, (0.45, 0, 0) and the
    // first tint again.
    return {c, c.mixed(white, 0.42), c.mixed(white, 0.72), c, dark, c.mixed(white, 0.42)};
}

} // namespace vo
