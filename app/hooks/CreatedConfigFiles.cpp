/*
 * Remembers, in one stored setting per tool, which configuration file a connect made from nothing,
 * and uses that record to clean up at disconnect. The remaining text is judged against a skeleton
 * that the tool's editor produces on the spot. The clean-up expects the file itself to be gone
 * already, and the backup has to go before the folders, because either one would keep its folder
 * from being empty. Without a settings store no file counts as created, and without editors no
 * text is judged free of the user's content.
 */
#include "app/hooks/CreatedConfigFiles.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookCommands.h"
#include "app/hooks/HookEditing.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cctype>

namespace vo::AgentHookBridge {

namespace fs = std::filesystem;

namespace {

std::string withoutWhiteSpace(std::string text) {
    // The lambda takes unsigned char because std::isspace is undefined for negative values, which
    // bytes above 127 can be as plain char.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               text.end());
    return text;
}

// What the editor leaves of a file it created, once our hook is taken out again; none when it cannot tell.
std::optional<std::string> bareText(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file) {
    // Runs the editor forward from no file and then back, in memory. The callers check ctx.editors
    // first, as it is used here unchecked. An unchanged removal is accepted as well as an updated
    // one.
    const HookEditResult created = ctx.editors->applyHook(std::nullopt, agent, file);
    if (created.kind != HookEditResult::Kind::updated) return std::nullopt;
    const HookEditResult removed = ctx.editors->removeHook(created.text, agent, file);
    if (removed.kind != HookEditResult::Kind::updated && removed.kind != HookEditResult::Kind::unchanged)
        return std::nullopt;
    return removed.text;
}

bool sameFile(const std::optional<std::string>& stored, const fs::path& file) {
    // Compares spelling only, without touching the disk: "/a/./b" equals "/a/b", but a link and
    // its target differ.
    return stored && fs::path(*stored).lexically_normal() == file.lexically_normal();
}

} // namespace

std::string createdConfigKey(StudioAgent agent) {
    return "ZudadUvizIri.createdConfig." + std::string(hookAgentKey(agent));
}

void noteConnectEdit(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file,
                     const std::optional<std::string>& textRead, bool wrote) {
    if (!ctx.defaults) return;
    // Two cases leave the record alone: no file read and none written, and a file that already
    // holds our hook, as on a second connect.
    if (!textRead && wrote)
        ctx.defaults->setValue(createdConfigKey(agent), file.string());
    else if (textRead && !isOwnEntryCommand(*textRead))
        ctx.defaults->remove(createdConfigKey(agent));
}

bool createdByConnect(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file) {
    if (!ctx.defaults || !sameFile(ctx.defaults->value(createdConfigKey(agent)), file)) return false;
    const fs::path backup = AgentHookEditors::backupURLFor(file);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link in the backup's place still counts
    // as a backup.
    if (!fs::exists(fs::symlink_status(backup, ec))) return true;
    const std::optional<std::string> saved = AgentHookEditors::readRegularFile(backup);
    return saved && isOwnEntryCommand(*saved);
}

bool holdsNothingOfTheUsers(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file,
                            const std::string& text) {
    if (!ctx.editors) return false;
    const std::optional<std::string> bare = bareText(ctx, agent, file);
    // White space goes from both sides, so {"hooks": {}} spread over several lines equals the same
    // text on one line.
    return bare && withoutWhiteSpace(*bare) == withoutWhiteSpace(text);
}

void removeOwnBackup(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file) {
    if (!ctx.editors) return;
    const fs::path backup = AgentHookEditors::backupURLFor(file);
    const std::optional<std::string> saved = AgentHookEditors::readRegularFile(backup);
    if (!saved || !isOwnEntryCommand(*saved)) return;
    // Only a backup whose content, without our hook, is the bare file: anything else the user may want back.
    const HookEditResult removed = ctx.editors->removeHook(*saved, agent, file);
    // The removal must really have changed the backup; unchanged text means the editor found
    // nothing of ours to take out.
    if (removed.kind != HookEditResult::Kind::updated || !holdsNothingOfTheUsers(ctx, agent, file, removed.text))
        return;
    try {
        AgentHookEditors::removeFileIfPresent(backup);
    } catch (const HookFileError&) {
        // It stays; nothing of the user's is in it.
    }
}

void removeEmptyFoldersAbove(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& file) {
    const std::vector<fs::path> toolFolders = candidateFolderURLs(ctx, agent);
    const auto isToolFolder = [&](const fs::path& folder) {
        for (const fs::path& candidate : toolFolders)
            if (candidate.lexically_normal() == folder.lexically_normal()) return true;
        return false;
    };
    std::error_code ec;
    // Climbs from the file's folder: for tool/a/b/file it removes b, then a, and stops at tool.
    // The root has no relative path, which ends the loop at the latest.
    for (fs::path folder = file.parent_path(); !folder.empty() && folder.has_relative_path();
         folder = folder.parent_path()) {
        if (isToolFolder(folder) || folder.lexically_normal() == ctx.home.lexically_normal()) return;
        // A link to a folder is not a directory here, so it stops the climb. So does a folder that
        // cannot be listed.
        if (!fs::is_directory(fs::symlink_status(folder, ec)) || !fs::is_empty(folder, ec) || ec) return;
        // Only an empty folder goes; anything in it keeps it.
        if (!fs::remove(folder, ec)) return;
    }
}

void forgetCreatedConfig(const HookBridgeContext& ctx, StudioAgent agent) {
    if (ctx.defaults) ctx.defaults->remove(createdConfigKey(agent));
}

} // namespace vo::AgentHookBridge
