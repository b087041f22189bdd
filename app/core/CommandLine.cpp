#include "app/core/CommandLine.h"

#include "app/core/MenuModel.h"
#include "app/core/ShortcutsAction.h"

#include <algorithm>
#include <array>
#include <cctype>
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

} // namespace

Command parseCommandLine(const std::vector<std::string>& args) {
    Command cmd;
    if (!args.empty() && args[0] == "trigger") {
        if (args.size() < 2 || args.size() > 3) return usageError("trigger takes an agent's name and an event");
        cmd.kind = Command::Kind::trigger;
        cmd.value = args[1];
        cmd.event = args.size() == 3 ? args[2] : "done";
        if (!veskEventFromRaw(cmd.event)) return usageError("the event must be done, approval or error");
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
        cmd.kind = Command::Kind::url;
        cmd.value = arg;
    }
    return cmd;
}

} // namespace vo
