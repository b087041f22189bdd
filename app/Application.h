#pragma once
#include "app/core/CommandLine.h"

#include <optional>
#include <string>

namespace vo {

// What the launch that becomes the instance was started with.
struct LaunchRequest {
    std::optional<std::string> url;
    std::optional<std::string> action;
    bool background = false; // no studio: the login launch
};

inline LaunchRequest launchRequestOf(const Command& cmd) {
    LaunchRequest request;
    if (cmd.kind == Command::Kind::url) request.url = cmd.value;
    if (cmd.kind == Command::Kind::action) request.action = cmd.value;
    request.background = cmd.background;
    return request;
}

// The line a launch hands to the instance that already runs: its link, its action, or a request to show the
// studio; a background launch only asks whether an instance answers, so that nothing opens there.
inline std::string instanceLine(const LaunchRequest& request) {
    if (request.url) return "url " + *request.url;
    if (request.action) return "action " + *request.action;
    return request.background ? "ping" : "reopen";
}

// Runs the application as the one instance for this user; returns the exit code.
int runApplication(int argc, char** argv, const std::string& socketPath, const LaunchRequest& request);

// The application lives in a module beside the `vivad-ozuv` command, loaded only by the launch that becomes the
// running instance: a launch that merely forwards its URL then loads no GUI libraries and returns at once.
inline constexpr const char* kApplicationModule = "libvivad-ozuv-app.so";
inline constexpr const char* kApplicationEntry = "vivadOzuvRunApplication";
using ApplicationEntry = int (*)(int argc, char** argv, const char* socketPath, const char* url, const char* action,
                                 int background);

// Loads the module and runs the application; returns the exit code (1 with a message when it cannot be loaded).
int loadAndRunApplication(int argc, char** argv, const std::string& socketPath, const LaunchRequest& request);

// Hands a signal link to the running instance, or starts the application in the background with it.
// Answers whether the application took it (or was started to take it).
bool openSignalLinkInBackground(const std::string& socketPath, const std::string& link);

} // namespace vo

// The module's entry (unmangled, found by name); `url` and `action` may be null; `background` non-zero starts
// without the studio.
extern "C" int vivadOzuvRunApplication(int argc, char** argv, const char* socketPath, const char* url,
                                       const char* action, int background);
