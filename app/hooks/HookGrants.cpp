/*
 * Settles which configuration file may be edited for a tool and remembers the user's choice
 * between runs. A path, whether picked by the user, found on disk or taken from a stored grant,
 * goes through validateSelection, which compares its trailing names with the tool's catalogue rows
 * and yields one file or a refusal text. Two settings per tool hold the granted folder and the
 * last configuration path. A grant is stored as a plain path, so it is tested against the disk
 * again whenever it is resolved.
 */
#include "app/hooks/HookGrants.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookCatalogue.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace vo {

namespace fs = std::filesystem;

namespace {

// The user's ordinary folders: a pick of one of these is a mistake, whatever the tool. (Videos and Templates are
// the names the Linux desktop gives its own ordinary folders.)
constexpr std::array<std::string_view, 11> kProtectedFolderNames = {
    "Desktop", "Documents",    "Downloads", "Movies", "Music",     "Pictures",
    "Public",  "Applications", "Library",   "Videos", "Templates",
};

bool isProtectedName(const std::string& name) {
    return std::find(kProtectedFolderNames.begin(), kProtectedFolderNames.end(), name) != kProtectedFolderNames.end();
}

// Empty pieces are dropped, so "a//b/" gives a and b, and leading or trailing slashes do not
// disturb the comparison.
std::vector<std::string> components(const std::string& relative) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        if (slash > start) parts.push_back(relative.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::vector<std::string> components(const fs::path& path) {
    std::vector<std::string> parts;
    for (const auto& part : path) {
        const std::string s = part.string();
        // The root and the empty last element of a path with a trailing slash are left out, which
        // makes these parts comparable with those of a catalogue string.
        if (s.empty() || s == "/") continue;
        parts.push_back(s);
    }
    return parts;
}

bool endsWithComponents(const std::vector<std::string>& path, const std::vector<std::string>& suffix) {
    // An empty suffix would otherwise match every path. The size test also protects the comparison
    // below, which reads as many elements of the path as the suffix has.
    if (suffix.empty() || suffix.size() > path.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), path.rbegin());
}

// The names under which the tool reads the file a folder pair names.
std::vector<std::string> namesReadFor(const std::string& fileName) {
    if (fileName == "config.yaml") return {"config.yaml", "config.yml"};
    return {fileName};
}

} // namespace

