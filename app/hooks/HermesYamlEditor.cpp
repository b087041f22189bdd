/*
 * Edits the "hooks:" block of a YAML file line by line instead of parsing and rewriting it, so
 * comments, order and spacing outside the edited lines stay as they were. firstDocument splits the
 * text into a byte-order mark, the lines to edit and an untouched tail, and FirstDocument::joined
 * puts them back together. In between, small helpers find keys, block ends and list items by
 * indentation, so line indexes hold only until lines above them are inserted or erased. Applying
 * adds or repairs the three event lists; removing takes own items out and then the keys left empty
 * by that.
 */
#include "app/hooks/HermesYamlEditor.h"
#include "app/hooks/EditGuard.h"
#include "app/hooks/QuoteScanner.h"

namespace vo::AgentHookEditors {
namespace {

using hooktext::EditedLines;
using hooktext::trimSpaces;

bool isBlank(std::string_view line) { return trimSpaces(line).empty(); }
bool isComment(std::string_view line) { return trimSpaces(line).starts_with("#"); }
// Blank and comment lines carry no structure in YAML, so the block searches skip them whatever
// their indentation.
bool isContent(std::string_view line) { return !isBlank(line) && !isComment(line); }

// The dash must stand alone or be followed by a space, so "---" and "-x" are not items.
bool isListItemLine(std::string_view line) {
    const std::string t = trimSpaces(line);
    return t == "-" || t.starts_with("- ");
}

// Backslashes are doubled first. In the other order, the backslashes put before quotes would be
// doubled as well, and the quotes would end the string early.
std::string quoted(const std::string& command) {
    std::string escaped = hooktext::replaceAll(command, "\\", "\\\\");
    escaped = hooktext::replaceAll(escaped, "\"", "\\\"");
    return "\"" + escaped + "\"";
}

bool isOwnCommandLine(std::string_view line) {
    const std::string value = yamlCommandValue(line);
    return !value.empty() && hookdeps::isOwnCommand(value);
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

std::string notAListMessage(const std::string& key) {
    return "Hermes' \"" + key + ":\" is not a list, so Vivad Ozuv left config.yaml untouched.";
}

// The event line for `key` at indentation K inside the hooks block, searching as the editor does.
std::optional<std::size_t> findEventLine(const std::vector<std::string>& lines, std::size_t hooksLine, std::size_t K,
                                         const std::string& key) {
    for (std::size_t i = hooksLine + 1; i < lines.size(); ++i) {
        if (!isContent(lines[i])) continue;
        const std::size_t indent = yamlIndentation(lines[i]);
        // Content in the first column ends the hooks block, so a key of the same name in a later
        // section is not found.
        if (indent == 0) return std::nullopt;
        // Requiring exactly K rules out a key of the same name nested deeper, inside another
        // event.
        if (indent == K && isYAMLKeyLine(lines[i], key)) return i;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> yamlLines(std::string_view text) { return hooktext::splitLines(text); }

// Counts characters, so a tab is worth one column like a space.
std::size_t yamlIndentation(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
    return n;
}

std::string leadingWhitespace(std::string_view line) { return std::string(line.substr(0, yamlIndentation(line))); }

namespace {

// The length of the key written at the start of `trimmed` followed by its colon, bare or quoted ("hooks":,
// 'hooks':), or 0 when the line does not start with that key.
std::size_t keyPrefixLength(std::string_view trimmed, std::string_view key) {
    // The zero character stands for the bare form. For key hooks, the text "hooks: {}" gives 6,
    // and the same key written in quotes gives 8, so callers can cut off the prefix without
    // knowing its form.
    for (const char quote : {'\0', '"', '\''}) {
        std::string form;
        if (quote) form.append(1, quote);
        form.append(key);
        if (quote) form.append(1, quote);
        form.append(1, ':');
        if (trimmed.starts_with(form)) return form.size();
    }
    return 0;
}

} // namespace

// In YAML a colon without a space behind it does not end a plain key, so "hooks:x" is not the key
// hooks, while "hooks:" and "hooks: {}" are.
bool isYAMLKeyLine(std::string_view line, std::string_view key) {
    const std::string t = trimSpaces(line);
    const std::size_t prefix = keyPrefixLength(t, key);
    if (prefix == 0) return false;
    const std::string_view rest = std::string_view(t).substr(prefix);
    return rest.empty() || rest.front() == ' ' || rest.front() == '#';
}

// Returns nullopt both for another key and for a key with nothing but a comment behind it. A
// comment after a real value stays part of it: "hooks: {} # x" gives "{} # x", which the callers'
// exact comparisons do not take for an empty value.
std::optional<std::string> yamlInlineValue(std::string_view line, std::string_view key) {
    if (!isYAMLKeyLine(line, key)) return std::nullopt;
    const std::string t = trimSpaces(line);
    const std::string value = trimSpaces(std::string_view(t).substr(keyPrefixLength(t, key)));
    if (value.empty() || value.starts_with("#")) return std::nullopt;
    return value;
}

// The first match in the first column wins; a nested "hooks:" is passed over.
std::optional<std::size_t> topLevelKeyIndex(const std::vector<std::string>& lines, std::string_view key) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (yamlIndentation(lines[i]) == 0 && isYAMLKeyLine(lines[i], key)) return i;
    return std::nullopt;
}

// The first content line below decides. nullopt means the key has no indented children, because
// the next content sits in the first column or the text ends.
std::optional<std::size_t> childIndentation(const std::vector<std::string>& lines, std::size_t index) {
    for (std::size_t i = index + 1; i < lines.size(); ++i) {
        if (!isContent(lines[i])) continue;
        const std::size_t indent = yamlIndentation(lines[i]);
        if (indent == 0) return std::nullopt;
        return indent;
    }
    return std::nullopt;
}

// Returns the last content line of the block, or start when the block is empty. Blank lines and
// comments behind it are not counted, so inserting at the result plus one puts new lines ahead of
// the gap before the next section. For "hooks:", "  a:", "", "model:" with start 0 and indentation
// 0 the result is 1.
std::size_t blockEnd(const std::vector<std::string>& lines, std::size_t start, std::size_t indentation) {
    std::size_t last = start;
    for (std::size_t i = start + 1; i < lines.size(); ++i) {
        if (!isContent(lines[i])) continue;
        if (yamlIndentation(lines[i]) <= indentation) break;
        last = i;
    }
    return last;
}

// Differs from blockEnd in one point: YAML lets the items of a list stand in the same column as
// their key, so a dash at this indentation still belongs to the list, while another key there ends
// it.
std::size_t listBlockEnd(const std::vector<std::string>& lines, std::size_t start, std::size_t indentation) {
    std::size_t last = start;
    for (std::size_t i = start + 1; i < lines.size(); ++i) {
        if (!isContent(lines[i])) continue;
        const std::size_t indent = yamlIndentation(lines[i]);
        if (indent < indentation || (indent == indentation && !isListItemLine(lines[i]))) break;
        last = i;
    }
    return last;
}

// Reads a command with or without its leading dash, bare or in either kind of quotes. Double
// quotes undo what quoted() writes, and other escapes stay as written; single quotes turn a
// doubled quote into one. A line without a command key gives an empty string.
std::string yamlCommandValue(std::string_view line) {
    std::string t = trimSpaces(line);
    if (t.starts_with("- ")) t.erase(0, 2);
    const std::size_t prefix = keyPrefixLength(t, "command");
    if (prefix == 0) return {};
    std::string value = trimSpaces(hooktext::strippingYamlComment(trimSpaces(std::string_view(t).substr(prefix))));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string inner = value.substr(1, value.size() - 2);
        inner = hooktext::replaceAll(inner, "\\\"", "\"");
        return hooktext::replaceAll(inner, "\\\\", "\\");
    }
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return hooktext::replaceAll(value.substr(1, value.size() - 2), "''", "'");
    return value;
}

// index may point at any line of the item. For "    - timeout: 5" followed by "      command: x",
// with index on the second line, the upward search stops at the dash in column 4 and both lines
// go. If the nearest shallower line is no list item, removal starts at index itself.
void removeYAMLListItem(std::size_t index, EditedLines& lines) {
    if (index >= lines.size()) return;
    const std::size_t C = yamlIndentation(lines[index]);
    std::size_t start = index;
    if (index != 0 && !trimSpaces(lines[index]).starts_with("- ")) {
        for (std::size_t k = index; k-- > 0;) {
            const std::string& line = lines[k];
            if (!isContent(line) || yamlIndentation(line) >= C) continue;
            if (isListItemLine(line)) start = k;
            break;
        }
    }
    const std::size_t S = yamlIndentation(lines[start]);
    // The next line moves up into start after an erase, so the loop that follows tests the same
    // index again. It stops at a blank line, which stays.
    lines.erase(start);
    while (start < lines.size() && !isBlank(lines[start]) && yamlIndentation(lines[start]) > S) lines.erase(start);
}

// Returns a message when it refuses and nullopt when it succeeds. changed is set on an edit and
// never cleared, so one flag can serve all events. After a refusal lines may already be altered,
// and the caller drops them.
std::optional<std::string> ensureHermesEvent(std::vector<std::string>& lines, std::size_t K, const std::string& key,
                                             const std::string& command, bool& changed) {
    const auto hooksLine = topLevelKeyIndex(lines, "hooks");
    if (!hooksLine) return std::nullopt;
    const auto eventLine = findEventLine(lines, *hooksLine, K, key);
    if (!eventLine) {
        // A new event goes behind the last content of the hooks block. With K = 2 the key is
        // written at column 2, its dash at 4 and the timeout at 6, directly under "command".
        const std::size_t at = blockEnd(lines, *hooksLine, 0) + 1;
        lines.insert(lines.begin() + at, {spaces(K) + key + ":", spaces(K + 2) + "- command: " + quoted(command),
                                          spaces(K + 4) + "timeout: 5"});
        changed = true;
        return std::nullopt;
    }
    if (const auto inlineValue = yamlInlineValue(lines[*eventLine], key)) {
        // These are empty values, so the key can be rewritten without its value and take a list
        // below. Anything else on the line would be lost, so it is refused.
        if (*inlineValue != "[]" && *inlineValue != "null" && *inlineValue != "~") return notAListMessage(key);
        lines[*eventLine] = leadingWhitespace(lines[*eventLine]) + key + ":";
        changed = true;
    }
    const std::size_t end = listBlockEnd(lines, *eventLine, K);
    // Used when the list is still empty; otherwise the indentation of its first item replaces it,
    // because the items of one YAML list must share a column.
    std::size_t I = K + 2;
    std::vector<std::size_t> own;
    bool firstContent = true;
    for (std::size_t i = *eventLine + 1; i <= end; ++i) {
        if (!isContent(lines[i])) continue;
        if (firstContent) {
            I = yamlIndentation(lines[i]);
            // A mapping directly under the event key cannot take a list item beside it: the file would no
            // longer be YAML that Hermes can read.
            if (!isListItemLine(lines[i])) return notAListMessage(key);
            firstContent = false;
        }
        if (isOwnCommandLine(lines[i])) own.push_back(i);
    }
    // No own item yet: the new one goes behind the last existing item, and foreign items keep
    // their place.
    if (own.empty()) {
        lines.insert(lines.begin() + end + 1,
                     {spaces(I) + "- command: " + quoted(command), spaces(I + 2) + "timeout: 5"});
        changed = true;
        return std::nullopt;
    }
    if (own.size() > 1) {
        EditedLines edited(lines);
        // Duplicates are removed from the back so that the positions still to be visited stay
        // valid. With three own lines, own[2] and then own[1] go, and own[0] remains.
        for (std::size_t k = own.size(); k-- > 1;) removeYAMLListItem(own[k], edited);
        lines = edited.lines();
        changed = true;
    }
    std::string& first = lines[own.front()];
    // Compares the decoded value, so a line that already names this command keeps its quoting
    // style and comment.
    if (yamlCommandValue(first) == command) return std::nullopt;
    const bool dashed = trimSpaces(first).starts_with("- ");
    // Rewrites just this line. The dash is kept only if it was here, since "command" may be a
    // later key of the item, and the item's other fields stay.
    first = leadingWhitespace(first) + (dashed ? "- " : "") + "command: " + quoted(command);
    changed = true;
    return std::nullopt;
}

namespace {

// The part of a config.yaml the editor works on: after a byte-order mark, up to the end of the first document
// (a "..." line, or a "---" line after content). Whatever follows that end belongs to no setting of Hermes and
// comes back untouched, so nothing is ever appended after a document's end.
struct FirstDocument {
    // A view into the text given to firstDocument, so that text must outlive this object.
    std::string_view bom;
    std::vector<std::string> lines;
    std::vector<std::string> tail;

    // The new text, with the line breaks of `input` (the text the document was read from) on every line it kept.
    std::string joined(std::string_view input, const std::vector<std::string>& body) const {
        // With nothing left, the result is an empty text without even the byte-order mark.
        if (body.empty() && tail.empty()) return {};
        std::string text;
        if (!body.empty()) text += hooktext::joinLines(body);
        if (!tail.empty()) text += hooktext::joinLines(tail);
        // The mark is cut from input before the comparison, because the lines were split without
        // it and the first one would not match otherwise.
        return std::string(bom) + hooktext::keepLineEnds(input.substr(bom.size()), text);
    }
};

// The line is not trimmed first: YAML markers count only in the first column, and "---x" is
// ordinary text.
bool isMarkerLine(std::string_view line, std::string_view marker) {
    if (!line.starts_with(marker)) return false;
    const std::string_view rest = line.substr(marker.size());
    return rest.empty() || rest.front() == ' ' || rest.front() == '\t';
}

// A "---" before any content opens the document and stays in lines; one after content ends it. For
// "---", "a: 1", "---", "b: 2", lines gets the first two and tail the rest. Directive lines
// starting with "%" do not count as content.
FirstDocument firstDocument(std::string_view text) {
    FirstDocument document;
    if (text.starts_with("\xEF\xBB\xBF")) {
        document.bom = text.substr(0, 3);
        text.remove_prefix(3);
    }
    std::vector<std::string> lines = yamlLines(text);
    bool content = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isMarkerLine(lines[i], "...") || (content && isMarkerLine(lines[i], "---"))) {
            document.tail.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
            lines.resize(i);
            break;
        }
        if (isContent(lines[i]) && !lines[i].starts_with("%") && !isMarkerLine(lines[i], "---")) content = true;
    }
    document.lines = std::move(lines);
    return document;
}

} // namespace

// Without a "hooks:" key a full block is appended. With one, each event is brought up to date
// inside it, and nothing is returned as updated unless at least one line changed.
static HookEditResult applyHermesHooksText(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    const FirstDocument document = firstDocument(input);
    std::vector<std::string> lines = document.lines;
    const auto hooksLine = topLevelKeyIndex(lines, "hooks");
    if (!hooksLine) {
        // One blank line always goes in front of the block, and removing the block takes exactly that one back
        // out: blank lines the file already ended with are the user's.
        if (!lines.empty()) lines.emplace_back();
        lines.emplace_back("hooks:");
        for (const auto& [key, command] : AgentHookEditors::hermesEventCommands()) {
            lines.push_back("  " + key + ":");
            lines.push_back("    - command: " + quoted(command));
            lines.push_back("      timeout: 5");
        }
        return HookEditResult::updated(document.joined(input, lines));
    }
    bool changed = false;
    if (const auto inlineValue = yamlInlineValue(lines[*hooksLine], "hooks")) {
        if (*inlineValue != "{}" && *inlineValue != "null" && *inlineValue != "~")
            return HookEditResult::malformed(
                "Hermes' config.yaml declares \"hooks:\" on one line, which Vivad Ozuv cannot extend safely. Nothing "
                "was changed.");
        lines[*hooksLine] = leadingWhitespace(lines[*hooksLine]) + "hooks:";
        changed = true;
    }
    // Follows the indentation the block already uses, so new event keys line up with existing
    // ones; a block without children gets 2.
    const std::size_t K = childIndentation(lines, *hooksLine).value_or(2);
    for (const auto& [key, command] : AgentHookEditors::hermesEventCommands())
        if (auto refusal = ensureHermesEvent(lines, K, key, command, changed))
            return HookEditResult::malformed(*refusal);
    if (!changed) return HookEditResult::unchanged(input);
    return HookEditResult::updated(document.joined(input, lines));
}

// Works in three steps whose order matters: own items first, then event keys with nothing left
// under them, then "hooks:" itself if it has become empty. Foreign hooks keep the key and the
// block alive.
static HookEditResult removeHermesHooksText(const std::optional<std::string>& text) {
    const std::string input = text.value_or("");
    const FirstDocument document = firstDocument(input);
    EditedLines lines(document.lines);
    const auto hooksLine = topLevelKeyIndex(lines.lines(), "hooks");
    if (!hooksLine) return HookEditResult::unchanged(input);
    // Only command lines inside the hooks block are ours to remove; a "command:" elsewhere in the file belongs
    // to some other setting, even when it happens to name the hook script.
    bool removed = false;
    // Goes from the bottom up, so lines that move up after a removal have already been checked.
    for (std::size_t i = blockEnd(lines.lines(), *hooksLine, 0); i > *hooksLine; --i) {
        // An item may span several lines, so after its removal i can lie past the end; it is
        // pulled back to the last line before the next access.
        if (i >= lines.size()) i = lines.size() - 1;
        if (i <= *hooksLine) break;
        if (!isOwnCommandLine(lines[i])) continue;
        removeYAMLListItem(i, lines);
        removed = true;
    }
    // Returning here also leaves event keys that were already empty alone: keys are cleared only
    // after an own item was removed.
    if (!removed) return HookEditResult::unchanged(input);

    // Measured again, because the line that set the indentation may just have been removed.
    if (const auto K = childIndentation(lines.lines(), *hooksLine)) {
        for (const auto& [key, command] : AgentHookEditors::hermesEventCommands()) {
            const auto eventLine = findEventLine(lines.lines(), *hooksLine, *K, key);
            if (eventLine && listBlockEnd(lines.lines(), *eventLine, *K) == *eventLine) lines.erase(*eventLine);
        }
    }
    if (blockEnd(lines.lines(), *hooksLine, 0) == *hooksLine) {
        lines.erase(*hooksLine);
        // After the erase this index names whatever followed the block, so reaching the size means
        // nothing followed it.
        if (*hooksLine >= lines.size()) {
            // The block was the end of the file, as connecting writes it: only the blank line written in front
            // of it goes with it.
            std::vector<std::string> kept = lines.lines();
            // Takes back one blank line at most: a file that ended in two blank lines before the
            // block was added ends in two again.
            if (!kept.empty() && isBlank(kept.back())) kept.pop_back();
            return HookEditResult::updated(document.joined(input, kept));
        }
    }
    // Text follows the block here, so the gaps above and below it now meet and are reduced to one
    // blank line.
    lines.tidyTouchedBlankRuns();
    return HookEditResult::updated(document.joined(input, lines.lines()));
}

// Every editor's result passes the edit guard before any caller can act on it.
HookEditResult applyHermesHooks(const std::optional<std::string>& text) {
    return guardedEdit(ConfigFormat::yaml, text, applyHermesHooksText(text), "Hermes' config.yaml");
}

HookEditResult removeHermesHooks(const std::optional<std::string>& text) {
    return guardedEdit(ConfigFormat::yaml, text, removeHermesHooksText(text), "Hermes' config.yaml");
}

} // namespace vo::AgentHookEditors
