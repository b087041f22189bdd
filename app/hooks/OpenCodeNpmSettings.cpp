/*
 * Adds or removes an npm settings file, and where needed an empty modules folder, beside the
 * folder that holds a plug-in file. No separate record is kept: the exact text of the settings
 * file tells removal whether the file is ours and whether the folder was made with it.
 */
#include "app/hooks/OpenCodeNpmSettings.h"

#include "app/hooks/ConfigFiles.h"

#include <system_error>

namespace vo::AgentHookEditors {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsName = ".npmrc";
constexpr const char* kModulesName = "node_modules";

// The status is taken without following links, so a link to a folder gives false, as does a
// missing path.
bool isPlainFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

} // namespace

// For "/c/opencode/plugins/x.js" this gives "/c/opencode"; for the relative "plugins/x.js" nothing
// is left above "plugins", so it gives none.
std::optional<fs::path> openCodeConfigFolderOf(const fs::path& pluginFile) {
    const fs::path plugins = pluginFile.parent_path();
    const std::string name = plugins.filename().string();
    if (name != "plugins" && name != "plugin") return std::nullopt;
    const fs::path folder = plugins.parent_path();
    if (folder.empty()) return std::nullopt;
    return folder;
}

// Removal compares the whole text, so after a change to any wording here, files written with the
// earlier wording no longer match and stay on disk.
std::string openCodeNpmSettingsText(bool madeModulesFolder) {
    std::string text =
        "# Written by Vivad Ozuv with its OpenCode plug-in; disconnecting OpenCode in Vivad Ozuv removes it.\n"
        "# OpenCode installs its plug-in package from npm at start-up while a plug-in is here; without a network\n"
        "# that install now fails at once instead of retrying for more than a minute.\n";
    if (madeModulesFolder) {
        text += "# The empty node_modules folder beside it is Vivad Ozuv's too: with it npm reads this file.\n";
    }
    text += "fetch-retries=0\n";
    return text;
}

void updateOpenCodeNpmSettings(const fs::path& pluginFile, bool add) {
    const auto folder = openCodeConfigFolderOf(pluginFile);
    if (!folder || !isPlainFolder(*folder)) return;
    const fs::path settings = *folder / kSettingsName;
    const fs::path modules = *folder / kModulesName;
    std::error_code ec;
    try {
        if (add) {
            // Anything at the name, the user's own file or a link, stays as it is.
            if (fs::exists(fs::symlink_status(settings, ec))) return;
            bool made = false;
            // `made` is true only when this call created the folder; an existing entry, even a
            // dangling link, leaves it false.
            if (!fs::exists(fs::symlink_status(modules, ec))) made = fs::create_directory(modules, ec) && !ec;
            // If the settings file was not created, the new folder is taken out again, since no
            // text would record it as ours.
            if (!createOwnFileIfAbsent(openCodeNpmSettingsText(made), settings, 0644) && made) fs::remove(modules, ec);
            return;
        }
        if (!fs::is_regular_file(fs::symlink_status(settings, ec))) return;
        const std::optional<std::string> text = readRegularFile(settings);
        if (!text) return;
        const bool madeModules = *text == openCodeNpmSettingsText(true);
        // A file the user has edited matches neither text, so both it and the folder stay.
        if (!madeModules && *text != openCodeNpmSettingsText(false)) return;
        removeFileIfPresent(settings);
        // fs::remove takes a folder only while it is empty: once OpenCode has installed into it, it stays.
        if (madeModules && isPlainFolder(modules)) fs::remove(modules, ec);
    } catch (const std::exception&) {
        // The settings only save time at start-up; OpenCode works the same without them.
    }
}

} // namespace vo::AgentHookEditors
