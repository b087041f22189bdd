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
#include "bench/AppProcess.h"

#include <dirent.h>
#include <sstream>

namespace {

using namespace vo::bench;

struct Settings {
    std::string binary = VO_BINARY_DIR "/vivad-ozuv";
    int glows = 10;    // warm glows; memory is read after exactly this many
    int forwards = 20; // forwarding processes that start no glow
    int triggers = 5;
    int coldStarts = 5;
    double idleSeconds = 10;
    double glowGapSeconds = 3.0; // between the starts of two glows: the calm cadence mutes a done within 2.5 s
};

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
    const bool known = readOptions(argc, argv, usage, [&](const std::string& a, auto value) {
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
        else
            return false;
        return true;
    });
    if (!known) return 2;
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
