#include "app/core/CommandLine.h"

#include "app/core/ShortcutsAction.h"

namespace vo {

Command parseCommandLine(const std::vector<std::string>& args) {
    Command cmd;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            cmd.kind = Command::Kind::version;
            return cmd;
        }
        if (arg == "--action") {
            if (i + 1 >= args.size()) return {Command::Kind::usageError, {}, {}, kUsage};
            cmd.kind = Command::Kind::action;
            cmd.value = args[i + 1];
            return cmd;
        }
        if (arg == "trigger" && i == 0) {
            if (args.size() < 2 || args.size() > 3) return {Command::Kind::usageError, {}, {}, kUsage};
            cmd.kind = Command::Kind::trigger;
            cmd.value = args[1];
            cmd.event = args.size() == 3 ? args[2] : "done";
            if (!veskEventFromRaw(cmd.event))
                return {Command::Kind::usageError, {}, {}, "vivad-ozuv: the event must be done, approval or error\n"};
            return cmd;
        }
        if (!arg.empty() && arg[0] == '-') {
            // Qt's own options with a value (-platform xcb, -display :0) keep their value.
            if ((arg == "-platform" || arg == "-display" || arg == "-style" || arg == "-qwindowgeometry") &&
                i + 1 < args.size())
                ++i;
            continue;
        }
        if (cmd.kind == Command::Kind::launch) {
            cmd.kind = Command::Kind::url;
            cmd.value = arg;
        }
    }
    return cmd;
}

} // namespace vo
