#pragma once
// The Codex config.toml editor: owns the one top-level "notify" line and edits the file as lines of text, so
// every other line comes back byte for byte.
#include "app/hooks/EditorDeps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo::AgentHookEditors {

// The notify line for the agent, e.g. notify = ["/bin/sh", "-c", "~/.vivad-ozuv/hook codex done \"$1\" ...", "--"].
std::string codexNotifyLine(StudioAgent agent);

// A notify line that is ours (the current line, or an earlier one of ours, in any layout) is brought to the
// current line; a line that names our hook but is otherwise the user's (a chain of their own) is left exactly as
// it is, and counts as wired.
HookEditResult applyCodexNotify(const std::optional<std::string>& text, StudioAgent agent);
HookEditResult removeCodexNotify(const std::optional<std::string>& text);

// When the text's notify line runs our hook inside a command of the user's own, which the editor leaves alone: why,
// in words for the tool's card. None for any other text.
std::optional<std::string> codexKeptNotifyNote(const std::optional<std::string>& text);

// Lines [first, end) of the top-level notify assignment. `closed` is false when its brackets never balance
// before the end of the file (the range then runs to the end).
struct NotifyRange {
    std::size_t first = 0;
    std::size_t end = 0;
    bool closed = true;
};
std::optional<NotifyRange> notifyLineRange(const std::vector<std::string>& lines);

// For each line, whether it begins a statement: not inside a multi-line string ("""…""" or '''…''') and not inside an
// open array or inline table. One more entry, for the end of the text, says whether everything was closed.
std::vector<bool> tomlStatementStarts(const std::vector<std::string>& lines);

// "[" minus "]" on the line, outside strings and comments.
int tomlBracketBalance(std::string_view line);

} // namespace vo::AgentHookEditors
