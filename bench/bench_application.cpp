// The whole application as a person meets it, measured on the real binary against a private user on a real
// X11 desktop (run it inside tests/support/with-display.sh; bench/run-app-benchmarks.sh does):
//  - from running `vivad-ozuv URL` (the application already running, studio closed) to the glow's first frame
//    on the screen;
//  - wall time of the forwarding process, for a URL and for `vivad-ozuv trigger AGENT EVENT`;
//  - resident memory of the idle application before the first glow and after ten glows;
//  - wake-ups of its threads per second while nothing glows;
//  - cold start: from launching `vivad-ozuv URL` with no instance running to the first frame.
//
// The first frame is the moment the application's verbose log reports it ("playback[AGENT]: first frame
// presented at T", T on CLOCK_MONOTONIC); the benchmark reads the same clock just before it spawns the process.
// Own main, not Google Benchmark: every sample is a process start and a glow that plays for seconds.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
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

namespace {

namespace fs = std::filesystem;

double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Settings {
    std::string binary = VO_BINARY_DIR "/vivad-ozuv";
    int glows = 10;    // warm glows; memory is read after exactly this many
    int forwards = 20; // forwarding processes that start no glow
    int triggers = 5;
    int coldStarts = 5;
    double idleSeconds = 10;
    double glowGapSeconds = 3.0; // between the starts of two glows: the calm cadence mutes a done within 2.5 s
};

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
        std::map<std::string, std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const auto eq = kv.find('=');
            if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        vars["HOME"] = root_.string();
        vars["XDG_DATA_HOME"] = (root_ / "data").string();
        vars["XDG_CONFIG_HOME"] = (root_ / "config").string();
        vars["XDG_RUNTIME_DIR"] = (root_ / "run").string();
        vars["VIVAD_OZUV_VERBOSE"] = "1";
        vars.erase("DBUS_SESSION_BUS_ADDRESS");
        for (const auto& [k, v] : vars) env_.push_back(k + "=" + v);
    }
    ~PrivateUser() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    PrivateUser(const PrivateUser&) = delete;
    PrivateUser& operator=(const PrivateUser&) = delete;

    fs::path socket() const { return root_ / "run" / "vivad-ozuv" / "instance.sock"; }
    std::vector<char*> envp() {
        std::vector<char*> out;
        for (auto& s : env_) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    }

private:
    fs::path root_;
    std::vector<std::string> env_;
};

