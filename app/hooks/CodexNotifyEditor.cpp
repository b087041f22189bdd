#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/EditGuard.h"

#include "app/hooks/EditorText.h"

namespace vo::AgentHookEditors {
namespace {

bool isIndented(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

constexpr std::string_view kBOM = "\xEF\xBB\xBF";
bool startsWithBOM(std::string_view text) { return text.starts_with(kBOM); }

std::string joinedRange(const std::vector<std::string>& lines, const NotifyRange& range) {
    std::string text;
    for (std::size_t i = range.first; i < range.end; ++i) {
        if (i > range.first) text += '\n';
        text += lines[i];
    }
    return text;
}

const char* kUnclosedMessage =
    "Codex's config.toml has a \"notify\" value whose brackets never close, so Vivad Ozuv left the file exactly "
    "as it is. Nothing was changed.";

const char* kIndentedMessage =
    "Codex's config.toml sets \"notify\" on an indented line, so Vivad Ozuv left the file exactly as it is. "
    "Nothing was changed.";

} // namespace

std::string codexNotifyLine(StudioAgent agent) {
    std::string script = hookdeps::hookCommand(agent, HookAgentEvent::done) + " \"$1\" >/dev/null 2>&1 || true";
    script = hooktext::replaceAll(script, "\\", "\\\\");
    script = hooktext::replaceAll(script, "\"", "\\\"");
    return "notify = [\"/bin/sh\", \"-c\", \"" + script + "\", \"--\"]";
}

int tomlBracketBalance(std::string_view line) {
    enum class State { outside, doubleQuoted, singleQuoted } state = State::outside;
    int total = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        switch (state) {
        case State::outside:
            if (c == '#') return total;
            if (c == '"')
                state = State::doubleQuoted;
            else if (c == '\'')
                state = State::singleQuoted;
            else if (c == '[')
                ++total;
            else if (c == ']')
                --total;
            break;
        case State::doubleQuoted:
            if (c == '\\')
                ++i;
            else if (c == '"')
                state = State::outside;
            break;
        case State::singleQuoted:
            if (c == '\'') state = State::outside;
            break;
        }
    }
    return total;
}

std::vector<bool> tomlStatementStarts(const std::vector<std::string>& lines) {
    enum class State { outside, basic, literal, multiBasic, multiLiteral } state = State::outside;
    int depth = 0;
    std::vector<bool> starts(lines.size() + 1, false);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        starts[n] = state == State::outside && depth == 0;
        const std::string& line = lines[n];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            switch (state) {
            case State::outside:
                if (c == '#')
                    i = line.size();
                else if (line.compare(i, 3, "\"\"\"") == 0)
                    state = State::multiBasic, i += 2;
                else if (line.compare(i, 3, "'''") == 0)
                    state = State::multiLiteral, i += 2;
                else if (c == '"')
                    state = State::basic;
                else if (c == '\'')
                    state = State::literal;
                else if (c == '[' || c == '{')
                    ++depth;
                else if ((c == ']' || c == '}') && depth > 0)
                    --depth;
                break;
            case State::basic:
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    state = State::outside;
                break;
            case State::literal:
                if (c == '\'') state = State::outside;
                break;
            case State::multiBasic:
                if (c == '\\')
                    ++i;
                else if (line.compare(i, 3, "\"\"\"") == 0) {
                    // Up to two more quotes right before the closing three still belong to the string.
                    while (i + 3 < line.size() && line[i + 3] == '"') ++i;
                    state = State::outside, i += 2;
                }
                break;
            case State::multiLiteral:
                if (line.compare(i, 3, "'''") == 0) {
                    while (i + 3 < line.size() && line[i + 3] == '\'') ++i;
                    state = State::outside, i += 2;
                }
                break;
            }
        }
        // A one-line string ends with its line (anything else is not TOML).
        if (state == State::basic || state == State::literal) state = State::outside;
    }
    starts[lines.size()] = state == State::outside && depth == 0;
    return starts;
}

namespace {

// Whether the trimmed statement assigns the key "notify", written bare or quoted.
bool assignsNotify(std::string_view trimmed) {
    for (std::string_view key : {"notify", "\"notify\"", "'notify'"}) {
        if (!trimmed.starts_with(key)) continue;
        if (hooktext::trimSpaces(trimmed.substr(key.size())).starts_with("=")) return true;
    }
    return false;
}

// The first table header: an unindented statement that begins with "[".
std::optional<std::size_t> firstTableHeader(const std::vector<std::string>& lines, const std::vector<bool>& starts) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (starts[i] && !isIndented(lines[i]) && hooktext::trimSpaces(lines[i]).starts_with("[")) return i;
    return std::nullopt;
}

} // namespace

