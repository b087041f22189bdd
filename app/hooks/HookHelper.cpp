/*
 * Builds the helper script from its template and puts it in the home folder. The template comes
 * from the context or the compiled-in resource, the application path is filled in, and the result
 * is compared with the installed file so that an identical script is not written again.
 * installHookHelper adds the sandbox test in front of these steps.
 */
#include "app/hooks/HookHelper.h"

#include "app/hooks/ConfigFiles.h"
#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookCommands.h"

#include <QFile>

#include <system_error>

#include <sys/stat.h>

// Resources compiled into a static library must be registered by name before their first use.
static void initHookResources() { Q_INIT_RESOURCE(hooks); }

namespace vo::AgentHookBridge {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kScriptMode = 0755;
constexpr std::string_view kAppPlaceholder = "@VIVAD_OZUV_APP@";

// Single quotes keep the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

// Anything but a regular file at the script's place (a FIFO would block) counts as a script to replace.
std::optional<std::string> readWhole(const fs::path& p) { return AgentHookEditors::readRegularFile(p); }

} // namespace

fs::path hookScriptURL(const HookBridgeContext& ctx) {
    return realHomeDirectoryURL(ctx) / std::string(kHookScriptFolderName) / std::string(kHookScriptFileName);
}

std::optional<std::string> bundledHookScript() {
    // The static initialiser registers the resource once, on the first call, before the file below
    // is opened.
    static const bool registered = (initHookResources(), true);
    (void)registered;
    QFile file(QStringLiteral(":/vivad-ozuv/vesk-hook.txt"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string renderedHookScript(const std::string& source, const fs::path& appBinary) {
    std::string script = source;
    const std::string value = shellQuoted(appBinary.string());
    // The search resumes behind the inserted value, so a path that itself contains the placeholder
    // is not expanded again and the loop ends.
    for (std::size_t at = script.find(kAppPlaceholder); at != std::string::npos;
         at = script.find(kAppPlaceholder, at + value.size())) {
        script.replace(at, kAppPlaceholder.size(), value);
    }
    return script;
}

bool installHookHelperAnyway(const HookBridgeContext& ctx) {
    const std::optional<std::string> source = ctx.hookScriptResource ? ctx.hookScriptResource : bundledHookScript();
    // An empty template counts as a failure, which keeps an installed script from being replaced
    // by an empty one.
    if (!source || source->empty()) return false;
    const std::string script = renderedHookScript(*source, ctx.appBinary);
    const fs::path destination = hookScriptURL(ctx);

    // The script is ours at its own path: a link there (to a user's file, say) is replaced, never written through.
    std::error_code ec;
    // A link skips the comparison below, even when its target holds the right bytes.
    const bool link = fs::is_symlink(fs::symlink_status(destination, ec));
    if (!link) {
        if (auto installed = readWhole(destination); installed && *installed == script) {
            if (AgentHookEditors::readPosixPermissions(destination) != kScriptMode)
                ::chmod(destination.c_str(), kScriptMode);
            return true;
        }
    }
    try {
        AgentHookEditors::replaceOwnFile(script, destination, kScriptMode);
    } catch (const HookFileError&) {
        return false;
    }
    // Success also requires the mode, because agents run the file directly; chmod is tried only
    // when the mode differs.
    return AgentHookEditors::readPosixPermissions(destination) == kScriptMode ||
           ::chmod(destination.c_str(), kScriptMode) == 0;
}

bool installHookHelper(const HookBridgeContext& ctx) {
    if (isSandboxed(ctx)) return false;
    return installHookHelperAnyway(ctx);
}

} // namespace vo::AgentHookBridge
