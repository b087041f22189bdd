#pragma once
// The data model and engine vocabulary the store works with, gathered in one place.
#include "app/core/Model.h"
#include "app/core/LastSignalFile.h"
#include "app/core/PreferencesFile.h"
#include "app/core/SignalQuery.h"
#include "app/core/PaletteCatalog.h"
#include "app/core/StringHelpers.h"
#include "engine/AgentAliases.h"
#include "engine/ScreenEdgeGlowActuator.h"
#include "engine/Surfaces.h"
#include "engine/Text.h"
#include "engine/TrackpadHaptics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vo {

using GlowOptions = ScreenEdgeGlowActuator::Options;


} // namespace vo
