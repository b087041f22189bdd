#include "app/core/ShortcutsAction.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vo {

std::string_view rawValue(VeskEventAppEnum event) {
    switch (event) {
    case VeskEventAppEnum::done: return "done";
    case VeskEventAppEnum::approval: return "approval";
    case VeskEventAppEnum::error: return "error";
    }
    return "done";
}

std::optional<VeskEventAppEnum> veskEventFromRaw(std::string_view raw) {
    for (auto e : {VeskEventAppEnum::done, VeskEventAppEnum::approval, VeskEventAppEnum::error})
        if (rawValue(e) == raw) return e;
    return std::nullopt;
}

std::string normalizedAgentID(std::string_view agentName) {
    std::string cleaned;
    cleaned.reserve(agentName.size());
    for (char c : agentName) {
        if (c == ' ' || c == '-' || c == '_') continue; // other white space (tabs, line breaks) stays
        cleaned.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    static const std::map<std::string, std::string> table = {
        {"claudecode", "claude"},   {"claudecli", "claude"}, {"geminicli", "gemini"},  {"codexcli", "codex"},
        {"openai", "codex"},        {"chatgpt", "codex"},    {"opencode", "opencode"}, {"agy", "antigravity"},
        {"grokbuild", "grokbuild"}, {"grok", "grok"},        {"", "hermes"},
    };
    auto it = table.find(cleaned);
    return it == table.end() ? cleaned : it->second;
}

namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Every byte but the unreserved characters of a URL as %XX: the name can never add query items or a fragment.
// Plain code, no URL library: the `vivad-ozuv trigger` command that builds this link loads no GUI libraries.
std::string percentEncoded(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80 && isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Only what `triggerLink` writes: the scheme and host, then query text of unreserved characters, percent
// escapes and the item separators.
bool isWellFormedLink(std::string_view link) {
    constexpr std::string_view prefix = "vivadozuv://signal?";
    if (link.substr(0, prefix.size()) != prefix) return false;
    for (std::size_t i = prefix.size(); i < link.size(); ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (c == '%') {
            if (i + 2 >= link.size() || !std::isxdigit(static_cast<unsigned char>(link[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(link[i + 2])))
                return false;
            i += 2;
        } else if (!(c < 0x80 && (isUnreserved(c) || c == '=' || c == '&'))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string triggerLink(std::string_view agentName, VeskEventAppEnum event) {
    return "vivadozuv://signal?agent=" + percentEncoded(normalizedAgentID(agentName)) +
           "&event=" + std::string(rawValue(event));
}

std::string performTrigger(std::string_view agentName, VeskEventAppEnum event,
                           const std::function<bool(const std::string& link)>& openInBackground) {
    const std::string link = triggerLink(agentName, event);
    if (!isWellFormedLink(link)) return kTriggerBadLinkDialog;
    return openInBackground && openInBackground(link) ? kTriggerSentDialog : kTriggerUnreachableDialog;
}

} // namespace vo
