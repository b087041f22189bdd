/*
 * Holds the fixed table of coding agents and the lookups on it. agentCatalog builds the rows once
 * and hands the same vector to every caller; agentCatalogIndexForKey scans that vector and gives a
 * position, which a caller can use to pick the row out of agentCatalog again. agentFolderHint
 * works only on the row it is given and turns its folders into text for people to read. The table
 * does not change once built, so the functions can be called in any order.
 */
#include "app/core/AgentCatalog.h"

#include <algorithm>

namespace vo {

// The vector is static and const, so a reference to a row stays valid until static objects are
// destroyed at exit, and the language makes sure it is built once even if several threads make the
// first call. The order of the rows matters: agentCatalogIndexForKey returns positions, from 0 for
// antigravity to 6 for opencode, so a row put in the middle shifts the index of those behind it.
const std::vector<AgentCatalogRow>& agentCatalog() {
    // The named initialisers must follow the order in which AgentCatalogRow declares its fields,
    // or the table does not compile. Some folderFiles pairs reach one file from two starting
    // folders: ".gemini/config" with "hooks.json" and ".gemini" with "config/hooks.json" both end
    // at .gemini/config/hooks.json. Palettes and file names do not identify a row, as cursor and
    // opencode share the palette "grok", and claude and gemini both use settings.json; the key
    // does.
    static const std::vector<AgentCatalogRow> rows = {
        {
            .key = "antigravity",
            .keyForms = {},
            .spokenNames = {"agy"},
            .label = "Antigravity",
            .shortName = "Antigravity",
            .candidateFolders = {".gemini/config"},
            .configFileNames = {"hooks.json"},
            .folderFiles = {{".gemini/config", "hooks.json"}, {".gemini", "config/hooks.json"}},
            .fileWord = "hooks.json",
            .installedMarker = {},
            .xdgConfigName = {},
            .readsHookAtOnce = false,
            .palette = "antigravity",
            .symbol = "circle.hexagongrid",
            .desktopId = "com.google.antigravity",
            .applicationNames = {"antigravity"},
            .prompt = "Add an Vivad Ozuv signal to my Antigravity hooks.\n\nFile: ~/.gemini/config/hooks.json\n\n"
                      "Create (or extend) the top-level \"vivad-ozuv\" object:\n- \"Stop\": a command hook that "
                      "runs:\n   @DONE@\n- \"PreToolUse\": a command hook with matcher "
                      "\"ask_question|notify_user|request_user_input\" that runs:\n   @APPROVAL@\n\nDo not touch any "
                      "other top-level key in that file.",
        },
        {
            .key = "hermes",
            .keyForms = {},
            .spokenNames = {},
            .label = "Hermes",
            .shortName = "Hermes",
            .candidateFolders = {".hermes"},
            .configFileNames = {"config.yaml", "config.yml"},
            .folderFiles = {{".hermes", "config.yaml"}},
            .fileWord = "config.yaml",
            .installedMarker = {},
            .xdgConfigName = {},
            .readsHookAtOnce = false,
            .palette = "hermes",
            .symbol = "bolt",
            .desktopId = "com.nousresearch.hermes",
            .applicationNames = {},
            .prompt = "Add an Vivad Ozuv signal to my Hermes config (and any profiles under ~/.hermes/profiles/*/), "
                      "and approve it so gateway sessions may run it.\n\nFile: ~/.hermes/config.yaml (and each "
                      "~/.hermes/profiles/<name>/config.yaml)\n1. Under the top-level \"hooks:\" key, add "
                      "\"on_session_end:\" with a command entry that runs:\n   @DONE@\n2. Under the same \"hooks:\" "
                      "key, add \"on_human_input_request:\" with a command entry that runs:\n   @APPROVAL@\n3. Under "
                      "the same \"hooks:\" key, add \"on_human_input_resolved:\" with a command entry that runs:\n   "
                      "~/.vivad-ozuv/hook hermes clear\n\nFile: ~/.hermes/shell-hooks-allowlist.json (and each "
                      "~/.hermes/profiles/<name>/shell-hooks-allowlist.json)\n4. Add all three of those exact command "
                      "strings to the approved list, so Hermes does not block them. Keep every command already in "
                      "that list.\n\nPreserve all existing YAML comments, keys and hooks.",
        },
        {
            .key = "claude",
            .keyForms = {},
            .spokenNames = {"claudecode", "claudecli"},
            .label = "Claude Code",
            .shortName = "Claude",
            .candidateFolders = {".claude"},
            .configFileNames = {"settings.json"},
            .folderFiles = {{".claude", "settings.json"}},
            .fileWord = "settings.json",
            .installedMarker = {},
            .xdgConfigName = {},
            .readsHookAtOnce = true,
            .palette = "claude",
            .symbol = "asterisk",
            .desktopId = {},
            .applicationNames = {},
            .prompt = "Add an Vivad Ozuv signal to my Claude Code hooks.\n\nFile: ~/.claude/settings.json\n\n1. In "
                      "the top-level \"hooks\" object, add a \"Stop\" entry whose hook is a command that runs:\n   "
                      "@DONE@\n2. In the same \"hooks\" object, add a \"Notification\" entry with matcher "
                      "\"permission_prompt|elicitation_dialog\" whose hook is a command that runs:\n   @APPROVAL@\n\n"
                      "Keep every existing hook exactly as it is — add these two beside them, never replacing them.",
        },
        {
            .key = "codex",
            .keyForms = {},
            .spokenNames = {"codexcli", "openai", "chatgpt"},
            .label = "Codex",
            .shortName = "Codex",
            .candidateFolders = {".codex"},
            .configFileNames = {"config.toml"},
            .folderFiles = {{".codex", "config.toml"}},
            .fileWord = "config.toml",
            .installedMarker = {},
            .xdgConfigName = {},
            .readsHookAtOnce = false,
            .palette = "codex",
            .symbol = "chevron.left.forwardslash.chevron.right",
            .desktopId = {},
            .applicationNames = {},
            .prompt = "Add an Vivad Ozuv signal to my Codex config.\n\nFile: ~/.codex/config.toml\n\nAdd this "
                      "top-level \"notify\" line above the first [table] header, so it applies to the whole "
                      "session:\nnotify = [\"/bin/sh\", \"-c\", \"@DONE@ \\\"$1\\\" >/dev/null 2>&1 || true\", "
                      "\"--\"]\n\nIf a top-level \"notify\" already exists, do not overwrite it — tell me instead.",
        },
        {
            .key = "cursor",
            .keyForms = {"grokbuild", "grok-build", "grok_build"},
            .spokenNames = {},
            .label = "Grok Build",
            .shortName = "Grok Build",
            .candidateFolders = {".cursor", ".grok"},
            .configFileNames = {"hooks.json", "vivad-ozuv.json"},
            .folderFiles = {{".grok/hooks", "vivad-ozuv.json"},
                            {".grok", "hooks/vivad-ozuv.json"},
                            {".cursor", "hooks.json"}},
            .fileWord = "hooks.json",
            .installedMarker = {},
            .xdgConfigName = {},
            .readsHookAtOnce = true,
            .palette = "grok",
            .symbol = "cursorarrow.rays",
            .desktopId = "com.todesktop.230313mzl4w4u92",
            .applicationNames = {"grok", "cursor"},
            .prompt = "Add an Vivad Ozuv signal to my Grok Build hooks.\n\nFile: ~/.grok/hooks/vivad-ozuv.json (or "
                      "~/.cursor/hooks.json for Cursor)\n\nFor Grok Build (~/.grok/hooks/vivad-ozuv.json), add "
                      "matcher groups under \"hooks\" for:\n- \"Stop\" (done): @DONE@\n- \"StopFailure\" (error): "
                      "@ERROR@\n- \"Notification\" (matcher \"permission_prompt|elicitation_dialog\"): @APPROVAL@\n\n"
                      "For Cursor (~/.cursor/hooks.json), add a \"stop\" entry whose command is:\n   @DONE@\n\nKeep "
                      "every other hook untouched.",
        },
        {
            .key = "gemini",
            .keyForms = {},
            .spokenNames = {"geminicli"},
            .label = "Gemini CLI",
            .shortName = "Gemini",
            .candidateFolders = {".gemini"},
            .configFileNames = {"settings.json"},
            .folderFiles = {{".gemini", "settings.json"}},
            .fileWord = "settings.json",
            // Gemini CLI shares ~/.gemini with Antigravity: only a settings file shows it is installed.
            .installedMarker = "settings.json",
            .xdgConfigName = {},
            .readsHookAtOnce = false,
            .palette = "gemini",
            .symbol = "sparkle",
            .desktopId = {},
            .applicationNames = {},
            .prompt = "Add an Vivad Ozuv signal to my Gemini CLI settings.\n\nFile: ~/.gemini/settings.json\n\n1. In "
                      "the top-level \"hooks\" object, add an \"AfterAgent\" entry whose hook is a command that "
                      "runs:\n   @DONE@\n2. In the same \"hooks\" object, add a \"Notification\" entry with matcher "
                      "\"ToolPermission\" whose hook is a command that runs:\n   @APPROVAL@\n\nLeave every existing "
                      "setting and hook in place.",
        },
        {
            .key = "opencode",
            .keyForms = {},
            .spokenNames = {},
            .label = "OpenCode",
            .shortName = "OpenCode",
            .candidateFolders = {".config/opencode"},
            .configFileNames = {"vivad-ozuv-app.js"},
            .folderFiles = {{".config/opencode/plugins", "vivad-ozuv-app.js"},
                            {".config/opencode", "plugins/vivad-ozuv-app.js"}},
            .fileWord = "plugins/vivad-ozuv-app.js",
            .installedMarker = {},
            .xdgConfigName = "opencode",
            .readsHookAtOnce = false,
            .palette = "grok",
            .symbol = "terminal",
            .desktopId = {},
            .applicationNames = {},
            // The folder the OpenCode editor writes, so the agent puts the plug-in where OpenCode loads it.
            .prompt = "Add an Vivad Ozuv signal to my OpenCode plugins.\n\nFile: @FOLDER@/plugins/vivad-ozuv-app.js"
                      "\n\nStart the file with this exact line, so Vivad Ozuv recognises the plugin as its own:\n   "
                      "// Managed by Vivad Ozuv\n\nThen create that plugin file so it opens this URL on the matching "
                      "events:\n   @LINK@\n— on \"session.idle\" (event=done), on \"session.error\" (event=error), and "
                      "on \"permission.updated\" / \"permission.asked\" (event=approval). Fire it with "
                      "execFile(\"@OPENER@\", [url]) and swallow every error: a glow is a courtesy, never a "
                      "dependency.",
        },
    };
    // The prompts leave here with marks such as @DONE@, @APPROVAL@ and @FOLDER@ still in them. In
    // the Codex prompt the closing "--" has a purpose: `sh -c` takes the first argument after the
    // script as $0, so the argument Codex appends lands in $1, which the script passes on. Without
    // "--" that argument would become $0 and $1 would be empty.
    return rows;
}

// Builds the text in two passes, first collecting the distinct names and then joining them. The
// cursor row, with ".cursor" and ".grok", gives "~/.cursor or ~/.grok"; a row with one folder
// gives just that name, and a row without folders gives an empty string.
std::string agentFolderHint(const AgentCatalogRow& row) {
    std::vector<std::string> names;
    for (std::string_view folder : row.candidateFolders) {
        // The explicit std::string is needed because a string and a string_view cannot be joined
        // with + here.
        std::string name = "~/" + std::string(folder);
        // A linear search keeps the names in the row's order, with the first of any repeats; a
        // std::set would sort them.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string joined;
    for (const auto& name : names) {
        // An empty `joined` marks the first name. This works because each name starts with "~/"
        // and so is never empty itself.
        if (!joined.empty()) joined += " or ";
        joined += name;
    }
    return joined;
}

// Accepts a row's key or one of its keyForms, compared exactly and with case: "cursor" and
// "grok-build" both give 4, while "Claude" gives nothing. spokenNames are not searched, so
// "claudecode" gives nothing either. The result is a position in agentCatalog, and 0 is a valid
// one, so callers must test the optional itself and not the number.
std::optional<std::size_t> agentCatalogIndexForKey(std::string_view key) {
    const auto& rows = agentCatalog();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are tried in order, key before forms, and the first match wins. A form added to one
        // row must therefore not equal a key or form of another, or the later row could no longer
        // be found by it.
        if (rows[i].key == key) return i;
        for (std::string_view form : rows[i].keyForms)
            if (form == key) return i;
    }
    // An unknown or empty key ends here, since no row has an empty key or form.
    return std::nullopt;
}

} // namespace vo
