// The `vivad-ozuv` command: forwards URLs, actions and reopen requests to the running instance, or becomes it.
#include "BuildInfo.h"
#include "app/Application.h"
#include "app/core/CommandLine.h"
#include "app/core/ShortcutsAction.h"
#include "platform/InstanceForward.h"
#include "platform/PlatformPlugin.h"

#include <cstdio>
#include <string>
#include <vector>

// Exit codes: 0 when the request was served, 1 when it could not be delivered or started, 2 for a
// wrong command line. Once the application runs, its own result is returned.
int main(int argc, char** argv) {
    using vo::Command;
    std::vector<std::string> args(argv + 1, argv + argc);
    const Command cmd = vo::parseCommandLine(args);
    const vo::instance::RuntimeFolder folder = vo::instance::runtimeFolder();
    // Without a folder the path stays empty instead of becoming "/instance.sock" in the root
    // directory.
    const std::string socket = folder.path.empty() ? std::string() : folder.path + "/instance.sock";
    // Every request but help and version goes through the socket: without a usable folder, say why and stop.
    auto folderUnusable = [&] {
        // True means that the problem is already printed and the caller should just return 1.
        if (!folder.path.empty()) return false;
        std::fprintf(stderr, "vivad-ozuv: %s\n", folder.problem.c_str());
        return true;
    };

    switch (cmd.kind) {
    case Command::Kind::help: std::fputs(cmd.message.c_str(), stdout); return 0;
    case Command::Kind::version: std::printf("vivad-ozuv %s\n", vo::buildinfo::kVersion); return 0;
    case Command::Kind::usageError: std::fputs(cmd.message.c_str(), stderr); return 2;
    case Command::Kind::trigger: {
        if (folderUnusable()) return 1;
        // Dereferenced unchecked, so a trigger command must arrive here with an event name that
        // has already been accepted.
        const auto event = *vo::veskEventFromRaw(cmd.event);
        std::string dialog = vo::performTrigger(
            cmd.value, event, [&](const std::string& link) { return vo::openSignalLinkInBackground(socket, link); });
        // The returned text doubles as the status: only this exact one counts as success.
        if (dialog == vo::kTriggerSentDialog) {
            std::printf("%s\n", dialog.c_str());
            return 0;
        }
        if (!vo::hasGraphicalSession(vo::processEnvironment())) std::fprintf(stderr, "%s\n", vo::kNoGraphicalSession);
        std::fprintf(stderr, "%s\n", dialog.c_str());
        return 1;
    }
    case Command::Kind::url:
    case Command::Kind::action:
    case Command::Kind::launch: {
        const vo::LaunchRequest request = vo::launchRequestOf(cmd);
        const std::string line = vo::instanceLine(request);
        if (folderUnusable()) return 1;
        const auto result = vo::instance::forward(socket, line);
        if (result == vo::instance::ForwardResult::delivered) return 0;
        // Only noInstance lets this process become the application; the other failures end here
        // with their reason.
        if (result != vo::instance::ForwardResult::noInstance) {
            std::fprintf(stderr, "vivad-ozuv: %s\n", vo::instance::forwardFailureText(result, line).c_str());
            return 1;
        }
        // Tested after forwarding, so a shell without a graphical session can still reach a
        // running instance.
        if (!vo::hasGraphicalSession(vo::processEnvironment())) {
            std::fprintf(stderr, "%s\n", vo::kNoGraphicalSession);
            return 1;
        }
        // This has to precede the start, because Qt settles on its platform plug-in when the
        // application object is created.
        vo::choosePlatformPlugin();
        return vo::loadAndRunApplication(argc, argv, socket, request);
    }
    }
    // Reached only by a kind that no case names.
    return 0;
}
