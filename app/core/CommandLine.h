#pragma once
#include "app/core/ShortcutsAction.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vo {

// What one run of the `vivad-ozuv` command asks for.
struct Command {
    enum class Kind { launch, help, version, url, action, trigger, usageError };
    Kind kind = Kind::launch;
    std::string value;       // the URL, the action name, or the trigger's agent name
    std::string event;       // the trigger's event, as its link spells it (done, approval or error)
    std::string message;     // what to print for a usage error (standard error, exit status 2)
    bool background = false; // launch: start without opening the studio (the login launch)
};

// The argument the login entry starts the program with: the instance starts with no window, and an instance that
// already runs is left as it is.
inline constexpr const char* kBackgroundArgument = "--background";

// Reads the arguments after the program name. Options that are not ours (Qt's own, for example) are left for Qt.
Command parseCommandLine(const std::vector<std::string>& args);

// The event a trigger's word names: any word a signal link reads as an event ("finished", "waiting", ...), and a
// blank word as done, like a link's blank event item.
std::optional<VeskEventAppEnum> triggerEvent(std::string_view word);

inline constexpr const char* kUsage =
    "usage: vivad-ozuv [URL]\n"
    "       vivad-ozuv trigger AGENT [done|approval|error]\n"
    "       vivad-ozuv --action NAME\n"
    "       vivad-ozuv --background\n"
    "       vivad-ozuv --version | --help\n"
    "\n"
    "Without arguments, starts Vivad Ozuv or opens the studio of the running instance.\n"
    "URL      a vivadozuv:// link, as agent hooks send them, e.g.\n"
    "         vivad-ozuv 'vivadozuv://signal?agent=claude&event=done'\n"
    "trigger  builds the link from an agent's name and an event (done when omitted)\n"
    "--action runs one command of the running instance: open-studio, test-glow, dismiss-glow,\n"
    "         toggle-enabled, check-for-updates, setup-guide, about\n"
    "--background\n"
    "         starts Vivad Ozuv without opening the studio (as Open at Login does); does nothing\n"
    "         when it already runs\n";

} // namespace vo
