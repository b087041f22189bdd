#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Everything the application knows of each built-in agent tool, one row a tool: its key and the other forms that
// name it, how the studio names it, where it keeps its configuration, the palette and glyph it shows in, and the
// prompt that asks the tool to wire itself. The store, the hook bridge, the views and the command all read this
// table; what is the engine's (palette colours, the aliases of palette names) stays the engine's and is named here
// only by its key. Plain code without Qt: the `vivad-ozuv` command reads the spoken names too.
namespace vo {

struct AgentCatalogRow {
    // The tool's key in links, hook commands and stored files ("claude", "cursor"), its StudioAgent raw value.
    std::string_view key;
    // Other keys a link may name the tool by (compared trimmed and lower-cased).
    std::vector<std::string_view> keyForms;
    // Names a person may type for the tool in `vivad-ozuv trigger`, lower-cased without blanks, "-" or "_", which
    // the link then carries as the key.
    std::vector<std::string_view> spokenNames;

    std::string_view label;     // "Claude Code": cards, toasts, the bridge's messages, the last signal
    std::string_view shortName; // "Claude": the Ask rows; also the name of the tool's family in signal labels

    // Its configuration under the home folder: the folders looked for (in order), the file names accepted when
    // the user picks a file, which file a picked folder holds (a folder ending in `first` holds `second`), and how
    // messages name the file.
    std::vector<std::string_view> candidateFolders;
    std::vector<std::string_view> configFileNames;
    std::vector<std::pair<std::string_view, std::string_view>> folderFiles;
    std::string_view fileWord;
    // A file the folder must hold to show the tool is installed (a folder another tool shares); empty for none.
    std::string_view installedMarker;
    // The folder's name under XDG_CONFIG_HOME when the tool follows the XDG base directory rules; empty for none.
    std::string_view xdgConfigName;

    // Whether the tool reads a changed hook at once; the others only after their next restart.
    bool readsHookAtOnce = false;

    std::string_view palette; // the palette it glows in while it has no override of its own
    std::string_view symbol;  // its glyph's symbol on the agents room's tiles

    // Its desktop application, when it has one: the identifier that finds its windows, and the names of
    // installed applications that show the tool is here.
    std::string_view desktopId;
    std::vector<std::string_view> applicationNames;

    // The prompt that asks the tool to wire itself in: @DONE@, @APPROVAL@ and @ERROR@ stand for the hook commands
    // of those events, @FOLDER@ for the folder the tool reads here, @LINK@ for its hook's done link and @OPENER@
    // for the program that opens a link.
    std::string_view prompt;
};

// The rows, in StudioAgent's order.
const std::vector<AgentCatalogRow>& agentCatalog();

// Where the tool keeps its configuration, as the user reads it: "~/.claude", "~/.cursor or ~/.grok", ...
std::string agentFolderHint(const AgentCatalogRow& row);

// The agent a link names when its key is missing or blank.
inline constexpr std::string_view kDefaultAgentKey = "hermes";

// The index of the row whose key or one of whose key forms is exactly `key` (callers trim and lower-case it), or
// none.
std::optional<std::size_t> agentCatalogIndexForKey(std::string_view key);

} // namespace vo
