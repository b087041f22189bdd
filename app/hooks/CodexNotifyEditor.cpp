#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/EditGuard.h"

#include "app/hooks/ConfigReaders.h"
#include "app/hooks/EditorText.h"
#include "app/hooks/QuoteScanner.h"

namespace vo::AgentHookEditors {
namespace {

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

// Whether the notify assignment in `range` sets one of the values the application has written: the current line's,
// or an earlier one (before the notification text was passed on and the output discarded). Compared as TOML
// values, so spacing, quoting and line breaks do not matter.
bool setsOwnNotifyValue(const std::string& range, StudioAgent agent) {
    const auto parsed = configreaders::readToml(range);
    if (!parsed || !parsed->is_object() || !parsed->contains("notify")) return false;
    const nlohmann::json& value = (*parsed)["notify"];
    const std::string command = hookdeps::hookCommand(agent, HookAgentEvent::done);
    const std::string current = command + " \"$1\" >/dev/null 2>&1 || true";
    for (const nlohmann::json& own :
         {nlohmann::json{"/bin/sh", "-c", current, "--"}, nlohmann::json{"/bin/sh", "-c", current},
          nlohmann::json{"/bin/sh", "-c", command}})
        if (value == own) return true;
    return false;
}

// The new text with the input's line breaks and byte-order mark: only the lines the editor wrote are new bytes.
std::string rejoined(std::string_view bom, std::string_view input, const std::vector<std::string>& lines) {
    if (lines.empty()) return std::string(bom);
    return std::string(bom) + hooktext::keepLineEnds(input.substr(bom.size()), hooktext::joinLines(lines));
}

} // namespace

std::string codexNotifyLine(StudioAgent agent) {
    std::string script = hookdeps::hookCommand(agent, HookAgentEvent::done) + " \"$1\" >/dev/null 2>&1 || true";
    script = hooktext::replaceAll(script, "\\", "\\\\");
    script = hooktext::replaceAll(script, "\"", "\\\"");
    return "notify = [\"/bin/sh\", \"-c\", \"" + script + "\", \"--\"]";
}

int tomlBracketBalance(std::string_view line) {
    int total = 0;
    hooktext::QuoteScanner(hooktext::QuoteDialect::toml).scanLine(line, [&](std::size_t, char c) {
        if (c == '[')
            ++total;
        else if (c == ']')
            --total;
    });
    return total;
}

std::vector<bool> tomlStatementStarts(const std::vector<std::string>& lines) {
    hooktext::QuoteScanner scanner(hooktext::QuoteDialect::toml);
    int depth = 0;
    auto nest = [&](std::size_t, char c) {
        if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    };
    std::vector<bool> starts(lines.size() + 1, false);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        starts[n] = !scanner.insideString() && depth == 0;
        scanner.scanLine(lines[n], nest);
    }
    starts[lines.size()] = !scanner.insideString() && depth == 0;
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

// The first table header: a statement that begins with "[", indented or not (indentation means nothing to TOML).
std::optional<std::size_t> firstTableHeader(const std::vector<std::string>& lines, const std::vector<bool>& starts) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (starts[i] && hooktext::trimSpaces(lines[i]).starts_with("[")) return i;
    return std::nullopt;
}

} // namespace

std::optional<NotifyRange> notifyLineRange(const std::vector<std::string>& lines) {
    // Only lines that begin a statement count: a line of a multi-line string or array is never a header or a key.
    // Indentation means nothing to TOML: an indented header opens a table, an indented "notify" above the first
    // header is the top-level key.
    const std::vector<bool> starts = tomlStatementStarts(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!starts[i]) continue;
        const std::string trimmed = hooktext::trimSpaces(lines[i]);
        if (trimmed.starts_with("[")) return std::nullopt;
        if (trimmed.starts_with("#") || !assignsNotify(trimmed)) continue;
        for (std::size_t k = i + 1; k <= lines.size(); ++k)
            if (starts[k]) return NotifyRange{i, k, true};
        return NotifyRange{i, lines.size(), false};
    }
    return std::nullopt;
}

