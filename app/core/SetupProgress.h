#pragma once
#include "app/core/Model.h"

#include <optional>

namespace vo {

// The setup checklist's four steps: a surface on, an agent connected (or live), a cadence chosen, and a glow seen
// (a test glow, or a delivered last signal). Answers how many are done.
int setupStepsDone(const ProPreferences& prefs, int connectedAgents, const std::optional<LastSignal>& lastSignal);

// The checklist shows once the onboarding is over, until it is dismissed or every step is done.
bool setupChecklistShows(const ProPreferences& prefs, int stepsDone);

} // namespace vo
