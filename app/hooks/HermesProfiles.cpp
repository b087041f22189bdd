/*
 * Applies the hook and allowlist editors to files on disk, for a main folder and for the profile
 * folders under it. Each profile is handled on its own: exceptions of its edit are caught and
 * turned into a flag, a count or a skip, so one broken profile does not stop the rest. Hooks are
 * edited before approvals in both directions, and approvals normally follow only when the hook
 * edit succeeded. The bridge functions at the end first find out, without writing, which profiles
 * would change, and then write just those.
 */
#include "app/hooks/HermesProfiles.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/HermesAllowlist.h"
#include "app/hooks/HermesYamlEditor.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookGrants.h"
#include "app/hooks/HookHelper.h"

#include <QCollator>
#include <QString>

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace vo::AgentHookEditors {
namespace {

constexpr const char* kAllowlistName = "shell-hooks-allowlist.json";

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The profile's configuration text; none when missing. Raises HookFileError when unreadable.
std::optional<std::string> readProfileConfig(const fs::path& config) { return readConfigText(config); }

} // namespace

// A path that ends in a name but does not exist counts as a file, so its parent is returned:
// "/h/config.yaml" gives "/h", while "/h/" is returned as it stands.
fs::path hermesBaseFolder(const fs::path& location) {
    // A folder is a folder whatever its spelling: "~/.hermes" and "~/.hermes/" must reach the same allowlist.
    if (!location.has_filename() || isFolder(location)) return location;
    return location.parent_path();
}

fs::path hermesAllowlistFile(const fs::path& location) { return hermesBaseFolder(location) / kAllowlistName; }

// Reports through flags and lets no std::exception out. An update that was not written leaves both
// flags false, as does an unchanged file; a refusal, a read error or a write error sets failed.
HermesAllowlistUpdate updateHermesAllowlist(const fs::path& location, bool add) {
    HermesAllowlistUpdate flags;
    try {
        const auto edit = editConfigFile(hermesAllowlistFile(location), [&](const std::optional<std::string>& text) {
            return add ? addAllowlistApprovals(text, hermesAllowlistCommands()) : removeAllowlistApprovals(text);
        });
        if (edit.outcome.kind == HookEditResult::Kind::updated)
            flags.updated = edit.wrote;
        else if (edit.outcome.kind != HookEditResult::Kind::unchanged)
            flags.failed = true;
    } catch (const HookFileError&) {
        flags.failed = true;
    } catch (const std::exception&) {
        flags.failed = true;
    }
    return flags;
}

// A missing or unreadable "profiles" folder means no profiles, not an error. If the listing breaks
// off midway, the folders found so far are still returned.
std::vector<fs::path> hermesProfileFolders(const fs::path& location) {
    const fs::path profiles = hermesBaseFolder(location) / "profiles";
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::directory_iterator it(profiles, ec);
    if (ec) return folders;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Serves the blank-name test alone; the returned path keeps the name as it is on disk.
        const std::string trimmed = hooktext::trimSpacesAndNewlines(name);
        if (trimmed.empty() || name.starts_with(".")) continue;
        std::error_code statusError;
        // symlink_status looks at the link itself, where status would follow it. A link to a
        // directory is therefore skipped, and edits do not reach a folder outside through it.
        const auto status = it->symlink_status(statusError);
        if (statusError || fs::is_symlink(status) || !fs::is_directory(status)) continue;
        folders.push_back(it->path());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case compare as equal, and the stable sort leaves them in listing
    // order.
    std::stable_sort(folders.begin(), folders.end(), [&](const fs::path& a, const fs::path& b) {
        return collator.compare(QString::fromStdString(a.filename().string()),
                                QString::fromStdString(b.filename().string())) < 0;
    });
    return folders;
}

// Compares names exactly as the folder lists them, so "Config.yaml" does not count even on a file
// system that ignores case. An unreadable or empty folder falls back to "config.yaml", the name a
// new file would get.
fs::path hermesProfileConfigURL(const fs::path& profileFolder) {
    std::set<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(profileFolder, ec);
    if (!ec) {
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            if (ec) break;
            names.insert(it->path().filename().string());
        }
    }
    if (names.contains("config.yaml")) return profileFolder / "config.yaml";
    if (names.contains("config.yml")) return profileFolder / "config.yml";
    return profileFolder / "config.yaml";
}