// The line goes in with one blank line on the side away from the rest of the file (before the first table, or
// at the end), and removal takes exactly that blank line back out, so a connect and a disconnect give back the
// original bytes whatever blank lines were there.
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
        // The user's own command around our hook: theirs to keep, and it already runs the hook.
        if (!setsOwnNotifyValue(current, agent)) return HookEditResult::unchanged(input);
        lines.erase(lines.begin() + std::ptrdiff_t(range->first), lines.begin() + std::ptrdiff_t(range->end));
        lines.insert(lines.begin() + std::ptrdiff_t(range->first), notify);
        return HookEditResult::updated(rejoined(bom, input, lines));
    }
    if (lines.empty()) return HookEditResult::updated(std::string(bom) + notify + "\n");
    const std::optional<std::size_t> header = firstTableHeader(lines, tomlStatementStarts(lines));
    if (header)
        lines.insert(lines.begin() + std::ptrdiff_t(*header), {notify, ""});
    else
        lines.insert(lines.end(), {"", notify});
    return HookEditResult::updated(rejoined(bom, input, lines));
}

static HookEditResult removeCodexNotifyText(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    if (input.empty()) return HookEditResult::unchanged(input);
    const std::string_view bom = startsWithBOM(input) ? kBOM : "";
    std::vector<std::string> lines = hooktext::splitLines(std::string_view(input).substr(bom.size()));
    const auto range = notifyLineRange(lines);
    if (!range) return HookEditResult::unchanged(input);
    const std::string current = joinedRange(lines, *range);
    if (!hookdeps::isOwnCommand(current)) return HookEditResult::unchanged(input);
    if (!range->closed) return HookEditResult::malformed(kUnclosedMessage);
    // A command of the user's own that runs our hook among other things: only they can take our part out.
    if (current != codexNotifyLine(StudioAgent::codex) && !setsOwnNotifyValue(current, StudioAgent::codex))
        return HookEditResult::conflict(
            "Your own notify line in Codex's config.toml runs the Vivad Ozuv hook among other things, so Vivad Ozuv "
            "left it exactly as you wrote it. Take ~/.vivad-ozuv/hook out of it by hand to stop the glows.");
    std::size_t first = range->first, end = range->end;
    if (end < lines.size() && hooktext::isBlankLine(lines[end]))
        ++end;
    else if (end == lines.size() && first > 0 && hooktext::isBlankLine(lines[first - 1]))
        --first;
    lines.erase(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(end));
    return HookEditResult::updated(rejoined(bom, input, lines));
}

std::optional<std::string> codexKeptNotifyNote(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view body = *text;
    if (body.starts_with(kBOM)) body.remove_prefix(kBOM.size());
    const std::vector<std::string> lines = hooktext::splitLines(body);
    const auto range = notifyLineRange(lines);
    if (!range || !range->closed) return std::nullopt;
    const std::string current = joinedRange(lines, *range);
    if (!hookdeps::isOwnCommand(current) || current == codexNotifyLine(StudioAgent::codex) ||
        setsOwnNotifyValue(current, StudioAgent::codex))
        return std::nullopt;
    return "Your own notify line in config.toml runs the Vivad Ozuv hook, so Vivad Ozuv leaves it exactly as you "
           "wrote it. Glows arrive as long as it keeps running ~/.vivad-ozuv/hook codex done.";
}

// Every editor's result passes the edit guard before any caller can act on it.
HookEditResult applyCodexNotify(const std::optional<std::string>& text, StudioAgent agent) {
    return guardedEdit(ConfigFormat::toml, text, applyCodexNotifyText(text, agent), "Codex's config.toml");
}

HookEditResult removeCodexNotify(const std::optional<std::string>& text) {
    return guardedEdit(ConfigFormat::toml, text, removeCodexNotifyText(text), "Codex's config.toml");
}

} // namespace vo::AgentHookEditors
