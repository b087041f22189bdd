// What the application benchmarks share: a private user for the processes they start, starting and timing
// processes, the running application with its log, the instance socket and the memory of a process.
// Header-only: every benchmark is one program of its own.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vo::bench {

namespace fs = std::filesystem;

inline double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A private user: home, data, config and runtime folders under one temporary folder; the environment every
// process of the benchmark gets.
class PrivateUser {
public:
    PrivateUser() {
        char pattern[] = "/tmp/vo-app-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root_ = made;
        for (const char* sub : {"data", "config", "run"}) fs::create_directories(root_ / sub);
        chmod((root_ / "run").c_str(), 0700);
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const auto eq = kv.find('=');
            if (eq != std::string::npos) vars_[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        vars_["HOME"] = root_.string();
        vars_["XDG_DATA_HOME"] = (root_ / "data").string();
        vars_["XDG_CONFIG_HOME"] = (root_ / "config").string();
        vars_["XDG_RUNTIME_DIR"] = (root_ / "run").string();
        vars_["VIVAD_OZUV_VERBOSE"] = "1";
        vars_.erase("DBUS_SESSION_BUS_ADDRESS");
    }
    ~PrivateUser() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    PrivateUser(const PrivateUser&) = delete;
    PrivateUser& operator=(const PrivateUser&) = delete;

    const fs::path& root() const { return root_; }
    fs::path socket() const { return root_ / "run" / "vivad-ozuv" / "instance.sock"; }
    // Changes the environment of the processes started from now on; an empty value removes the variable.
    void setVariable(const std::string& name, const std::string& value) {
        if (value.empty())
            vars_.erase(name);
        else
            vars_[name] = value;
    }
    std::vector<char*> envp() {
        env_.clear();
        for (const auto& [k, v] : vars_) env_.push_back(k + "=" + v);
        std::vector<char*> out;
        for (auto& s : env_) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    }

private:
    fs::path root_;
    std::map<std::string, std::string> vars_;
    std::vector<std::string> env_;
};

// Starts `binary args...` with stdin and stdout on /dev/null; stderr to `stderrFd` (or /dev/null when -1).
inline pid_t spawn(const std::string& binary, const std::vector<std::string>& args, PrivateUser& user,
                   int stderrFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (stderrFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto envp = user.envp();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "bench: cannot start %s: %s\n", binary.c_str(), std::strerror(rc));
        std::exit(1);
    }
    return pid;
}

