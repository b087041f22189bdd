#pragma once
#include "app/hooks/HookBridgeContext.h"

#include <filesystem>
#include <optional>
#include <string>

// The small script every hook entry runs: "~/.vivad-ozuv/hook TOOL EVENT".
namespace vo::AgentHookBridge {

// ~/.vivad-ozuv/hook under the real home folder.
std::filesystem::path hookScriptURL(const HookBridgeContext& ctx);

// The script's source as shipped with the application (the "vesk-hook" resource), or none.
std::optional<std::string> bundledHookScript();

// The script as installed: the source with the application binary it opens URLs with filled in (shell-quoted).
std::string renderedHookScript(const std::string& source, const std::filesystem::path& appBinary);

// Puts the script in place with mode 0755, rewriting it only when its bytes differ. False on any failure, and
// always inside a sandbox (the application then never writes into the home folder on its own).
bool installHookHelper(const HookBridgeContext& ctx);

// The same without the sandbox test.
bool installHookHelperAnyway(const HookBridgeContext& ctx);

} // namespace vo::AgentHookBridge
