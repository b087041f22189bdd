#pragma once
#include <optional>
#include <string>

namespace vo {

// What the launch that becomes the instance was started with.
struct LaunchRequest {
    std::optional<std::string> url;
    std::optional<std::string> action;
};

// Runs the application as the one instance for this user; returns the exit code.
int runApplication(int argc, char** argv, const std::string& socketPath, const LaunchRequest& request);

// Hands a signal link to the running instance, or starts the application in the background with it.
// Answers whether the application took it (or was started to take it).
bool openSignalLinkInBackground(const std::string& socketPath, const std::string& link);

} // namespace vo
