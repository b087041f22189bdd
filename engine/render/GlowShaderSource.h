#pragma once
#include <string_view>

namespace vo::GlBorderAura {

// The glow program's source text (both stages, shaders/glow.glsl in the resources), compiled at run time by
// the render environment. Empty only if the resource is missing from the build, which the compiler reports.
std::string_view shaderSource();

} // namespace vo::GlBorderAura
