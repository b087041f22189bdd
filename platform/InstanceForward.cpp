// The sending side of the instance channel and the socket's place: plain POSIX, no Qt, so that a process that
// only forwards its URL loads no GUI libraries.
#include "platform/InstanceForward.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<long long>(left, 0));
}

// Waits for `events` on `fd` until the deadline; false when the time is up or the wait failed.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd pfd{fd, events, 0};
        int r = poll(&pfd, 1, millisecondsLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        return r > 0;
    }
}

} // namespace

ForwardResult forward(const std::string& path, const std::string& line, int timeoutMs) {
    if (path.empty()) return ForwardResult::noInstance;
    sockaddr_un addr{};
    if (path.size() >= sizeof(addr.sun_path)) return ForwardResult::failed;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return ForwardResult::failed;
    auto fail = [fd](ForwardResult result) {
        close(fd);
        return result;
    };
    // Connecting never blocks: a full listen queue (a busy or frozen instance) answers EAGAIN, and is tried
    // again until the deadline.
    for (;;) {
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err == ENOENT || err == ECONNREFUSED) return fail(ForwardResult::noInstance);
        if (err == EINPROGRESS) {
            int soError = 0;
            socklen_t len = sizeof soError;
            if (!waitFor(fd, POLLOUT, deadline) || getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 ||
                soError != 0)
                return fail(ForwardResult::failed);
            break;
        }
        if (err != EAGAIN) return fail(ForwardResult::failed);
        const int left = millisecondsLeft(deadline);
        if (left <= 0) return fail(ForwardResult::failed);
        usleep(useconds_t(std::min(left, 20)) * 1000);
    }

    std::string message = line;
    message.erase(std::remove(message.begin(), message.end(), '\n'), message.end());
    message += '\n';
    const char* data = message.data();
    size_t left = message.size();
    while (left > 0) {
        ssize_t n = send(fd, data, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return fail(ForwardResult::failed);
            continue;
        }
        if (n <= 0) return fail(ForwardResult::failed);
        data += n;
        left -= size_t(n);
    }
    char reply[8];
    size_t got = 0;
    while (got < 3) {
        if (!waitFor(fd, POLLIN, deadline)) break;
        ssize_t n = recv(fd, reply + got, sizeof(reply) - got, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    return (got >= 3 && std::memcmp(reply, "ok\n", 3) == 0) ? ForwardResult::delivered : ForwardResult::failed;
}

ForwardResult forwardWhenListening(const std::string& path, const std::string& line, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const ForwardResult result = forward(path, line, std::max(millisecondsLeft(deadline), 1));
        // Only "nobody listens yet" is tried again: a line that may have been taken in is never sent twice.
        if (result != ForwardResult::noInstance || path.empty()) return result;
        const int left = millisecondsLeft(deadline);
        if (left <= 0) return result;
        usleep(useconds_t(std::min(left, 50)) * 1000);
    }
}

} // namespace instance

} // namespace vo
