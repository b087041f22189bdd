/*
 * Hands each glow to a temporary OneShotGlow with default dependencies.
 */
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/oneshot/OneShotGlow.h"

namespace vo {

bool ScreenEdgeGlowActuator::play(const Options& options) { return OneShotGlow().play(options); }

} // namespace vo
