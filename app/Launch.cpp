// What the `vivad-ozuv` command does before (or instead of) becoming the running instance. Kept free of GUI
// libraries: most runs only hand a URL to the running instance and end.
#include "app/Application.h"
#include "platform/InstanceForward.h"
#include "platform/PlatformPlugin.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h> // environ
#include <vector>

namespace vo {

namespace {

std::filesystem::path ownBinary() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

// The started application took its link once it listens as the instance, or once it ended well (it handed the
// link to an instance that started meanwhile). Ending otherwise (no display after all), or neither within a
// generous time, means the link went nowhere.
bool tookTheLink(pid_t pid, const std::string& socketPath) {
    constexpr auto kStartLimit = std::chrono::seconds(20);
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (instance::forward(socketPath, "ping", 1000) == instance::ForwardResult::delivered) return true;
        usleep(20 * 1000);
    }
    return false;
}

} // namespace

bool openSignalLinkInBackground(const std::string& socketPath, const std::string& link) {
    switch (instance::forward(socketPath, "url " + link)) {
    case instance::ForwardResult::delivered: return true;
    case instance::ForwardResult::busy:
    case instance::ForwardResult::tooLong:
    case instance::ForwardResult::failed: return false;
    case instance::ForwardResult::noInstance: break;
    }
    // Nothing runs yet: start the application in the background with the link, as a URL handler would. Without
    // a graphical session it could not start.
    if (!hasGraphicalSession(processEnvironment())) return false;
    const std::string binary = ownBinary().string();
    if (binary.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>(link.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 && tookTheLink(pid, socketPath);
}

int loadAndRunApplication(int argc, char** argv, const std::string& socketPath, const LaunchRequest& request) {
    const std::filesystem::path binary = ownBinary();
    if (binary.empty()) {
        std::fprintf(stderr, "vivad-ozuv: cannot tell where this program is installed\n");
        return 1;
    }
    // Beside the command in a build folder; in the private library folder once installed.
    std::filesystem::path modulePath = binary.parent_path() / kApplicationModule;
    std::error_code ec;
    if (!std::filesystem::exists(modulePath, ec))
        modulePath = (binary.parent_path() / VO_MODULE_DIR_FROM_BIN / kApplicationModule).lexically_normal();
    const std::string module = modulePath.string();
    // Kept loaded for the life of the process: the application's objects and Qt's plugins refer to it.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "vivad-ozuv: cannot load the application: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<ApplicationEntry>(dlsym(handle, kApplicationEntry));
    if (!entry) {
        std::fprintf(stderr, "vivad-ozuv: %s has no entry %s\n", module.c_str(), kApplicationEntry);
        return 1;
    }
    return entry(argc, argv, socketPath.c_str(), request.url ? request.url->c_str() : nullptr,
                 request.action ? request.action->c_str() : nullptr, request.background ? 1 : 0);
}

} // namespace vo
