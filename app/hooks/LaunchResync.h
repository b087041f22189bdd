#pragma once
#include "app/hooks/HookBridgeContext.h"
#include "app/hooks/HookBridgeFlows.h"

#include <functional>
#include <set>
#include <string>

class QObject;

// The launch resync reads and may rewrite every connected tool's configuration; a large or slow file must never
// hold up the window. So it runs on a worker thread, on its own copy of what it needs: the stored configuration
// paths are read before it starts and any path it stores is written back on the receiver's thread, and it never
// shows a dialog or opens anything.
namespace vo::AgentHookBridge {

// Starts the resync on a worker thread; `done` runs on `receiver`'s thread with its notes (not at all when
// `receiver` is gone by then).
void resyncConnectedHooksInBackground(const HookBridgeContext& ctx, std::set<std::string> connectedAgentIDs,
                                      QObject* receiver, std::function<void(const ResyncNotes&)> done);

} // namespace vo::AgentHookBridge