// Starts `binary args...` with stdin and stdout on /dev/null; stderr to `stderrFd` (or /dev/null when -1).
pid_t spawn(const std::string& binary, const std::vector<std::string>& args, PrivateUser& user, int stderrFd = -1) {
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

// Runs a short-lived process to its end. Answers its wall time in seconds (negative when it failed).
double runTimed(const std::string& binary, const std::vector<std::string>& args, PrivateUser& user) {
    const double t0 = monotonicNow();
    const pid_t pid = spawn(binary, args, user);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const double t1 = monotonicNow();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t1 - t0 : -1;
}

// The running application: its process and its standard error, read line by line.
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
    ~App() { stop(); }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t pid() const { return pid_; }
    double startedAt() const { return startedAt_; }

    // Reads standard error until `until` (monotonic seconds) or until a line satisfies `match`.
    template <class Match> std::optional<std::string> readUntil(double until, Match match) {
        for (;;) {
            while (true) {
                const auto nl = buffer_.find('\n');
                if (nl == std::string::npos) break;
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (std::getenv("VO_BENCH_ECHO")) std::fprintf(stderr, "  app| %s\n", line.c_str());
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
};

bool socketAnswers(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

bool waitForInstance(App& app, const PrivateUser& user, double timeout) {
    const double until = monotonicNow() + timeout;
    while (monotonicNow() < until) {
        if (socketAnswers(user.socket())) return true;
        app.idle(0.01);
    }
    return false;
}

// VmRSS of the process in MiB.
double residentMiB(pid_t pid) {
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

// Context switches (voluntary + involuntary) of every thread, by thread id and name.
struct ThreadSwitches {
    std::string name;
    long long switches = 0;
};
std::map<int, ThreadSwitches> threadSwitches(pid_t pid) {
    std::map<int, ThreadSwitches> out;
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(taskDir.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string base = taskDir + "/" + e->d_name;
        ThreadSwitches t;
        std::ifstream comm(base + "/comm");
        std::getline(comm, t.name);
        std::ifstream status(base + "/status");
        std::string key;
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                long long n = 0;
                status >> n;
                t.switches += n;
            } else {
                std::string rest;
                std::getline(status, rest);
            }
        }
        out[std::atoi(e->d_name)] = t;
    }
    closedir(dir);
    return out;
}

// Wake-ups per second over `seconds` of idleness, with the threads that woke.
struct WakeUps {
    double perSecond = 0;
    int threads = 0;
    std::string busiest; // "name ×n" of the threads that woke, empty when none did
};
WakeUps measureWakeUps(App& app, double seconds) {
    const auto before = threadSwitches(app.pid());
    app.idle(seconds);
    const auto after = threadSwitches(app.pid());
    WakeUps w;
    w.threads = int(after.size());
    long long total = 0;
    for (const auto& [tid, t] : after) {
        const auto it = before.find(tid);
        const long long n = t.switches - (it == before.end() ? 0 : it->second.switches);
        total += n;
        if (n > 0) w.busiest += (w.busiest.empty() ? "" : ", ") + t.name + " x" + std::to_string(n);
    }
    w.perSecond = double(total) / seconds;
    return w;
}

struct Row {
    std::string name;
    std::vector<double> samples; // in the row's unit
    std::string unit;
    std::string target;
    std::optional<double> limit; // the median must stay at or below
    std::string note;
};

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printTable(const std::vector<Row>& rows) {
    std::printf("\n%-44s %9s %9s %9s %3s  %-10s %s\n", "measure", "median", "min", "max", "n", "target", "");
    std::printf("%s\n", std::string(100, '-').c_str());
    for (const auto& r : rows) {
        const double med = median(r.samples);
        const auto [lo, hi] = r.samples.empty() ? std::pair(double(NAN), double(NAN))
                                                : std::pair(*std::min_element(r.samples.begin(), r.samples.end()),
                                                            *std::max_element(r.samples.begin(), r.samples.end()));
        const char* verdict = !r.limit ? "" : std::isnan(med) ? "NO DATA" : med <= *r.limit ? "ok" : "MISSED";
        std::printf("%-44s %7.1f%-2s %7.1f%-2s %7.1f%-2s %3zu  %-10s %s\n", r.name.c_str(), med, r.unit.c_str(), lo,
                    r.unit.c_str(), hi, r.unit.c_str(), r.samples.size(), r.target.c_str(), verdict);
        if (!r.note.empty()) std::printf("    %s\n", r.note.c_str());
    }
}

std::string joinMs(const std::vector<double>& v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    for (size_t i = 0; i < v.size(); ++i) s << (i ? " " : "") << v[i];
    return s.str();
}

const std::string kGlowURL = "vivadozuv://signal?agent=claude&event=done";
const std::string kQuietURL = "vivadozuv://clear?agent=claude";

void usage() {
    std::fprintf(stderr,
                 "usage: bench_application [--binary PATH] [--glows N] [--forwards N] [--triggers N] [--cold N] "
                 "[--idle SECONDS]\n  Needs an X11 display: run it through bench/run-app-benchmarks.sh.\n");
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--binary")
            s.binary = value();
        else if (a == "--glows")
            s.glows = std::max(1, std::atoi(value().c_str()));
        else if (a == "--forwards")
            s.forwards = std::max(1, std::atoi(value().c_str()));
        else if (a == "--triggers")
            s.triggers = std::max(0, std::atoi(value().c_str()));
        else if (a == "--cold")
            s.coldStarts = std::max(0, std::atoi(value().c_str()));
        else if (a == "--idle")
            s.idleSeconds = std::max(1.0, std::atof(value().c_str()));
        else {
            usage();
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        usage();
        return 2;
    }
    if (access(s.binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "bench: no executable at %s (build the vivad-ozuv target)\n", s.binary.c_str());
        return 2;
    }

    std::vector<Row> rows;
    bool failed = false;

    // A done glow with the pointer surface holds until the person moves or types; with nobody at this desktop
    // it is cleared after half a second, as a hook would, and the next glow waits out its fade and the calm
    // cadence's cool-down.
    auto endGlow = [&](App& app, PrivateUser& user, double startedAt) {
        app.idle(std::max(0.0, startedAt + 0.5 - monotonicNow()));
        runTimed(s.binary, {kQuietURL}, user);
        app.idle(std::max(0.0, startedAt + s.glowGapSeconds - monotonicNow()));
    };

    // --- The running application ---
    {
        PrivateUser user;
        std::fprintf(stderr, "bench: starting the application (no studio, no glow)\n");
        App app(s.binary, {kQuietURL}, user);
        if (!waitForInstance(app, user, 20)) {
            std::fprintf(stderr, "bench: the application did not open its instance socket\n");
            return 1;
        }
        app.idle(2.0); // let launch finish and the first answers come in

        Row rssBefore{
            "resident memory, idle, before the first glow", {residentMiB(app.pid())}, "MB", "<= 40 MB", 40, ""};
        std::fprintf(stderr, "bench: %g s of idleness before any glow\n", s.idleSeconds);
        const WakeUps idleBefore = measureWakeUps(app, s.idleSeconds);

        std::fprintf(stderr, "bench: %d forwarding processes\n", s.forwards);
        Row forward{"forwarding process `vivad-ozuv URL`", {}, "ms", "<= 15 ms", 15, ""};
        for (int i = 0; i < s.forwards; ++i) {
            const double t = runTimed(s.binary, {kQuietURL}, user);
            if (t < 0)
                failed = true;
            else
                forward.samples.push_back(t * 1000);
            app.idle(0.05);
        }

        std::fprintf(stderr, "bench: %d glows\n", s.glows);
        Row latency{"`vivad-ozuv URL` to first frame, app running", {}, "ms", "<= 50 ms", 50, ""};
        Row forwardGlow{"forwarding process, URL that glows", {}, "ms", "<= 15 ms", 15, ""};
        std::vector<double> all;
        int missing = 0;
        for (int i = 0; i < s.glows; ++i) {
            const double t0 = monotonicNow();
            const double wall = runTimed(s.binary, {kGlowURL}, user);
            if (wall < 0)
                failed = true;
            else
                forwardGlow.samples.push_back(wall * 1000);
            const auto frame = app.nextFirstFrame(5.0);
            if (frame)
                all.push_back((*frame - t0) * 1000);
            else
                ++missing;
            endGlow(app, user, t0);
        }
        latency.samples = all;
        latency.note = "each: " + joinMs(all) + " ms (the first creates the GL device and compiles the programs)";
        if (missing) {
            latency.note += "; " + std::to_string(missing) + " glow(s) showed no frame";
            failed = true;
        }
        if (all.size() > 1) {
            Row later{
                "  the same, glows 2..N", std::vector<double>(all.begin() + 1, all.end()), "ms", "<= 50 ms", 50, ""};
            rows.push_back(latency);
            rows.push_back(later);
        } else {
            rows.push_back(latency);
        }
        rows.push_back(forward);
        rows.push_back(forwardGlow);

        app.idle(2.0);
        Row rssAfter{"resident memory, idle, after " + std::to_string(s.glows) + " glows",
                     {residentMiB(app.pid())},
                     "MB",
                     "<= 100 MB",
                     100,
                     ""};
        std::fprintf(stderr, "bench: %g s of idleness after the glows\n", s.idleSeconds);
        const WakeUps idleAfter = measureWakeUps(app, s.idleSeconds);

        Row trigger{"`vivad-ozuv trigger claude done`", {}, "ms", "<= 15 ms", 15, ""};
        std::fprintf(stderr, "bench: %d trigger commands\n", s.triggers);
        for (int i = 0; i < s.triggers; ++i) {
            const double t0 = monotonicNow();
            const double t = runTimed(s.binary, {"trigger", "claude", "done"}, user);
            if (t < 0)
                failed = true;
            else
                trigger.samples.push_back(t * 1000);
            app.nextFirstFrame(3.0);
            endGlow(app, user, t0);
        }

        rows.push_back(rssBefore);
        rows.push_back(rssAfter);
        auto wakeRow = [&](const std::string& name, const WakeUps& w) {
            return Row{
                name, {w.perSecond},
                "/s", "none",
                0.5,  std::to_string(w.threads) + " threads" + (w.busiest.empty() ? "" : "; woke: " + w.busiest)};
        };
        rows.push_back(wakeRow("wake-ups per second, idle, before any glow", idleBefore));
        rows.push_back(wakeRow("wake-ups per second, idle, after the glows", idleAfter));
        if (s.triggers > 0) rows.push_back(trigger);
        app.stop();
    }

    // --- Cold start ---
    if (s.coldStarts > 0) {
        PrivateUser user;
        Row cold{"cold start, `vivad-ozuv URL` to first frame", {}, "ms", "<= 500 ms", 500, ""};
        std::fprintf(stderr, "bench: %d cold starts\n", s.coldStarts);
        int missing = 0;
        for (int i = 0; i < s.coldStarts; ++i) {
            App app(s.binary, {kGlowURL}, user);
            const auto frame = app.nextFirstFrame(10.0);
            if (frame)
                cold.samples.push_back((*frame - app.startedAt()) * 1000);
            else
                ++missing;
            app.idle(0.5);
            app.stop();
        }
        cold.note = "each: " + joinMs(cold.samples) + " ms (the first on a fresh user)";
        if (missing) {
            cold.note += "; " + std::to_string(missing) + " start(s) showed no frame";
            failed = true;
        }
        rows.push_back(cold);
    }

    printTable(rows);
    return failed ? 1 : 0;
}
