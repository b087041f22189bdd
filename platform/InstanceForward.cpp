// The sending side of the instance channel and the socket's place: plain POSIX, no Qt, so that a process that
// only forwards its URL loads no GUI libraries.
#include "platform/InstanceForward.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vo {
namespace instance {

namespace {

std::string describeUser(unsigned uid) { return "uid " + std::to_string(uid); }

// Creates `path` 0700 when missing and checks that it is a real folder of `uid` that only it can enter; a folder
// of ours that others could enter is narrowed. Answers what is wrong, or nothing.
std::string privateFolderProblem(const std::string& path, unsigned uid) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create the folder " + path + " for the running instance's socket: " + std::strerror(errno);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return "cannot read the folder " + path + " for the running instance's socket: " + std::strerror(errno);
    const std::string fix = "; remove it, or set XDG_RUNTIME_DIR to a folder only you can use";
    if (S_ISLNK(st.st_mode)) return path + " should be the running instance's folder but is a symbolic link" + fix;
    if (!S_ISDIR(st.st_mode)) return path + " should be the running instance's folder but is not a folder" + fix;
    // A folder someone else made must not carry our socket: they could read or replace what is in it.
    if (st.st_uid != uid)
        return "the running instance's folder " + path + " belongs to another user (" + describeUser(st.st_uid) + ")" +
               fix;
    if ((st.st_mode & 0077) != 0 && chmod(path.c_str(), 0700) != 0)
        return "the running instance's folder " + path +
               " is open to other users and cannot be made private: " + std::strerror(errno);
    constexpr std::size_t kSocketPathLimit = sizeof(sockaddr_un::sun_path);
    if (path.size() + std::strlen("/instance.sock") >= kSocketPathLimit)
        return "the path of the running instance's folder " + path + " is too long for a socket" + fix;
    return {};
}

// A folder on the way to the socket is safe when nobody but this user (or root) can change what is in it: owned by
// the user or root, and writable by no one else, unless it is sticky (like /tmp: others cannot rename or remove
// what is not theirs). Answers what is wrong with `folder`, or nothing.
std::string unsafeFolderProblem(const std::string& folder, const struct stat& st, unsigned uid,
                                const std::string& socketFolder) {
    const std::string why = " (on the way to the running instance's folder " + socketFolder + ")";
    const std::string fix = "; make it yours and writable only by you, or set XDG_RUNTIME_DIR to a folder only you "
                            "can use";
    if (!S_ISDIR(st.st_mode)) return folder + why + " is not a folder" + fix;
    if (st.st_uid != uid && st.st_uid != 0)
        return "the folder " + folder + why + " belongs to another user (" + describeUser(st.st_uid) +
               "), who could replace the socket" + fix;
    // A folder writable by its group is fine when that group is the user's own private group (named after the user,
    // with no other members, as Debian makes them).
    bool groupIsOwn = false;
    if (const passwd* user = getpwuid(uid); user && user->pw_gid == st.st_gid && user->pw_name) {
        const std::string name = user->pw_name;
        const group* own = getgrgid(st.st_gid);
        groupIsOwn = own && own->gr_name && name == own->gr_name && (!own->gr_mem || !own->gr_mem[0]);
    }
    const mode_t othersWrite = S_IWOTH | (groupIsOwn ? 0 : S_IWGRP);
    if ((st.st_mode & othersWrite) != 0 && (st.st_mode & S_ISVTX) == 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return "the folder " + folder + why + " can be written by other users (mode " + mode +
               "), who could replace the socket" + fix;
    }
    return {};
}

// Every folder from the root down to `path` (an absolute path that exists), both as written and with its symbolic
// links resolved: a link is only as safe as the folder it sits in and the folders it leads to.
std::string unsafeAncestorProblem(const std::string& path, unsigned uid, const std::string& socketFolder) {
    auto check = [&](const std::string& chain) -> std::string {
        for (std::size_t end = 0; end != std::string::npos;) {
            end = chain.find('/', end + 1);
            const std::string folder = end == 1 || chain == "/" ? "/" : chain.substr(0, end);
            struct stat st {};
            if (lstat(folder.c_str(), &st) != 0)
                return "cannot read the folder " + folder +
                       " for the running instance's socket: " + std::strerror(errno);
            // A link cannot be changed, only replaced, which its folder (checked already) decides.
            if (S_ISLNK(st.st_mode)) continue;
            if (std::string problem = unsafeFolderProblem(folder, st, uid, socketFolder); !problem.empty())
                return problem;
        }
        return {};
    };
    if (std::string problem = check("/"); !problem.empty()) return problem;
    if (std::string problem = check(path); !problem.empty()) return problem;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return "cannot resolve the folder " + path + " for the running instance's socket: " + std::strerror(errno);
    const std::string real = resolved;
    std::free(resolved);
    return real == path ? std::string() : check(real);
}

// This user's own /run/user folder, usable as it is (the session manager made it, private to the user).
bool isPrivateUserRunFolder(const std::string& path, unsigned uid) {
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 0077) == 0;
}

} // namespace