namespace AgentHookEditors {

namespace {

std::string folderNames(StudioAgent agent, const HookBridgeContext* ctx) {
    return ctx ? expectedFolderDisplayNames(*ctx, agent) : expectedFolderDisplayNames(agent);
}

} // namespace

std::string protectedFolderMessage(const std::string& folderName, StudioAgent agent, const HookBridgeContext* ctx) {
    const std::string& display = hookAgentDisplayName(agent);
    return "That looks like your " + folderName + " folder, which is not part of " + display +
           ". Vivad Ozuv only edits " + display + "'s own settings so it never leaves stray files behind.\n\nChoose " +
           folderNames(agent, ctx) + " instead.";
}

std::string wrongFolderMessage(StudioAgent agent, const HookBridgeContext* ctx) {
    const HookToolEntry& entry = hookToolEntry(agent);
    return "Vivad Ozuv can only edit " + entry.displayName + "'s own configuration. Choose the " +
           folderNames(agent, ctx) + " folder, or the " + entry.fileWord + " file inside it.";
}

HookSelection validateSelection(const fs::path& picked, StudioAgent agent, const HookBridgeContext* ctx) {
    // This is a copy, so the environment's own rows can be added for this call without changing
    // the shared catalogue. They go in front because the loops below take the first row that
    // matches.
    HookToolEntry entry = hookToolEntry(AgentHookBridge::resolvedAgent(agent));
    if (const auto xdg = ctx ? AgentHookBridge::xdgConfigFolderURL(*ctx, agent) : std::nullopt) {
        // The tool's folder under XDG_CONFIG_HOME, matched by its whole path.
        entry.folderFiles.insert(entry.folderFiles.begin(), {{(*xdg / "plugins").string(), "vivad-ozuv-app.js"},
                                                             {xdg->string(), "plugins/vivad-ozuv-app.js"}});
    }
    // Normalising works on the text alone and resolves ".." first, so "/home/u/x/../Documents" is
    // judged as "/home/u/Documents". The root path has no relative part and is therefore not
    // shortened as a trailing slash would be.
    const fs::path url = picked.lexically_normal();
    const bool trailingSlash = url.has_relative_path() && url.filename().empty();
    const fs::path bare = trailingSlash ? url.parent_path() : url;
    const std::string name = bare.filename().string();
    std::error_code ec;
    const bool exists = fs::exists(bare, ec);
    const bool isDirectory = fs::is_directory(bare, ec);

    // This test comes before the catalogue is consulted, so an ordinary folder gets the message
    // that names it rather than the general one.
    if (isProtectedName(name)) return HookSelection::wrongFolder(protectedFolderMessage(name, agent, ctx));

    const bool namesConfigFile =
        std::find(entry.configFileNames.begin(), entry.configFileNames.end(), name) != entry.configFileNames.end();
    // A path that does not exist yet may still be a file pick if it bears a configuration file's
    // name. A trailing slash or an existing folder of that name sends it to the folder branch
    // instead.
    if (!trailingSlash && !isDirectory && namesConfigFile) {
        const fs::path parent = bare.parent_path();
        const std::string parentName = parent.filename().string();
        if (isProtectedName(parentName))
            return HookSelection::wrongFolder(protectedFolderMessage(parentName, agent, ctx));
        // A file passes only in the place where the tool reads it under that name.
        const std::vector<std::string> fileParts = components(bare);
        for (const auto& [suffix, file] : entry.folderFiles) {
            std::vector<std::string> where = components(suffix);
            std::vector<std::string> fileRel = components(file);
            // Each catalogue file must hold at least one name, since back() needs a non-empty
            // list. The folders in front of the name move to the expected parent: folder
            // "/x/opencode" with file "plugins/vivad-ozuv-app.js" requires the parent to end in x,
            // opencode, plugins.
            const std::string fileName = fileRel.back();
            fileRel.pop_back();
            where.insert(where.end(), fileRel.begin(), fileRel.end());
            const auto names = namesReadFor(fileName);
            if (std::find(names.begin(), names.end(), name) == names.end()) continue;
            std::vector<std::string> parentParts(fileParts.begin(), fileParts.end() - 1);
            // The picked path itself is returned, so a chosen config.yml is not turned into
            // config.yaml.
            if (endsWithComponents(parentParts, where)) return HookSelection::ready(bare, exists);
        }
        return HookSelection::wrongFolder(wrongFolderMessage(agent, ctx));
    }

    // A folder (or a path not there yet). An existing file can hold nothing, whatever its name.
    if (exists && !isDirectory) return HookSelection::wrongFolder(wrongFolderMessage(agent, ctx));
    const std::vector<std::string> parts = components(bare);
    // Row order matters, as the first folder match decides the file. The file need not exist; the
    // result only records whether it does.
    for (const auto& [suffix, file] : entry.folderFiles) {
        if (!endsWithComponents(parts, components(suffix))) continue;
        fs::path fileURL = bare;
        for (const auto& part : components(file)) fileURL /= part;
        return HookSelection::ready(fileURL, fs::exists(fileURL, ec));
    }
    return HookSelection::wrongFolder(wrongFolderMessage(agent, ctx));
}

} // namespace AgentHookEditors

