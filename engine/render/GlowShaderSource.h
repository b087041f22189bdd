#pragma once
#include <string_view>

namespace vo::MetalBorderAura {

// The glow program's source text (both stages), compiled at run time by the render environment.
extern const std::string_view shaderSource;

} // namespace vo::MetalBorderAura