// Waits for a started process to end; answers its wait status.
inline int waitProcess(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Runs a short-lived process to its end. Answers its wall time in seconds (negative when it failed).
inline double runTimed(const std::string& binary, const std::vector<std::string>& args, PrivateUser& user) {
    const double t0 = monotonicNow();
    const int status = waitProcess(spawn(binary, args, user));
    const double t1 = monotonicNow();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t1 - t0 : -1;
}

// The running application: its process and its standard error, read line by line (and, when asked, kept in a
// file with the time each line was read, in seconds since the application was started).
class App {
public:
    App(const std::string& binary, const std::vector<std::string>& args, PrivateUser& user) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            std::perror("pipe2");
            std::exit(1);
        }
        startedAt_ = monotonicNow();
        pid_ = spawn(binary, args, user, fds[1]);
        close(fds[1]);
        fd_ = fds[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~App() {
        stop();
        if (log_) std::fclose(log_);
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t pid() const { return pid_; }
    double startedAt() const { return startedAt_; }
    // Keeps every line read from now on in `path` (replaced). False when the file cannot be written.
    bool keepLog(const std::string& path) {
        if (log_) std::fclose(log_);
        log_ = std::fopen(path.c_str(), "w");
        if (log_) std::setvbuf(log_, nullptr, _IOLBF, 0); // each line readable at once, for a watcher
        return log_ != nullptr;
    }
    // Writes a line of the benchmark's own into the kept log, between the application's lines.
    void noteInLog(const std::string& note) {
        if (log_) std::fprintf(log_, "%9.3f bench| %s\n", monotonicNow() - startedAt_, note.c_str());
    }

    // Reads standard error until `until` (monotonic seconds) or until a line satisfies `match`.
    template <class Match> std::optional<std::string> readUntil(double until, Match match) {
        for (;;) {
            while (true) {
                const auto nl = buffer_.find('\n');
                if (nl == std::string::npos) break;
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (std::getenv("VO_BENCH_ECHO")) std::fprintf(stderr, "  app| %s\n", line.c_str());
                if (log_) std::fprintf(log_, "%9.3f   app| %s\n", monotonicNow() - startedAt_, line.c_str());
                if (match(line)) return line;
            }
            const double left = until - monotonicNow();
            if (left <= 0 || fd_ < 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            const int r = poll(&p, 1, int(std::ceil(left * 1000)));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n > 0)
                buffer_.append(chunk, size_t(n));
            else if (n == 0) {
                close(fd_);
                fd_ = -1;
            }
        }
    }
    // Keeps standard error drained for `seconds`.
    void idle(double seconds) {
        readUntil(monotonicNow() + seconds, [](const std::string&) { return false; });
    }
    // The next "first frame presented" time, or nothing within `timeout` seconds.
    std::optional<double> nextFirstFrame(double timeout) {
        static const std::string marker = "]: first frame presented at ";
        auto line = readUntil(monotonicNow() + timeout,
                              [](const std::string& l) { return l.find(marker) != std::string::npos; });
        if (!line) return std::nullopt;
        return std::strtod(line->c_str() + line->find(marker) + marker.size(), nullptr);
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const double until = monotonicNow() + 10;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (monotonicNow() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            idle(0.02);
        }
        pid_ = -1;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    double startedAt_ = 0;
    std::string buffer_;
    std::FILE* log_ = nullptr;
};

inline bool socketAnswers(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

inline bool waitForInstance(App& app, const PrivateUser& user, double timeout) {
    const double until = monotonicNow() + timeout;
    while (monotonicNow() < until) {
        if (socketAnswers(user.socket())) return true;
        app.idle(0.01);
    }
    return false;
}

// VmRSS of the process in MiB.
inline double residentMiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return -1;
}

// The memory of a process in MiB, from /proc/PID/smaps_rollup:
//  - held: what the process itself holds, whatever else runs: its anonymous pages (heap, stacks, the copies of
//    library data it wrote to, such as relocations), its share of the shared memory it maps (buffers shared with
//    the X server) and its pages in swap. Not "private dirty": the pages of a file written a moment ago (a library
//    just built) count as dirty until the system has written them back.
//  - USS: every page no other process maps at that instant: the private pages, clean or dirty, including the
//    clean pages of libraries and files that no other process happens to map. It moves with whatever else runs
//    (the same idle application reads a few megabytes more once the last other program using Qt has ended), and
//    is shown for comparison.
//  - RSS: every page mapped, shared or not.
struct Memory {
    double rss = NAN;
    double uss = NAN;
    double held = NAN;
};
inline Memory memoryOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::map<std::string, double> kb; // "Anonymous:" → its kB; the first line (the range) is no field
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        double value = 0;
        if (fields >> key >> value && key.back() == ':') kb[key] += value;
    }
    Memory m;
    if (!kb.count("Anonymous:") || !kb.count("Private_Dirty:")) return m;
    m.rss = kb["Rss:"] / 1024;
    m.uss = (kb["Private_Clean:"] + kb["Private_Dirty:"] + kb["Private_Hugetlb:"]) / 1024;
    m.held = (kb["Anonymous:"] + kb["Pss_Shmem:"] + kb["Swap:"]) / 1024;
    return m;
}

// Reads a benchmark's "--name value" options in order: `take(name, value)` answers whether it knows the name and
// reads that option's value by calling `value()`. At an unknown name it prints `usage` and answers false; a name
// without its value ends the program the same way.
template <class Take> bool readOptions(int argc, char** argv, void (*usage)(), Take take) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (!take(name, value)) {
            usage();
            return false;
        }
    }
    return true;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace vo::bench