RuntimeFolder resolveRuntimeFolder(const RuntimeFolderInputs& in) {
    std::string base;
    if (!in.runtimeDir.empty() && in.runtimeDir.front() == '/') {
        base = in.runtimeDir + "/vivad-ozuv";
    } else if (isPrivateUserRunFolder(in.userRunDir, in.uid)) {
        base = in.userRunDir + "/vivad-ozuv";
    } else if (!in.home.empty() && in.home.front() == '/') {
        const std::string cache = in.home + "/.cache";
        // Nothing is made in a home that others could change.
        if (std::string problem = unsafeAncestorProblem(in.home, in.uid, cache + "/vivad-ozuv"); !problem.empty())
            return {{}, std::move(problem)};
        if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
            return {{},
                    "cannot create the folder " + cache +
                        " for the running instance's socket: " + std::strerror(errno)};
        base = cache + "/vivad-ozuv";
    } else {
        return {{},
                "no folder for the running instance's socket: XDG_RUNTIME_DIR is not set and there is no home "
                "folder"};
    }
    // The folders that hold it first: nothing is made where others could change it.
    std::string problem = unsafeAncestorProblem(base.substr(0, base.rfind('/')), in.uid, base);
    if (problem.empty()) problem = privateFolderProblem(base, in.uid);
    if (!problem.empty()) return {{}, std::move(problem)};
    return {base, {}};
}

RuntimeFolderInputs processRuntimeFolderInputs() {
    RuntimeFolderInputs in;
    in.uid = getuid();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) in.runtimeDir = runtime;
    in.userRunDir = "/run/user/" + std::to_string(in.uid);
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        in.home = home;
    } else if (const passwd* entry = getpwuid(in.uid); entry && entry->pw_dir) {
        in.home = entry->pw_dir;
    }
    return in;
}

RuntimeFolder runtimeFolder() { return resolveRuntimeFolder(processRuntimeFolderInputs()); }

std::string socketPath() {
    auto folder = runtimeFolder();
    return folder.path.empty() ? std::string() : folder.path + "/instance.sock";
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

namespace {

// One connection carrying one line; busy is answered by the caller.
ForwardResult sendOnce(const sockaddr_un& addr, const std::string& message, Clock::time_point deadline) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return ForwardResult::failed;
    auto fail = [fd](ForwardResult result) {
        close(fd);
        return result;
    };
    // Connecting never blocks: a full listen queue (a busy or frozen instance) answers EAGAIN, and is tried
    // again until the deadline.
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) break;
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
    std::string reply;
    char chunk[16];
    while (reply.find('\n') == std::string::npos && reply.size() < 32) {
        if (!waitFor(fd, POLLIN, deadline)) break;
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break;
        reply.append(chunk, size_t(n));
    }
    close(fd);
    if (reply == "ok\n") return ForwardResult::delivered;
    if (reply == "busy\n") return ForwardResult::busy;
    if (reply == "too-long\n") return ForwardResult::tooLong;
    return ForwardResult::failed;
}

} // namespace

ForwardResult forward(const std::string& path, const std::string& line, int timeoutMs) {
    std::string message = line;
    message.erase(std::remove(message.begin(), message.end(), '\n'), message.end());
    // The instance would refuse it: say so without asking.
    if (message.size() > size_t(kMaxLineBytes)) return ForwardResult::tooLong;
    message += '\n';
    if (path.empty()) return ForwardResult::noInstance;
    sockaddr_un addr{};
    if (path.size() >= sizeof(addr.sun_path)) return ForwardResult::failed;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool busy = false;
    for (;;) {
        const ForwardResult result = sendOnce(addr, message, deadline);
        const int left = millisecondsLeft(deadline);
        // An attempt cut short by the end of our time after busy answers: the instance is still busy.
        if (result == ForwardResult::failed && busy && left <= 0) return ForwardResult::busy;
        // A busy instance works through what it holds: ask again, for as long as we were given.
        if (result != ForwardResult::busy) return result;
        busy = true;
        if (left <= 0) return result;
        usleep(useconds_t(std::min(left, 25)) * 1000);
    }
}

std::string forwardFailureText(ForwardResult result, const std::string& line) {
    switch (result) {
    case ForwardResult::tooLong: {
        // The sender's own words are what is too long: the link, not the line that carries it.
        const std::string_view kinds[] = {"url ", "action "};
        std::size_t prefix = 0;
        for (auto kind : kinds)
            if (line.compare(0, kind.size(), kind) == 0) prefix = kind.size();
        const std::string what = prefix == 4 ? "the link" : "the request";
        return what + " is too long (" + std::to_string(line.size() - prefix) + " bytes; the running instance takes " +
               std::to_string(kMaxLineBytes - long(prefix)) + " at most)";
    }
    case ForwardResult::busy:
        return "the running instance is busy with too many requests at once and did not take this one in; try again";
    case ForwardResult::noInstance: return "no running instance took the request";
    case ForwardResult::delivered:
    case ForwardResult::failed: break;
    }
    return "the running instance did not answer";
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