// synced counts profiles whose hooks are in place, written those changed just now. With one
// profile already current, one rewritten and one refused, the result is synced 2 and written 1.
HermesProfilesApplied applyHermesProfiles(const fs::path& location, bool updateAllowlist) {
    HermesProfilesApplied result;
    for (const fs::path& folder : hermesProfileFolders(location)) {
        bool synced = false;
        try {
            const auto edit = editConfigFile(hermesProfileConfigURL(folder), applyHermesHooks);
            // A refused edit, or an update that was not written, matches neither branch and leaves
            // synced false, so the allowlist of that profile is not touched.
            if (edit.outcome.kind == HookEditResult::Kind::unchanged) {
                synced = true;
            } else if (edit.outcome.kind == HookEditResult::Kind::updated && edit.wrote) {
                synced = true;
                ++result.written;
            }
        } catch (const std::exception&) {
            synced = false;
        }
        if (!synced) continue;
        ++result.synced;
        if (updateAllowlist) {
            const auto flags = updateHermesAllowlist(folder, true);
            // The flags accumulate over the profiles: one failure marks the whole run as failed,
            // even when other allowlists were updated.
            result.allowlistUpdated = result.allowlistUpdated || flags.updated;
            result.allowlistFailed = result.allowlistFailed || flags.failed;
        }
    }
    return result;
}

// Reads the config once before editing, to tell a file that cannot be read from an edit that
// fails. In the first case the approvals are withdrawn anyway; in the second they stay with the
// hooks. A missing config counts as readable.
void removeHermesProfiles(const fs::path& location) {
    for (const fs::path& folder : hermesProfileFolders(location)) {
        const fs::path config = hermesProfileConfigURL(folder);
        bool readable = true;
        try {
            readProfileConfig(config);
        } catch (const std::exception&) {
            readable = false;
        }
        if (!readable) {
            updateHermesAllowlist(folder, false);
            continue;
        }
        try {
            const auto edit = editConfigFile(config, removeHermesHooks);
            const auto kind = edit.outcome.kind;
            // A refused edit leaves the hooks in the file, so the approvals are withdrawn only
            // when the hooks are known to be gone from it.
            if (kind == HookEditResult::Kind::unchanged || (kind == HookEditResult::Kind::updated && edit.wrote))
                updateHermesAllowlist(folder, false);
        } catch (const std::exception&) {
            // The hooks are still there, so their approvals stay too.
        }
    }
}

} // namespace vo::AgentHookEditors

namespace vo::AgentHookBridge {

using namespace vo::AgentHookEditors;

// A dry run: the editors work on text read from disk and their results are dropped. Hooks and
// approvals are checked separately, so an unreadable config does not hide a pending change in the
// allowlist.
std::vector<std::string> unsyncedHermesProfiles(const HookBridgeContext& ctx) {
    std::vector<std::string> names;
    if (isSandboxed(ctx)) return names;
    const auto target = expectedConfigTarget(ctx, StudioAgent::hermes, false);
    if (!target) return names;
    for (const fs::path& folder : hermesProfileFolders(target->selection)) {
        bool needsHooks = false;
        try {
            needsHooks = applyHermesHooks(readProfileConfig(hermesProfileConfigURL(folder))).kind ==
                         HookEditResult::Kind::updated;
        } catch (const std::exception&) {
            needsHooks = false;
        }
        bool needsApprovals = false;
        try {
            const auto text = readConfigText(hermesAllowlistFile(folder));
            // A missing allowlist counts as needing approvals without asking the editor. A refused
            // one does not, since a sync would not change it.
            needsApprovals =
                !text || addAllowlistApprovals(text, hermesAllowlistCommands()).kind == HookEditResult::Kind::updated;
        } catch (const std::exception&) {
            needsApprovals = false;
        }
        if (needsHooks || needsApprovals) names.push_back(folder.filename().string());
    }
    return names;
}

// The set of profiles to write is fixed before the first write. With profiles a, b and c, where b
// is current, only a and c are edited; b appears neither in synced nor in skipped.
HermesProfilesSync syncHermesProfiles(const HookBridgeContext& ctx) {
    HermesProfilesSync result;
    if (isSandboxed(ctx)) return result;
    const auto target = expectedConfigTarget(ctx, StudioAgent::hermes, false);
    if (!target) return result;
    installHookHelper(ctx);
    const auto unsynced = unsyncedHermesProfiles(ctx);
    const std::set<std::string> wanted(unsynced.begin(), unsynced.end());
    for (const fs::path& folder : hermesProfileFolders(target->selection)) {
        const std::string name = folder.filename().string();
        if (!wanted.contains(name)) continue;
        try {
            const auto edit = editConfigFile(hermesProfileConfigURL(folder), applyHermesHooks);
            const auto kind = edit.outcome.kind;
            if (kind != HookEditResult::Kind::unchanged && !(kind == HookEditResult::Kind::updated && edit.wrote)) {
                ++result.skipped;
                continue;
            }
        } catch (const std::exception&) {
            ++result.skipped;
            continue;
        }
        // The config may already hold the new hooks at this point. The profile still counts as
        // skipped, because synced stands for hooks and approvals together.
        if (updateHermesAllowlist(folder, true).failed) {
            ++result.skipped;
            continue;
        }
        result.synced.push_back(name);
    }
    return result;
}

} // namespace vo::AgentHookBridge
