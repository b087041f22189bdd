#pragma once

namespace vo {

// Links in and registers the application's QML modules (VivadOzuv.Kit, .Store, .Studio and the others as they
// exist). Their libraries are static and have no plugin, so something must refer to their registration; call this
// before loading any QML of ours (the studio window host and the QML test harness do).
void ensureQmlModules();

} // namespace vo
