// The glow beside a desktop notification, as a person sees both: on a private X11 desktop (Xvfb with Mesa's
// software OpenGL, openbox, picom; run it through bench/run-side-by-side.sh), interleaved trials of
//  - `vivad-ozuv URL` with the application already running, until the first pixel at the top edge changes: once
//    with the screen edge alone, once with the surfaces onboarding leaves on (screen edge and pointer ribbon);
//  - `notify-send` shown by dunst, until the first pixel inside the popup's area changes;
//  - a request on a socket to a resident minimal X client (resident_popup, built beside this program) that maps
//    a 300×60 window it keeps: the physical floor of any popup on this desktop;
// each timed from just before its process is started to the first changed pixel of the screen, read back from
// the X server (the picture the compositor put on screen) about once a millisecond. Then, with a held glow
// animating: how fast the running instance answers a forwarded URL (the socket's "ok", and the whole forwarding
// process). And the application's memory (what it itself holds; beside it the resident and the unique set, see
// `Memory`) before the first glow, during a glow, the most at any time after
// the last glow ended (the GPU set-up the renderer keeps a while for a following glow counts) and after the
// application has been idle a while; then one more glow, to show that a glow after that idle time still reaches
// the screen. `--app-log PATH` keeps the application's verbose log, with the benchmark's steps between its lines.
#include "bench/AppProcess.h"
#include "bench/ScreenPixels.h"

#include <cinttypes>
#include <sstream>

namespace {

using namespace vo::bench;

struct Settings {
    std::string binary = VO_BINARY_DIR "/vivad-ozuv";
    std::string residentPopup = VO_BINARY_DIR "/bench/resident_popup";
    int trials = 40;
    int answers = 40;            // forwarded URLs timed while a held glow animates
    double afterSeconds = 60;    // idle time after the last glow before memory is read
    double glowGapSeconds = 3.6; // between glow starts: the calm cadence mutes a done within 2.5 s of the last
                                 // (counted again when a glow is confirmed, 0.85 s after its start)
    double timeoutSeconds = 3;   // a trial that shows nothing this long counts as missed
    std::string appLog;          // where to keep the application's log (its verbose standard error); none if empty
};

const std::string kGlowURL = "vivadozuv://signal?agent=claude&event=done&surfaces=bezel";
// No surfaces named: the ones the preferences keep on (screen edge and pointer ribbon, as onboarding leaves them).
// A glow with the pointer ribbon is held until the person is back at the keyboard or pointer, which a benchmark
// never is: each such trial ends its glow with `vivadozuv://clear` once it has been seen, so that the next trial
// starts from a still screen (a pixel of a glow still animating would "change" at once).
const std::string kDefaultGlowURL = "vivadozuv://signal?agent=claude&event=done";
const std::string kHeldURL = "vivadozuv://signal?agent=codex&event=approval&surfaces=bezel,pointer";
const std::string kClearURL = "vivadozuv://clear";
// A URL the instance takes in and then leaves without effect (a hook withdrawing the approval glows of an agent
// that holds none): only the hand-over is timed. (The command refuses a link it cannot read before forwarding
// it, so an unknown host would time nothing.)
const std::string kIgnoredURL = "vivadozuv://clear?src=hook&agent=bench-nobody";
// The renderer's log line when it lets go of its GPU set-up after the last glow.
const std::string kReleaseLine = "glow: the OpenGL context and its program are released";

struct Spot {
    int x = 0;
    int y = 0;
};

// From now to the first change of the pixel (seconds), or nothing within `timeout`.
std::optional<double> firstChange(ScreenPixels& screen, Spot spot, std::uint32_t before, double t0, double timeout) {
    const timespec pause{0, 500'000};
    while (monotonicNow() - t0 < timeout) {
        if (screen.at(spot.x, spot.y) != before) return monotonicNow() - t0;
        nanosleep(&pause, nullptr);
    }
    return std::nullopt;
}

// One "ping" through the instance socket: connect, send the line, read the "ok". Seconds, or negative.
double socketRoundTrip(const fs::path& path) {
    const double t0 = monotonicNow();
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    double result = -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && send(fd, "ping\n", 5, MSG_NOSIGNAL) == 5) {
        char reply[3];
        size_t got = 0;
        while (got < 3) {
            const ssize_t n = recv(fd, reply + got, 3 - got, 0);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got == 3 && std::memcmp(reply, "ok\n", 3) == 0) result = monotonicNow() - t0;
    }
    close(fd);
    return result;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double rank = p * double(v.size() - 1);
    const size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
    return v[lo] + (v[hi] - v[lo]) * (rank - double(lo));
}

void printRow(const std::string& name, const std::vector<double>& ms, int missed, const std::string& target) {
    std::printf("%-52s %8.1f %8.1f %8.1f %8.1f %4zu %4d  %s\n", name.c_str(), median(ms), percentile(ms, 0.9),
                ms.empty() ? NAN : *std::min_element(ms.begin(), ms.end()),
                ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()), ms.size(), missed, target.c_str());
}

