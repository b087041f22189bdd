/*
 * Answers where an agent tool's configuration folder is and whether the tool is installed. Rows of
 * the agent catalogue are converted once into owned strings; the folder functions then turn a
 * row's relative names into paths under the context's home, unless an XDG folder takes their
 * place. Detection walks these candidates on disk and counts a tool as installed when one of them
 * qualifies. The same path functions supply the shortened folder names shown in texts.
 */
#include "app/hooks/HookCatalogue.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace vo {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> strings(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

// The bridge's working form of the agent catalogue's rows.
const std::vector<HookToolEntry>& catalogue() {
    // Built on the first call and kept until the program ends, so the references handed out by
    // hookToolEntry and hookAgentDisplayName stay valid.
    static const std::vector<HookToolEntry> rows = [] {
        std::vector<HookToolEntry> out;
        for (StudioAgent agent : kHookAgents) {
            const AgentCatalogRow& row = catalogRow(agent);
            HookToolEntry entry{
                agent, std::string(row.label),   strings(row.candidateFolders), strings(row.configFileNames),
                {},    std::string(row.fileWord)};
            for (const auto& [folder, file] : row.folderFiles) entry.folderFiles.emplace_back(folder, file);
            out.push_back(std::move(entry));
        }
        return out;
    }();
    return rows;
}

} // namespace

const HookToolEntry& hookToolEntry(StudioAgent agent) {
    for (const auto& row : catalogue()) {
        if (row.agent == agent) return row;
    }
    // An agent without a row gets the second one, so the function can return a reference in every
    // case; this relies on kHookAgents holding at least two agents.
    return catalogue()[1];
}

const std::string& hookAgentDisplayName(StudioAgent agent) { return hookToolEntry(agent).displayName; }

namespace AgentHookBridge {

bool isSandboxed(const Environment& environment) {
    // Flatpak sets FLATPAK_ID inside its sandbox, Snap sets SNAP for confined applications.
    return environment.count("FLATPAK_ID") > 0 || environment.count("SNAP") > 0;
}

bool isSandboxed(const HookBridgeContext& ctx) { return isSandboxed(ctx.environment); }

fs::path realHomeDirectoryURL(const HookBridgeContext& ctx) { return ctx.home; }

// Appends the components one at a time and skips empty ones: "a//b" gives home/a/b. A leading
// slash is dropped the same way, whereas appending "/a" whole would replace the home path.
fs::path homeRelativeURL(const HookBridgeContext& ctx, const std::string& relative) {
    fs::path result = realHomeDirectoryURL(ctx);
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        // The last component ends at the end of the string; start then becomes size + 1, which
        // ends the loop.
        if (slash == std::string::npos) slash = relative.size();
        if (slash > start) result /= relative.substr(start, slash - start);
        start = slash + 1;
    }
    return result;
}

std::string abbreviatedPath(const HookBridgeContext& ctx, const std::string& path) {
    std::string home = realHomeDirectoryURL(ctx).string();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    if (path == home) return "~";
    // The character after the prefix must be a slash, so with home "/home/u" the path "/home/u/x"
    // becomes "~/x" while "/home/user/x" stays whole.
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/') {
        return "~/" + path.substr(home.size() + 1);
    }
    return path;
}

// Sends the agent through its key and back; one whose key is not recognised is treated as Hermes.
StudioAgent resolvedAgent(StudioAgent agent) {
    return AgentHookEditors::studioAgentFromRawValue(std::string(hookAgentKey(agent))).value_or(StudioAgent::hermes);
}

std::optional<fs::path> xdgConfigFolderURL(const HookBridgeContext& ctx, StudioAgent agent) {
    const std::string_view name = catalogRow(resolvedAgent(agent)).xdgConfigName;
    if (name.empty()) return std::nullopt;
    // The base directory rules: a relative or empty XDG_CONFIG_HOME is ignored.
    const std::string base = environmentValue(ctx.environment, "XDG_CONFIG_HOME");
    if (base.empty() || base.front() != '/') return std::nullopt;
    return fs::path(base) / std::string(name);
}

std::vector<fs::path> candidateFolderURLs(const HookBridgeContext& ctx, StudioAgent agent) {
    // The XDG folder replaces the candidates under home instead of joining them, so a folder left
    // at the old place is not found while the variable applies.
    if (auto xdg = xdgConfigFolderURL(ctx, agent)) return {*xdg};
    std::vector<fs::path> urls;
    for (const auto& folder : hookToolEntry(resolvedAgent(agent)).candidateFolders) {
        urls.push_back(homeRelativeURL(ctx, folder));
    }
    return urls;
}

// Returns the first candidate that qualifies, so the catalogue's order decides between several
// existing folders. The error_code overloads keep a missing or unreadable folder from throwing; it
// is passed over and the next one is tried.
std::optional<fs::path> configFolderURL(const HookBridgeContext& ctx, StudioAgent agent) {
    const StudioAgent tool = resolvedAgent(agent);
    const std::string_view marker = catalogRow(tool).installedMarker;
    for (const auto& folder : candidateFolderURLs(ctx, tool)) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        if (marker.empty()) return folder;
        // A folder another tool shares: only the marker file shows this tool is installed.
        bool hasMarker = false;
        // Compares entry names exactly and does not look at what kind of entry it is. An error
        // while opening or advancing ends the loop with the marker not found.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == marker) {
                hasMarker = true;
                break;
            }
        }
        if (hasMarker) return folder;
    }
    return std::nullopt;
}

std::vector<StudioAgent> detectInstalledAgents(const HookBridgeContext& ctx) {
    std::vector<StudioAgent> agents;
    // Returns before any folder is looked at.
    if (isSandboxed(ctx)) return agents;
    for (StudioAgent agent : kHookAgents) {
        if (configFolderURL(ctx, agent)) agents.push_back(agent);
    }
    return agents;
}

} // namespace AgentHookBridge

namespace AgentHookEditors {

std::optional<StudioAgent> studioAgentFromRawValue(const std::string& text) { return hookAgentFromKey(text); }

// With home "/home/u" and XDG_CONFIG_HOME "/home/u/cfg", OpenCode's folder reads "~/cfg/opencode";
// when no XDG folder applies, the general hint is used.
std::string expectedFolderDisplayNames(const HookBridgeContext& ctx, StudioAgent agent) {
    if (auto xdg = AgentHookBridge::xdgConfigFolderURL(ctx, agent))
        return AgentHookBridge::abbreviatedPath(ctx, xdg->string());
    return expectedFolderDisplayNames(agent);
}

std::string expectedFolderDisplayNames(StudioAgent agent) { return agentFolderHint(catalogRow(agent)); }

} // namespace AgentHookEditors
} // namespace vo