std::optional<NotifyRange> notifyLineRange(const std::vector<std::string>& lines) {
    // Only lines that begin a statement count: a line of a multi-line string or array is never a header or a key.
    const std::vector<bool> starts = tomlStatementStarts(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!starts[i] || isIndented(lines[i])) continue;
        const std::string trimmed = hooktext::trimSpaces(lines[i]);
        if (trimmed.starts_with("[")) return std::nullopt;
        if (trimmed.starts_with("#") || !assignsNotify(trimmed)) continue;
        for (std::size_t k = i + 1; k <= lines.size(); ++k)
            if (starts[k]) return NotifyRange{i, k, true};
        return NotifyRange{i, lines.size(), false};
    }
    return std::nullopt;
}

static HookEditResult applyCodexNotifyText(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    const std::string notify = codexNotifyLine(agent);
    // A byte-order mark belongs to the file, not to its first line: it stays in front of whatever comes first.
    const std::string_view bom = startsWithBOM(input) ? kBOM : "";
    std::vector<std::string> lines = hooktext::splitLines(std::string_view(input).substr(bom.size()));
    if (const auto range = notifyLineRange(lines)) {
        // An unclosed value would swallow every later line; refuse rather than guess where it ends.
        if (!range->closed) return HookEditResult::malformed(kUnclosedMessage);
        const std::string current = joinedRange(lines, *range);
        if (!hookdeps::isOwnCommand(current))
            return HookEditResult::conflict(
                "Codex already has its own notify hook. Vivad Ozuv will not overwrite it. Use Ask Zovaz to add the "
                "glow by hand.");
        if (current == notify) return HookEditResult::unchanged(input);
        lines.erase(lines.begin() + range->first, lines.begin() + range->end);
        lines.insert(lines.begin() + range->first, notify);
        return HookEditResult::updated(std::string(bom) + hooktext::joinLines(lines));
    }
    if (lines.empty()) return HookEditResult::updated(std::string(bom) + notify + "\n");
    // Indentation means nothing to TOML: an indented "notify" above the first table is still the top-level key,
    // and a second one would make the whole file unreadable for Codex.
    const std::vector<bool> starts = tomlStatementStarts(lines);
    const std::optional<std::size_t> header = firstTableHeader(lines, starts);
    for (std::size_t i = 0; i < header.value_or(lines.size()); ++i) {
        if (starts[i] && isIndented(lines[i]) && assignsNotify(hooktext::trimSpaces(lines[i])))
            return HookEditResult::malformed(kIndentedMessage);
    }

    hooktext::EditedLines edited(std::move(lines));
    if (header && *header == 0) {
        edited.insert(0, {notify, ""});
    } else if (header) {
        std::vector<std::string> block;
        if (!hooktext::isBlankLine(edited[*header - 1])) block.push_back("");
        block.push_back(notify);
        block.push_back("");
        edited.insert(*header, block);
    } else {
        std::vector<std::string> block;
        if (!hooktext::isBlankLine(edited[edited.size() - 1])) block.push_back("");
        block.push_back(notify);
        edited.insert(edited.size(), block);
    }
    // Only the blank lines next to the inserted block are tidied: blank lines elsewhere may sit inside the
    // user's multi-line strings.
    edited.tidyTouchedBlankRuns();
    return HookEditResult::updated(std::string(bom) + hooktext::joinLines(edited.lines()));
}

static HookEditResult removeCodexNotifyText(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    if (input.empty()) return HookEditResult::unchanged(input);
    const std::string_view bom = startsWithBOM(input) ? kBOM : "";
    std::vector<std::string> lines = hooktext::splitLines(std::string_view(input).substr(bom.size()));
    const auto range = notifyLineRange(lines);
    if (!range) return HookEditResult::unchanged(input);
    if (!hookdeps::isOwnCommand(joinedRange(lines, *range))) return HookEditResult::unchanged(input);
    if (!range->closed) return HookEditResult::malformed(kUnclosedMessage);
    hooktext::EditedLines edited(std::move(lines));
    edited.erase(range->first, range->end - range->first);
    edited.tidyTouchedBlankRuns();
    if (edited.empty()) return HookEditResult::updated(std::string(bom));
    return HookEditResult::updated(std::string(bom) + hooktext::joinLines(edited.lines()));
}

// Every editor's result passes the edit guard before any caller can act on it.
HookEditResult applyCodexNotify(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::toml, text, applyCodexNotifyText(text, agent), "Codex's config.toml");
}

HookEditResult removeCodexNotify(const std::optional<std::string>& text) {
    return guardedEdit(ConfigFormat::toml, text, removeCodexNotifyText(text), "Codex's config.toml");
}

} // namespace vo::AgentHookEditors