std::string joined(const std::vector<double>& v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(0);
    for (size_t i = 0; i < v.size(); ++i) s << (i ? " " : "") << v[i];
    return s.str();
}

// A session bus of its own for dunst and notify-send (the desktop under test has none).
class SessionBus {
public:
    SessionBus() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) std::exit(2);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                        const_cast<char*>("--print-address=1"), nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "bench: cannot start dbus-daemon\n");
            std::exit(2);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buffer[512];
        size_t got = 0;
        while (got < sizeof buffer - 1) {
            const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) break;
            got += size_t(n);
            if (std::memchr(buffer, '\n', got)) break;
        }
        close(fds[0]);
        buffer[got] = 0;
        address_ = std::string(buffer, std::strcspn(buffer, "\n"));
        if (address_.empty()) {
            std::fprintf(stderr, "bench: dbus-daemon gave no address\n");
            std::exit(2);
        }
    }
    ~SessionBus() {
        kill(pid_, SIGTERM);
        waitProcess(pid_);
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// The resident minimal popup: started once, then each `show` is one line on a socket.
class ResidentPopup {
public:
    ResidentPopup(const std::string& binary, Spot topLeft) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) std::exit(2);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        const std::string x = std::to_string(topLeft.x), y = std::to_string(topLeft.y);
        char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>(x.c_str()), const_cast<char*>(y.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "bench: cannot start %s\n", binary.c_str());
            std::exit(2);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
        char ready[6] = {};
        size_t got = 0;
        while (got < sizeof ready) {
            const ssize_t n = read(fd_, ready + got, sizeof ready - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != sizeof ready || std::memcmp(ready, "ready\n", 6) != 0) {
            std::fprintf(stderr, "bench: the resident popup did not start\n");
            std::exit(2);
        }
    }
    ~ResidentPopup() {
        close(fd_);
        waitProcess(pid_);
    }
    void send(const char* line) { (void)!write(fd_, line, std::strlen(line)); }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

void usage() {
    std::fprintf(stderr,
                 "usage: bench_side_by_side [--binary PATH] [--resident-popup PATH] [--trials N] [--answers N]\n"
                 "                          [--after SECONDS] [--app-log PATH]\n"
                 "  Needs an X11 desktop with a compositor: run it through bench/run-side-by-side.sh.\n");
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    const bool known = readOptions(argc, argv, usage, [&](const std::string& a, auto value) {
        if (a == "--binary")
            s.binary = value();
        else if (a == "--resident-popup")
            s.residentPopup = value();
        else if (a == "--trials")
            s.trials = std::max(1, std::atoi(value().c_str()));
        else if (a == "--answers")
            s.answers = std::max(1, std::atoi(value().c_str()));
        else if (a == "--after")
            s.afterSeconds = std::max(0.0, std::atof(value().c_str()));
        else if (a == "--app-log")
            s.appLog = value();
        else
            return false;
        return true;
    });
    if (!known) return 2;
    if (!std::getenv("DISPLAY")) {
        usage();
        return 2;
    }

    ScreenPixels screen;
    // The glow: a pixel at the middle of the top edge. The popup: dunst's box in the bottom-right corner
    // (config below), clear of the top edge.
    const Spot glowSpot{screen.width() / 2, 1};
    const Spot popupSpot{screen.width() - 20 - 150, screen.height() - 20 - 30};
    // The resident popup: bottom left, away from dunst's box, the top edge and the pointer in the middle.
    const Spot residentCorner{20, screen.height() - 20 - 60};
    const Spot residentSpot{residentCorner.x + 150, residentCorner.y + 30};

    PrivateUser user;
    fs::create_directories(user.root() / "data" / "Vivad Ozuv");
    {
        std::ofstream prefs(user.root() / "data" / "Vivad Ozuv" / "preferences.json");
        // What onboarding leaves on a screen without a notch: the first start's rules name every surface, and
        // finishing onboarding turns on the screen edge and the pointer ribbon and narrows every rule to them. A
        // file without rules would get the rules of a file that lost them (notch and pointer): on this notchless
        // desktop, the pointer ribbon alone, which never lights the top edge.
        prefs << R"({"hasCompletedOnboarding": true, "activeSurfaces": ["bezel", "pointer"], "eventRules": {)"
                 R"("done": {"id": "done", "enabled": true, "surfaces": ["bezel", "pointer"], "paletteID": "agent",)"
                 R"( "durationMs": 2200, "hapticsEnabled": false, "holdUntilFocused": false},)"
                 R"("approval": {"id": "approval", "enabled": true, "surfaces": ["bezel", "pointer"],)"
                 R"( "paletteID": "approval", "durationMs": 2600, "hapticsEnabled": true, "holdUntilFocused": true},)"
                 R"("error": {"id": "error", "enabled": true, "surfaces": ["bezel", "pointer"], "paletteID": "error",)"
                 R"( "durationMs": 2800, "hapticsEnabled": true, "holdUntilFocused": false}}})";
        std::ofstream dunstrc(user.root() / "dunstrc");
        dunstrc << "[global]\norigin = bottom-right\noffset = 20x20\nwidth = 300\nheight = 60\nframe_width = 0\n"
                   "transparency = 0\nfont = DejaVu Sans 10\nshow_indicators = no\n"
                   "[urgency_normal]\nbackground = \"#285577\"\nforeground = \"#ffffff\"\ntimeout = 1\n";
    }

    SessionBus bus;
    user.setVariable("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const pid_t dunst = spawn("/usr/bin/dunst", {"-config", (user.root() / "dunstrc").string()}, user);
    user.setVariable("DBUS_SESSION_BUS_ADDRESS", ""); // the application runs without a session bus, as before
    std::fprintf(stderr, "bench: starting the application (no studio, no glow)\n");
    App app(s.binary, {kClearURL}, user); // a launch by URL opens no studio window
    if (!s.appLog.empty() && !app.keepLog(s.appLog)) {
        std::fprintf(stderr, "bench: cannot write %s\n", s.appLog.c_str());
        return 2;
    }
    if (!waitForInstance(app, user, 20)) {
        std::fprintf(stderr, "bench: the application did not open its instance socket\n");
        return 1;
    }
    app.idle(3.0); // launch finishes, the first answers come in
    ResidentPopup resident(s.residentPopup, residentCorner);
    const Memory before = memoryOf(app.pid());

    auto notify = [&](int k) {
        user.setVariable("DBUS_SESSION_BUS_ADDRESS", bus.address());
        const pid_t pid = spawn("/usr/bin/notify-send", {"-t", "1000", "Claude", "done " + std::to_string(k)}, user);
        user.setVariable("DBUS_SESSION_BUS_ADDRESS", "");
        return pid;
    };
    double lastGlowAt = -100;
    std::vector<double> frameMs; // to the first frame the application presented, by its log
    auto glowTrial = [&](const std::string& url) -> std::optional<double> {
        app.idle(std::max(0.0, lastGlowAt + s.glowGapSeconds - monotonicNow()));
        const std::uint32_t idle = screen.at(glowSpot.x, glowSpot.y);
        const double t0 = monotonicNow();
        lastGlowAt = t0;
        app.noteInLog("vivad-ozuv " + url);
        const pid_t pid = spawn(s.binary, {url}, user);
        const auto seen = firstChange(screen, glowSpot, idle, t0, s.timeoutSeconds);
        waitProcess(pid);
        if (const auto frame = app.nextFirstFrame(1.0)) frameMs.push_back((*frame - t0) * 1000);
        if (url == kDefaultGlowURL) {
            app.idle(1.0); // about as long on screen as a timed glow, then dismissed
            app.noteInLog("vivad-ozuv " + kClearURL);
            runTimed(s.binary, {kClearURL}, user);
        }
        if (!settle(screen, glowSpot.x, glowSpot.y, idle, 10, [&] { app.idle(0.02); }))
            std::fprintf(stderr, "bench: the glow did not end\n");
        return seen;
    };
    auto popupTrial = [&](int k) -> std::optional<double> {
        const std::uint32_t idle = screen.at(popupSpot.x, popupSpot.y);
        const double t0 = monotonicNow();
        const pid_t pid = notify(k);
        const auto seen = firstChange(screen, popupSpot, idle, t0, s.timeoutSeconds);
        waitProcess(pid);
        if (!settle(screen, popupSpot.x, popupSpot.y, idle, 10, [&] { app.idle(0.02); }))
            std::fprintf(stderr, "bench: the popup did not close\n");
        return seen;
    };

    auto residentTrial = [&]() -> std::optional<double> {
        const std::uint32_t idle = screen.at(residentSpot.x, residentSpot.y);
        const double t0 = monotonicNow();
        resident.send("show\n");
        const auto seen = firstChange(screen, residentSpot, idle, t0, s.timeoutSeconds);
        app.idle(0.2);
        resident.send("hide\n");
        if (!settle(screen, residentSpot.x, residentSpot.y, idle, 10, [&] { app.idle(0.02); }))
            std::fprintf(stderr, "bench: the resident popup did not close\n");
        return seen;
    };

    // Warm-up, not counted: dunst's first popup loads its fonts; the first glow creates the GL device and
    // compiles the programs, the first with the pointer ribbon its window.
    std::fprintf(stderr, "bench: warm-up\n");
    const auto firstPopup = popupTrial(0);
    const auto firstResident = residentTrial();
    const auto firstGlow = glowTrial(kGlowURL);
    const auto firstDefaultGlow = glowTrial(kDefaultGlowURL);

    std::fprintf(stderr, "bench: %d interleaved trials\n", s.trials);
    frameMs.clear();
    enum Kind { edgeGlow, defaultGlow, dunstPopup, residentPopup, kindCount };
    std::vector<double> ms[kindCount];
    int missed[kindCount] = {};
    for (int i = 0; i < s.trials; ++i) {
        // The order rotates, so that no kind always runs right after the same other kind.
        for (int k = 0; k < kindCount; ++k) {
            const int kind = (i + k) % kindCount;
            const auto seen = kind == edgeGlow      ? glowTrial(kGlowURL)
                              : kind == defaultGlow ? glowTrial(kDefaultGlowURL)
                              : kind == dunstPopup  ? popupTrial(i + 1)
                                                    : residentTrial();
            if (seen)
                ms[kind].push_back(*seen * 1000);
            else
                ++missed[kind];
        }
    }
    const std::vector<double>& glowMs = ms[edgeGlow];
    const std::vector<double>& popupMs = ms[dunstPopup];
    const int glowMissed = missed[edgeGlow];

    const std::vector<double> trialFrameMs = frameMs;
    std::fprintf(stderr, "bench: a held glow, %d forwarded URLs while it animates\n", s.answers);
    app.idle(std::max(0.0, lastGlowAt + s.glowGapSeconds - monotonicNow()));
    app.noteInLog("vivad-ozuv " + kHeldURL);
    runTimed(s.binary, {kHeldURL}, user);
    app.idle(1.0);
    const Memory during = memoryOf(app.pid());
    std::vector<double> socketMs, forwardMs;
    int socketMissed = 0, forwardMissed = 0;
    for (int i = 0; i < s.answers; ++i) {
        const double rt = socketRoundTrip(user.socket());
        if (rt < 0)
            ++socketMissed;
        else
            socketMs.push_back(rt * 1000);
        app.idle(0.03);
        const double wall = runTimed(s.binary, {kIgnoredURL}, user);
        if (wall < 0)
            ++forwardMissed;
        else
            forwardMs.push_back(wall * 1000);
        app.idle(0.07);
    }
    runTimed(s.binary, {kClearURL}, user);
    const double clearedAt = monotonicNow();
    app.noteInLog("the held glow cleared");
    std::fprintf(stderr, "bench: %g s idle after the last glow\n", s.afterSeconds);
    // The glow has ended once its fade-out is over; the renderer keeps its GPU set-up a while for a glow that
    // follows, and logs when it lets go of it. "At any time after the glow ended" counts from that line, or from
    // `kReleaseWaitSeconds` after the clear if that comes first (the set-up still kept then counts).
    const double kReleaseWaitSeconds = 3.0;
    auto isRelease = [](const std::string& line) { return line.find(kReleaseLine) != std::string::npos; };
    std::optional<double> releasedAfter; // seconds after the clear
    Memory most{0, 0, 0};                // the most read, every quarter second, after the glow ended
    const double readUntil = clearedAt + s.afterSeconds + 0.5;
    while (monotonicNow() < readUntil) {
        const double next = std::min(monotonicNow() + 0.25, readUntil);
        if (releasedAfter) {
            app.idle(next - monotonicNow());
        } else if (app.readUntil(next, isRelease)) {
            releasedAfter = monotonicNow() - clearedAt;
        } else if (monotonicNow() - clearedAt < kReleaseWaitSeconds) {
            continue;
        }
        const Memory m = memoryOf(app.pid());
        most.rss = std::max(most.rss, m.rss);
        most.uss = std::max(most.uss, m.uss);
        most.held = std::max(most.held, m.held);
    }
    if (!releasedAfter) app.noteInLog("no release line from the renderer");
    const Memory after = memoryOf(app.pid());
    const double idleFor = monotonicNow() - clearedAt;

    std::fprintf(stderr, "bench: one more glow after the idle time\n");
    const auto glowAfterIdle = glowTrial(kDefaultGlowURL);

    app.stop();
    kill(dunst, SIGTERM);
    waitProcess(dunst);

    std::printf("\nside by side on a %dx%d desktop: glow pixel (%d,%d), popup pixel (%d,%d); times in ms\n",
                screen.width(), screen.height(), glowSpot.x, glowSpot.y, popupSpot.x, popupSpot.y);
    std::printf("%-52s %8s %8s %8s %8s %4s %4s  %s\n", "measure", "median", "p90", "min", "max", "n", "miss", "target");
    std::printf("%s\n", std::string(110, '-').c_str());
    const double floorMs = median(ms[residentPopup]);
    char goal[64];
    std::snprintf(goal, sizeof goal, "<= %.1f ms (1.5x the resident popup)", 1.5 * floorMs);
    printRow("`vivad-ozuv URL` -> first changed pixel, top edge, edge", glowMs, glowMissed, goal);
    printRow("`vivad-ozuv URL` -> same, default surfaces (edge+pointer)", ms[defaultGlow], missed[defaultGlow], goal);
    printRow("  of which: to the first frame presented (app's log)", trialFrameMs, 0, "");
    printRow("`notify-send` -> first changed pixel, dunst popup", popupMs, missed[dunstPopup], "");
    printRow("socket request -> first changed pixel, resident popup", ms[residentPopup], missed[residentPopup],
             "the floor");
    printRow("instance socket \"ok\" while a held glow animates", socketMs, socketMissed, "<= 20 ms median");
    printRow("forwarding process while a held glow animates", forwardMs, forwardMissed, "");
    std::printf("  edge glow trials: %s\n  default glow trials: %s\n  popup trials: %s\n  resident trials: %s\n",
                joined(glowMs).c_str(), joined(ms[defaultGlow]).c_str(), joined(popupMs).c_str(),
                joined(ms[residentPopup]).c_str());
    auto once = [](const std::optional<double>& t) { return t ? *t * 1000 : NAN; };
    std::printf("  warm-up (not counted): first popup %.0f ms, first resident popup %.0f ms, first glow %.0f ms, "
                "first default glow %.0f ms; default glow after %.0f s idle: %.0f ms\n",
                once(firstPopup), once(firstResident), once(firstGlow), once(firstDefaultGlow), idleFor,
                once(glowAfterIdle));
    std::printf("\nmemory of the application (MiB). held: what the application itself holds (anonymous pages, its "
                "share of\nshared memory, swap). USS (private pages, clean or dirty) also counts the pages of "
                "libraries that no\nother process maps at that instant: it moves with what else runs on the "
                "machine; shown for comparison\n");
    std::printf("%-48s %8s %8s %8s\n", "", "RSS", "USS", "held");
    auto memoryRow = [&](const std::string& name, const Memory& m, bool overBefore) {
        std::printf("  %-46s %8.1f %8.1f %8.1f", name.c_str(), m.rss, m.uss, m.held);
        if (overBefore)
            std::printf("   (held %+.1f over before; target <= +10; USS %+.1f)", m.held - before.held,
                        m.uss - before.uss);
        std::printf("\n");
    };
    memoryRow("before the first glow", before, false);
    memoryRow("during a held glow", during, false);
    char name[96];
    memoryRow("most at any time after the glow ended", most, true);
    if (releasedAfter)
        std::printf("    (the renderer let go of its GPU set-up %.2f s after the clear)\n", *releasedAfter);
    else
        std::printf("    (NO release line from the renderer: counted from %.0f s after the clear; the GPU set-up "
                    "was kept)\n",
                    kReleaseWaitSeconds);
    std::snprintf(name, sizeof name, "%.0f s after the last glow was cleared", idleFor);
    memoryRow(name, after, true);
    const bool failed = glowMissed > s.trials / 4 || !glowAfterIdle || socketMissed || forwardMissed;
    return failed ? 1 : 0;
}
