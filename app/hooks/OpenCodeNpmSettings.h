#pragma once
// The npm settings file the application keeps beside its OpenCode plug-in, in OpenCode's configuration folder.
//
// While any plug-in is present, OpenCode installs its plug-in package into each of its configuration folders at
// start-up (with npm, through the folder's own ".npmrc") until one install has succeeded, and waits for that
// install before it loads plug-ins. Without a network npm retries for more than a minute before giving up, so our
// plug-in alone would make every offline start that much slower. With "fetch-retries=0" an offline attempt fails at
// once; with a network the install still runs exactly as before.
#include <filesystem>
#include <optional>
#include <string>

namespace vo::AgentHookEditors {

// OpenCode's configuration folder for the plug-in file at `pluginFile`: the folder above its "plugins" (or
// "plugin") folder; none for a plug-in anywhere else.
std::optional<std::filesystem::path> openCodeConfigFolderOf(const std::filesystem::path& pluginFile);

// The settings file's text. `madeModulesFolder`: the connect also made the (empty) "node_modules" folder beside
// it, which makes npm take that folder, and so this file, as the project's even when a folder above it holds a
// package.json or node_modules of its own.
std::string openCodeNpmSettingsText(bool madeModulesFolder);

// add: writes the settings file when the configuration folder has none (a user's own file, or a link, is never
// replaced), making the empty "node_modules" folder first when there is none. remove: takes out what add wrote, as
// long as the file still holds exactly our text, and the "node_modules" folder only when we made it and it is
// still empty. Failures are ignored: the file only saves time, the plug-in works without it.
void updateOpenCodeNpmSettings(const std::filesystem::path& pluginFile, bool add);

} // namespace vo::AgentHookEditors
