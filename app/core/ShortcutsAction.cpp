#include "app/core/ShortcutsAction.h"

#include <QByteArray>
#include <QUrl>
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

std::string triggerLink(std::string_view agentName, VeskEventAppEnum event) {
    const std::string id = normalizedAgentID(agentName);
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromUtf8(id.data(), qsizetype(id.size())));
    return "vivadozuv://signal?agent=" + encoded.toStdString() + "&event=" + std::string(rawValue(event));
}

std::string performTrigger(std::string_view agentName, VeskEventAppEnum event,
                           const std::function<bool(const std::string& link)>& openInBackground) {
    const std::string link = triggerLink(agentName, event);
    if (!QUrl(QString::fromStdString(link), QUrl::StrictMode).isValid()) return kTriggerBadLinkDialog;
    return openInBackground && openInBackground(link) ? kTriggerSentDialog : kTriggerUnreachableDialog;
}

} // namespace vo
