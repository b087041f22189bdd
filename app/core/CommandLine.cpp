#include "app/core/CommandLine.h"

#include "app/core/EventWords.h"
#include "app/core/MenuModel.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

namespace vo {

namespace {

// Qt's own options, which QGuiApplication reads with one dash or two; the first group takes a value.
constexpr std::array<std::string_view, 10> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme",   "plugin",      "display",
    "style",    "stylesheet",         "qwindowgeometry", "qwindowicon", "qwindowtitle"};
constexpr std::array<std::string_view, 4> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb"};

Command usageError(std::string why) {
    Command cmd;
    cmd.kind = Command::Kind::usageError;
    cmd.message = "vivad-ozuv: " + std::move(why) + "\n" + kUsage;
    return cmd;
}

// A URL needs a scheme ("vivadozuv:", or another that the running instance then ignores).
bool looksLikeURL(const std::string& arg) {
    const auto colon = arg.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(arg[0]))) return false;
    return std::all_of(arg.begin(), arg.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

std::string lowercasedASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmedASCII(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A link as a message quotes it: printable ASCII only, cut short.
std::string quotedLink(std::string_view link) {
    constexpr std::size_t kMaxShown = 80;
    std::string shown;
    for (char c : link) {
        if (shown.size() == kMaxShown) return shown + "…";
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return shown;
}

// The kind a link of our scheme names (its host, lower-cased, with any user and port dropped); an empty host
// reads as a signal.
std::string linkHost(std::string_view rest) {
    if (rest.substr(0, 2) != "//") return {};
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    authority = authority.substr(0, authority.find(':'));
    return lowercasedASCII(authority);
}

// Why the running instance could do nothing with this link, or nothing when it can read it. What a readable link
// then asks for (an unknown event word, say) is the instance's to judge and record.
std::optional<std::string> unreadableLink(const std::string& link) {
    const auto colon = link.find(':');
    if (lowercasedASCII(std::string_view(link).substr(0, colon)) != "vivadozuv")
        // Built piece by piece: GCC 12 at -O3 misreads `"'" + std::string&&` as an overlapping copy.
        return std::string("'")
            .append(quotedLink(link))
            .append("' is not a Vivad Ozuv link (they start with vivadozuv://)");
    const std::string host = linkHost(std::string_view(link).substr(colon + 1));
    for (std::string_view known : {"", "signal", "clear", "dismiss", "open", "studio"})
        if (host == known) return std::nullopt;
    return std::string("Vivad Ozuv cannot read the link '")
        .append(quotedLink(link))
        .append("': it names no signal, clear, dismiss, open or studio request");
}

// A one-line refusal, without the usage text: the argument was understood as a link, just not one we can take.
Command linkError(const std::string& why) {
    Command cmd;
    cmd.kind = Command::Kind::usageError;
    cmd.message = "vivad-ozuv: " + why + "\n";
    return cmd;
}

} // namespace

std::optional<VeskEventAppEnum> triggerEvent(std::string_view word) {
    const std::string_view trimmed = trimmedASCII(word);
    // A blank event item reads as done in a link, so a blank word does here too.
    if (trimmed.empty()) return VeskEventAppEnum::done;
    return eventForWord(trimmed);
}

Command parseCommandLine(const std::vector<std::string>& args) {
    Command cmd;
    if (!args.empty() && args[0] == "trigger") {
        if (args.size() < 2 || args.size() > 3) return usageError("trigger takes an agent's name and an event");
        cmd.kind = Command::Kind::trigger;
        cmd.value = args[1];
        const auto event = triggerEvent(args.size() == 3 ? args[2] : std::string());
        if (!event) return usageError("the event must be done, approval or error (or a word a link takes for one)");
        cmd.event = std::string(rawValue(*event));
        return cmd;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            cmd = {};
            cmd.kind = Command::Kind::help;
            cmd.message = kUsage;
            return cmd;
        }
        if (arg == "--version") {
            cmd = {};
            cmd.kind = Command::Kind::version;
            return cmd;
        }
        if (arg == kBackgroundArgument) {
            cmd.background = true;
            continue;
        }
        if (arg == "--action") {
            if (i + 1 >= args.size()) return usageError("--action needs the name of an action");
            if (!menuActionFromName(args[i + 1])) return usageError("unknown action '" + args[i + 1] + "'");
            if (cmd.kind != Command::Kind::launch) return usageError("give a URL or an action, not both");
            cmd.kind = Command::Kind::action;
            cmd.value = args[++i];
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            const std::string_view name = std::string_view(arg).substr(arg.rfind('-', 1) + 1);
            if (std::find(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), name) != kQtOptionsWithValue.end()) {
                if (i + 1 >= args.size()) return usageError("option '" + arg + "' needs a value");
                ++i; // left for Qt with its value
                continue;
            }
            if (std::find(kQtFlags.begin(), kQtFlags.end(), name) != kQtFlags.end()) continue;
            return usageError("unknown option '" + arg + "'");
        }
        if (!looksLikeURL(arg)) return usageError("'" + arg + "' is not a URL");
        if (cmd.kind != Command::Kind::launch) return usageError("give one URL or one action");
        if (const auto why = unreadableLink(arg)) return linkError(*why);
        cmd.kind = Command::Kind::url;
        cmd.value = arg;
    }
    // A link or an action never opens the studio by itself anyway; asking for both reads as a mistake.
    if (cmd.background && cmd.kind != Command::Kind::launch)
        return usageError(std::string(kBackgroundArgument) + " takes no URL or action");
    return cmd;
}

} // namespace vo
