#include "app/hooks/CodexNotifyEditor.h"

#include "app/hooks/EditorText.h"

namespace vo::AgentHookEditors {
namespace {

bool isIndented(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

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
            if (c == '"') state = State::doubleQuoted;
            else if (c == '\'') state = State::singleQuoted;
            else if (c == '[') ++total;
            else if (c == ']') --total;
            break;
        case State::doubleQuoted:
            if (c == '\\') ++i;
            else if (c == '"') state = State::outside;
            break;
        case State::singleQuoted:
            if (c == '\'') state = State::outside;
            break;
        }
    }
    return total;
}

std::optional<NotifyRange> notifyLineRange(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isIndented(lines[i])) continue;
        const std::string trimmed = hooktext::trimSpaces(lines[i]);
        if (trimmed.starts_with("[")) return std::nullopt;
        if (trimmed.starts_with("#") || !trimmed.starts_with("notify")) continue;
        if (!hooktext::trimSpaces(std::string_view(trimmed).substr(6)).starts_with("=")) continue;
        int total = 0;
        for (std::size_t k = i; k < lines.size(); ++k) {
            total += tomlBracketBalance(lines[k]);
            if (total < 1) return NotifyRange{i, k + 1, true};
        }
        return NotifyRange{i, lines.size(), false};
    }
    return std::nullopt;
}

HookEditResult applyCodexNotify(const std::optional<std::string>& text, StudioAgent agent) {
    const std::string input = text.value_or("");
    const std::string notify = codexNotifyLine(agent);
    std::vector<std::string> lines = hooktext::splitLines(input);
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
        return HookEditResult::updated(hooktext::joinLines(lines));
    }
    if (lines.empty()) return HookEditResult::updated(notify + "\n");
    // Indentation means nothing to TOML: an indented "notify" above the first table is still the top-level key,
    // and a second one would make the whole file unreadable for Codex.
    for (const auto& line : lines) {
        const std::string trimmed = hooktext::trimSpaces(line);
        if (!isIndented(line) && trimmed.starts_with("[")) break;
        if (isIndented(line) && trimmed.starts_with("notify") &&
            hooktext::trimSpaces(std::string_view(trimmed).substr(6)).starts_with("="))
            return HookEditResult::malformed(kIndentedMessage);
    }

    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isIndented(lines[i]) && hooktext::trimSpaces(lines[i]).starts_with("[")) {
            header = i;
            break;
        }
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
    return HookEditResult::updated(hooktext::joinLines(edited.lines()));
}

HookEditResult removeCodexNotify(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    if (input.empty()) return HookEditResult::unchanged(input);
    std::vector<std::string> lines = hooktext::splitLines(input);
    const auto range = notifyLineRange(lines);
    if (!range) return HookEditResult::unchanged(input);
    if (!hookdeps::isOwnCommand(joinedRange(lines, *range))) return HookEditResult::unchanged(input);
    if (!range->closed) return HookEditResult::malformed(kUnclosedMessage);
    hooktext::EditedLines edited(std::move(lines));
    edited.erase(range->first, range->end - range->first);
    edited.tidyTouchedBlankRuns();
    if (edited.empty()) return HookEditResult::updated("");
    return HookEditResult::updated(hooktext::joinLines(edited.lines()));
}

} // namespace vo::AgentHookEditors
