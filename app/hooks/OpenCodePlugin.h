#pragma once
// The OpenCode plug-in the application owns ("plugins/vivad-ozuv-app.js"): its text, the editor that writes it,
// and the test that recognises a text as the application's own.
#include "app/hooks/EditorDeps.h"

#include <optional>
#include <string>

namespace vo::AgentHookEditors {

// The plug-in text. `opener` is the program the plug-in runs (without a shell) with the signal URL as its one
// argument: the application's own binary by absolute path, or "xdg-open".
std::string openCodePluginText(StudioAgent agent, const std::string& opener);

HookEditResult applyOpenCodePlugin(const std::optional<std::string>& text, StudioAgent agent,
                                   const std::string& opener);

bool isOwnHookCommand(const std::string& text, StudioAgent agent);

// The application's own binary, which the plug-in written by the application runs; empty when unknown.
std::string openCodeAppBinary();

} // namespace vo::AgentHookEditors
