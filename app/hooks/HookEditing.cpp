/*
 * Finds traces of the older command-line tool in a configuration text and tells whether a path
 * lies in a ".grok" folder. The text is cut into lines, comment lines are passed over, and each
 * remaining line is searched for the tool's name followed by an argument. It works on raw UTF-8
 * bytes and decodes one character only where the test for a letter needs it.
 */
#include "app/hooks/HookEditing.h"

#include <QChar>

#include <string_view>

namespace vo::AgentHookEditors {

namespace {

// The length of the line break starting at `i`, or 0: LF, CR, CR LF, VT, FF, NEL, LS, PS.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') return (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
        const auto c2 = static_cast<unsigned char>(text[i + 2]);
        if (c2 == 0xA8 || c2 == 0xA9) return 3;
    }
    return 0;
}

std::vector<std::string_view> splitAtLineBreaks(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t len = lineBreakLength(text, i)) {
            lines.push_back(text.substr(start, i - start));
            i += len;
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is pushed even when empty, so the result has at least one line.
    lines.push_back(text.substr(start));
    return lines;
}

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The Unicode scalar that starts at `i` (a broken sequence gives its first byte).
char32_t scalarAt(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c < 0x80 || i + extra >= text.size()) return c;
    // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1, C3 & 1F gives 3,
    // and the loop makes (3 << 6) | 29 hex = E9.
    char32_t value = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return c;
        value = (value << 6) | (cc & 0x3F);
    }
    return value;
}

// The name counts only as a command word with an argument: "vivad-ozuv done" matches, while
// "~/.vivad-ozuv/hook" does not because a slash follows the name directly. A rejected occurrence
// moves the search on, so a later one in the same line can still match.
bool lineNamesLegacyTool(std::string_view line) {
    static constexpr std::string_view kTool = "vivad-ozuv";
    std::size_t from = 0;
    while (true) {
        const std::size_t at = line.find(kTool, from);
        if (at == std::string_view::npos) return false;
        from = at + kTool.size();
        const std::string_view after = line.substr(from);
        if (after.starts_with("-app.js")) continue;
        if (after.empty() || !isBlankOrTab(after.front())) continue;
        std::size_t k = 0;
        while (k < after.size() && isBlankOrTab(after[k])) ++k;
        if (k == after.size()) continue;
        if (after[k] == '-' || after[k] == '/') return true;
        if (QChar::isLetter(scalarAt(after, k))) return true;
    }
}

} // namespace

bool detectLegacyCLIHook(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    for (std::string_view line : splitAtLineBreaks(*text)) {
        std::size_t b = 0;
        while (b < line.size() && isBlankOrTab(line[b])) ++b;
        const std::string_view trimmed = line.substr(b);
        if (trimmed.starts_with("#") || trimmed.starts_with("//")) continue;
        if (lineNamesLegacyTool(line)) return true;
    }
    return false;
}

bool isGrokBuildFile(const std::optional<std::filesystem::path>& file) {
    if (!file) return false;
    // Whole components are compared, so "/home/u/.grok/x.json" matches and
    // "/home/u/.grok-old/x.json" does not.
    for (const auto& component : *file) {
        if (component == ".grok") return true;
    }
    return false;
}

} // namespace vo::AgentHookEditors