namespace AgentHookBridge {

std::string bookmarkKey(StudioAgent agent) { return "ZudadUvizIri.bookmark." + std::string(hookAgentKey(agent)); }
std::string configPathKey(StudioAgent agent) { return "ZudadUvizIri.configPath." + std::string(hookAgentKey(agent)); }

std::optional<ChosenTarget> expectedConfigTarget(const HookBridgeContext& ctx, StudioAgent agent,
                                                 bool createIfMissing) {
    const StudioAgent tool = resolvedAgent(agent);
    std::optional<fs::path> folder = configFolderURL(ctx, tool);
    if (!folder) {
        if (!createIfMissing) return std::nullopt;
        // The first candidate is the one created, so the candidate list must not be empty and its
        // order sets the default place.
        const fs::path first = candidateFolderURLs(ctx, tool).front();
        std::error_code ec;
        fs::create_directories(first, ec);
        if (ec || !fs::is_directory(first, ec)) return std::nullopt;
        folder = first;
    }
    // A folder found on disk must pass the same check as a picked one, including one that was just
    // created.
    HookSelection selection = AgentHookEditors::validateSelection(*folder, tool, &ctx);
    if (selection.kind != HookSelection::Kind::ready) return std::nullopt;
    return ChosenTarget{*folder, selection.fileURL, tool == StudioAgent::hermes};
}

std::optional<std::string> storedConfigPath(const HookBridgeContext& ctx, StudioAgent agent) {
    if (!ctx.defaults) return std::nullopt;
    return ctx.defaults->value(configPathKey(agent));
}

void saveConfigPath(const HookBridgeContext& ctx, const fs::path& file, StudioAgent agent) {
    // Without a settings store nothing is kept and the caller is not told.
    if (ctx.defaults) ctx.defaults->setValue(configPathKey(agent), file.string());
}

std::optional<std::string> makeFolderGrant(const fs::path& folder, bool scoped) {
    if (folder.empty() || !folder.is_absolute()) return std::nullopt;
    if (scoped) {
        std::error_code ec;
        // Both read and search permission are needed to list the folder and reach the files in it.
        if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), R_OK | X_OK) != 0) return std::nullopt;
    }
    return folder.lexically_normal().string();
}

bool saveFolderGrant(const HookBridgeContext& ctx, StudioAgent agent, const fs::path& folder) {
    // Both forms store the same normalised path and differ only in what they check. A missing
    // folder therefore still gets a grant if its path is absolute, but resolveBookmark gives none
    // until the folder can be read.
    std::optional<std::string> grant = makeFolderGrant(folder, true);
    if (!grant) grant = makeFolderGrant(folder, false);
    if (!grant || !ctx.defaults) return false;
    ctx.defaults->setValue(bookmarkKey(agent), *grant);
    return true;
}

std::optional<fs::path> resolveBookmark(const HookBridgeContext& ctx, StudioAgent agent) {
    if (!ctx.defaults) return std::nullopt;
    const std::optional<std::string> grant = ctx.defaults->value(bookmarkKey(agent));
    if (!grant || grant->empty()) return std::nullopt;
    const fs::path folder(*grant);
    std::error_code ec;
    // A stale grant is reported as none but stays stored, so it works again if the folder comes
    // back.
    if (!folder.is_absolute() || !fs::is_directory(folder, ec) || ::access(folder.c_str(), R_OK | X_OK) != 0) {
        return std::nullopt;
    }
    return folder;
}

void forgetAgentAccess(const HookBridgeContext& ctx, StudioAgent agent) {
    if (!ctx.defaults) return;
    // Both settings go together; a path left behind would still lead backupFileURL to the old
    // file.
    ctx.defaults->remove(bookmarkKey(agent));
    ctx.defaults->remove(configPathKey(agent));
}

std::optional<fs::path> backupFileURL(const HookBridgeContext& ctx, StudioAgent agent) {
    std::error_code ec;
    auto existing = [&](const fs::path& file) -> std::optional<fs::path> {
        const fs::path backup = AgentHookEditors::backupURLFor(file);
        // The status of the link itself is asked for, so a backup that is a dangling link still
        // counts as present.
        if (fs::exists(fs::symlink_status(backup, ec))) return backup;
        return std::nullopt;
    };
    // Outside a sandbox the last path used comes first, then the expected folder, which is not
    // created just to look for a backup. Inside a sandbox only the granted folder is consulted.
    if (!isSandboxed(ctx)) {
        if (auto stored = storedConfigPath(ctx, agent)) {
            if (auto backup = existing(fs::path(*stored))) return backup;
        }
        if (auto target = expectedConfigTarget(ctx, agent, false)) {
            if (auto backup = existing(target->file)) return backup;
        }
    }
    const std::optional<fs::path> folder = resolveBookmark(ctx, agent);
    if (!folder) return std::nullopt;
    HookSelection selection = AgentHookEditors::validateSelection(*folder, agent, &ctx);
    if (selection.kind != HookSelection::Kind::ready) return std::nullopt;
    return existing(selection.fileURL);
}

} // namespace AgentHookBridge
} // namespace vo
