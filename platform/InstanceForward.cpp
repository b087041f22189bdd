// The sending side of the instance channel and the socket's place: plain POSIX, no Qt, so that a process that
// only forwards its URL loads no GUI libraries.
#include "platform/InstanceChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vo {
namespace instance {

namespace {

bool ensurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    // A folder someone else made (or a symlink planted in /tmp) must not carry our socket.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 0077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace

std::string runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base;
    if (runtime && *runtime == '/') {
        base = std::string(runtime) + "/vivad-ozuv";
    } else {
        base = "/tmp/vivad-ozuv-" + std::to_string(getuid());
    }
    return ensurePrivateFolder(base) ? base : std::string();
}

std::string socketPath() {
    auto folder = runtimeFolder();
    return folder.empty() ? std::string() : folder + "/instance.sock";
}

ForwardResult forward(const std::string& path, const std::string& line, int timeoutMs) {
    if (path.empty()) return ForwardResult::noInstance;
    sockaddr_un addr{};
    if (path.size() >= sizeof(addr.sun_path)) return ForwardResult::failed;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ForwardResult::failed;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        int err = errno;
        close(fd);
        return (err == ENOENT || err == ECONNREFUSED) ? ForwardResult::noInstance : ForwardResult::failed;
    }
    std::string message = line;
    message.erase(std::remove(message.begin(), message.end(), '\n'), message.end());
    message += '\n';
    const char* data = message.data();
    size_t left = message.size();
    while (left > 0) {
        ssize_t n = send(fd, data, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return ForwardResult::failed;
        }
        data += n;
        left -= size_t(n);
    }
    char reply[8];
    size_t got = 0;
    pollfd pfd{fd, POLLIN, 0};
    while (got < 3) {
        int r = poll(&pfd, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t n = recv(fd, reply + got, sizeof(reply) - got, 0);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    return (got >= 3 && std::memcmp(reply, "ok\n", 3) == 0) ? ForwardResult::delivered : ForwardResult::failed;
}

} // namespace instance

} // namespace vo
