// `vivad-ozuv` with no arguments while the application runs, as a person types it, to the studio on screen; beside
// it the same command handing its reopen to a minimal resident Qt Quick program (resident_quick_window, built
// beside this one: a main window holding a QQuickWidget with one rectangle, made anew on each open as the studio's
// window is). Run on a private X11 desktop (Xvfb with Mesa's software OpenGL, openbox, picom; through
// bench/run-studio-command.sh), in alternating trials, each timed from just before the command is started to
//  - the command's end (it hands its request over and ends),
//  - the window's first frame: the pixel at the screen's centre (where both windows are centred) no longer shows
//    the desktop,
//  - the window's whole picture: three rows across the window show what they showed once the window had settled
//    on its warm-up open (the studio's frame, header, rail and room, never the plain fill it shows first; the
//    minimal window's rectangle), leaving out the pixels that kept moving then (the room's animated picture),
// read back from the X server about once a millisecond. The first open of each (the warm-up) is timed to its first
// frame, and to its whole picture from the rows it showed as it came up (read about every 10 ms), once its settled
// picture is known: the application's first launch of the studio, with nothing of it loaded yet. Between trials the window is closed the way the window
// manager closes it (WM_DELETE_WINDOW) and the screen settles back to the desktop. The pointer is parked in a
// corner, so that no hover shows a tooltip.
// Each program runs as a private user of its own (its own instance socket); the command is the same binary.
// Beside the times, the memory the application holds (see `Memory`) before the studio's first open and after each
// close: what closing gives back, and whether opening and closing again and again makes it grow.
#include "bench/AppProcess.h"
#include "bench/ScreenPixels.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>

namespace {

using namespace vo::bench;

struct Settings {
    std::string binary = VO_BINARY_DIR "/vivad-ozuv";
    std::string resident = VO_BINARY_DIR "/bench/resident_quick_window";
    int trials = 12;
    double idleSeconds = 40; // after the last close, before memory is read again (Qt lets go of unused images by 30 s)
    double timeoutSeconds = 15; // a trial that does not show its whole picture this long counts as missed
};

// A launch by URL opens no studio window: the application starts as a person's first hook would start it.
const std::string kClearURL = "vivadozuv://clear";
// The share of the rows' steady pixels that must show the settled picture: the room is there, while a few pixels
// of its glowing picture may still be easing in.
constexpr double kRowMatch = 0.97;
// A window has settled once no more than this share of its rows' pixels changes for a second.
constexpr double kSettledChange = 0.03;
// How long a settled window is watched for the pixels that keep moving.
constexpr double kMovingWatchSeconds = 5.0;
// The studio first shows a plain fill of its backdrop's colour and draws its own picture (frame, header, rail and
// room, with their text and gradients) a step later; on a busy machine that fill can stay still for over a second.
// The studio's picture counts as settled only once its rows show at least this many colours.
constexpr size_t kStudioColours = 16;

// The window manager's side of the desktop: the windows of a process, their place, closing them.
class Desktop {
public:
    Desktop() {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) {
            std::fprintf(stderr, "bench: cannot connect to the X server\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        clientList_ = atom("_NET_CLIENT_LIST");
        pidAtom_ = atom("_NET_WM_PID");
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
    }
    ~Desktop() { xcb_disconnect(conn_); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The managed windows of process `pid`.
    std::vector<xcb_window_t> windowsOf(pid_t pid) {
        std::vector<xcb_window_t> out;
        for (xcb_window_t w : cardinals(root_, clientList_, XCB_ATOM_WINDOW)) {
            const std::vector<std::uint32_t> owner = cardinals(w, pidAtom_, XCB_ATOM_CARDINAL);
            if (!owner.empty() && pid_t(owner.front()) == pid) out.push_back(w);
        }
        return out;
    }

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The window's area on the screen (without the window manager's frame).
    Rect placeOf(xcb_window_t window) {
        Rect r;
        if (auto* g = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr)) {
            r.width = g->width;
            r.height = g->height;
            std::free(g);
        }
        if (auto* t = xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0),
                                                      nullptr)) {
            r.x = t->dst_x;
            r.y = t->dst_y;
            std::free(t);
        }
        return r;
    }

    // Moves the pointer to (x, y) on the screen.
    void parkPointer(int x, int y) {
        xcb_warp_pointer(conn_, XCB_NONE, root_, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
        xcb_flush(conn_);
    }

    // Asks every window of `pid` to close, as the window manager's close button does.
    void closeWindowsOf(pid_t pid) {
        for (xcb_window_t w : windowsOf(pid)) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = w;
            event.type = protocols_;
            event.data.data32[0] = deleteWindow_;
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(conn_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
        xcb_flush(conn_);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        std::vector<std::uint32_t> out;
        auto* reply =
            xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, 4096), nullptr);
        if (!reply) return out;
        if (reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            out.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = 0, pidAtom_ = 0, protocols_ = 0, deleteWindow_ = 0;
};

// Three rows across a window, at a quarter, half and three quarters of its height, one after the other.
using Rows = std::vector<std::uint32_t>;

// One resident program with the private user it runs as, and what its window shows once settled.
struct Peer {
    explicit Peer(std::string n) : name(std::move(n)) {}
    std::string name;
    PrivateUser user;
    std::unique_ptr<App> app;
    Desktop::Rect place;         // where its window shows
    Rows settled;                // its settled picture
    std::vector<bool> steady;    // the pixels of it that did not move once settled
    size_t coloursWhenDrawn = 1; // how many colours its rows show at least once its own picture is drawn
    std::vector<double> commandEnd, firstFrame, wholePicture;
    int missed = 0;
    double heldBeforeFirstOpen = 0;     // MiB its process holds before its window's first open
    std::vector<double> heldAfterClose; // and after each close
};

Rows readRows(ScreenPixels& screen, const Desktop::Rect& r) {
    Rows rows;
    for (int k = 1; k <= 3; ++k) {
        const std::vector<std::uint32_t> one = screen.row(r.x, r.y + r.height * k / 4, r.width);
        if (one.size() != size_t(r.width)) return {};
        rows.insert(rows.end(), one.begin(), one.end());
    }
    return rows;
}

size_t differing(const Rows& a, const Rows& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

size_t colours(const Rows& rows) {
    std::vector<std::uint32_t> sorted(rows);
    std::sort(sorted.begin(), sorted.end());
    return size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

bool showsSettledPicture(const Rows& now, const Peer& peer) {
    if (now.size() != peer.settled.size() || now.empty()) return false;
    size_t steady = 0, same = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (!peer.steady[i]) continue;
        ++steady;
        same += now[i] == peer.settled[i];
    }
    return double(same) >= kRowMatch * double(steady);
}

// Runs both applications' standard error dry for about a millisecond: the pause between two reads of the screen.
void pause(Peer& a, Peer& b) {
    a.app->idle(0.0005);
    b.app->idle(0.0005);
}

double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = NAN;
    in >> one;
    return one;
}

void printRow(const std::string& name, const std::vector<double>& ms, int missed) {
    std::printf("%-44s %8.1f %8.1f %8.1f %4zu %4d\n", name.c_str(), median(ms),
                ms.empty() ? NAN : *std::min_element(ms.begin(), ms.end()),
                ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()), ms.size(), missed);
}

void usage() {
    std::fprintf(stderr, "usage: bench_studio_command [--binary PATH] [--resident PATH] [--trials N] [--idle SECONDS]\n"
                         "  run on an X11 desktop: bench/run-studio-command.sh\n");
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    const bool known = readOptions(argc, argv, usage, [&](const std::string& a, auto value) {
        if (a == "--binary")
            s.binary = value();
        else if (a == "--resident")
            s.resident = value();
        else if (a == "--trials")
            s.trials = std::max(1, std::atoi(value().c_str()));
        else if (a == "--idle")
            s.idleSeconds = std::max(0.0, std::atof(value().c_str()));
        else
            return false;
        return true;
    });
    if (!known) return 2;
    if (!std::getenv("DISPLAY")) {
        usage();
        return 2;
    }
    const double loadBefore = loadAverage();
    ScreenPixels screen;
    Desktop desktop;
    const int cx = screen.width() / 2, cy = screen.height() / 2;
    desktop.parkPointer(0, screen.height() - 1);
    const std::uint32_t empty = screen.at(cx, cy);

    Peer studio("studio"), minimal("minimal window");
    for (Peer* p : {&studio, &minimal}) {
        p->user.setVariable("VIVAD_OZUV_VERBOSE", ""); // as a person runs it
        p->user.setVariable("DBUS_SESSION_BUS_ADDRESS", "");
    }
    fs::create_directories(studio.user.root() / "data" / "Vivad Ozuv");
    // A set-up user: the studio opens on its rooms, not on the first-run walk.
    std::ofstream(studio.user.root() / "data" / "Vivad Ozuv" / "preferences.json")
        << R"({"hasCompletedOnboarding": true, "hasTestedGlow": true, "activeSurfaces": ["bezel", "pointer"]})";
    studio.coloursWhenDrawn = kStudioColours;
    studio.app = std::make_unique<App>(s.binary, std::vector<std::string>{kClearURL}, studio.user);
    minimal.app = std::make_unique<App>(s.resident, std::vector<std::string>{}, minimal.user);
    for (Peer* p : {&studio, &minimal}) {
        if (!waitForInstance(*p->app, p->user, 30)) {
            std::fprintf(stderr, "bench: the %s program did not open its instance socket\n", p->name.c_str());
            return 1;
        }
    }
    studio.app->idle(3.0); // the launch finishes
    for (Peer* p : {&studio, &minimal}) p->heldBeforeFirstOpen = memoryOf(p->app->pid()).held;

    auto runCommand = [&](Peer& peer) { return spawn(s.binary, {}, peer.user); };
    auto closeAndSettle = [&](Peer& peer) {
        desktop.closeWindowsOf(peer.app->pid());
        if (!settle(screen, cx, cy, empty, 20, [&] { pause(studio, minimal); })) {
            std::fprintf(stderr, "bench: the %s did not close\n", peer.name.c_str());
            std::exit(1);
        }
        // The closed window's process finishes its clean-up before the next open is timed.
        studio.app->idle(0.5);
        peer.heldAfterClose.push_back(memoryOf(peer.app->pid()).held);
    };

    // Warm-up: one open of each; its settled picture is what later trials wait for.
    // The first open's first frame and whole picture (known only once its settled picture is).
    std::vector<double> firstOpen, firstOpenWhole;
    for (Peer* p : {&studio, &minimal}) {
        const double t0 = monotonicNow();
        const pid_t command = runCommand(*p);
        waitProcess(command);
        std::optional<double> shown;
        while (!shown && monotonicNow() - t0 < s.timeoutSeconds) {
            if (screen.at(cx, cy) != empty) shown = monotonicNow() - t0;
            pause(studio, minimal);
        }
        const std::vector<xcb_window_t> windows = desktop.windowsOf(p->app->pid());
        if (!shown || windows.empty()) {
            std::fprintf(stderr, "bench: the %s did not come on screen\n", p->name.c_str());
            return 1;
        }
        firstOpen.push_back(*shown * 1e3);
        p->place = desktop.placeOf(windows.front());
        // Settled: the window's own picture is drawn and hardly a pixel of the rows changes for a second...
        Rows last = readRows(screen, p->place);
        // What the rows showed as the window came up, with the time since the command's start.
        std::vector<std::pair<double, Rows>> seen{{monotonicNow() - t0, last}};
        double quietSince = monotonicNow();
        while (monotonicNow() - quietSince < 1.0 && monotonicNow() - t0 < s.timeoutSeconds) {
            studio.app->idle(0.01);
            minimal.app->idle(0.01);
            const Rows now = readRows(screen, p->place);
            seen.emplace_back(monotonicNow() - t0, now);
            if (double(differing(now, last)) > kSettledChange * double(now.size()) ||
                colours(now) < p->coloursWhenDrawn)
                quietSince = monotonicNow();
            last = now;
        }
        if (colours(last) < p->coloursWhenDrawn) {
            std::fprintf(stderr, "bench: the %s did not draw its own picture\n", p->name.c_str());
            return 1;
        }
        // ...then the pixels that still move over the next few seconds are left out (the surfaces room's picture
        // runs a slow cycle).
        p->settled = last;
        p->steady.assign(last.size(), true);
        for (const double until = monotonicNow() + kMovingWatchSeconds; monotonicNow() < until;) {
            studio.app->idle(0.01);
            minimal.app->idle(0.01);
            const Rows now = readRows(screen, p->place);
            for (size_t i = 0; i < now.size() && i < last.size(); ++i)
                if (now[i] != last[i]) p->steady[i] = false;
        }
        const auto whole = std::find_if(seen.begin(), seen.end(),
                                        [&](const auto& shot) { return showsSettledPicture(shot.second, *p); });
        firstOpenWhole.push_back(whole == seen.end() ? NAN : whole->first * 1e3);
        closeAndSettle(*p);
    }

    for (int t = 0; t < s.trials; ++t) {
        // Alternating which goes first, so that neither always follows the other's clean-up.
        std::array<Peer*, 2> order{&studio, &minimal};
        if (t % 2) std::swap(order[0], order[1]);
        for (Peer* p : order) {
            const double t0 = monotonicNow();
            const pid_t command = runCommand(*p);
            std::optional<double> ended, first, whole;
            while ((!ended || !whole) && monotonicNow() - t0 < s.timeoutSeconds) {
                int status = 0;
                if (!ended && waitpid(command, &status, WNOHANG) == command) ended = monotonicNow() - t0;
                if (!first && screen.at(cx, cy) != empty) first = monotonicNow() - t0;
                if (first && !whole && showsSettledPicture(readRows(screen, p->place), *p)) whole = monotonicNow() - t0;
                if (!ended || !whole) pause(studio, minimal);
            }
            if (!ended) waitProcess(command);
            if (ended) p->commandEnd.push_back(*ended * 1e3);
            if (first) p->firstFrame.push_back(*first * 1e3);
            if (whole)
                p->wholePicture.push_back(*whole * 1e3);
            else
                ++p->missed;
            closeAndSettle(*p);
        }
    }

    const double loadAfter = loadAverage();
    studio.app->idle(s.idleSeconds);
    std::array<double, 2> heldAfterIdle{memoryOf(studio.app->pid()).held, memoryOf(minimal.app->pid()).held};

    std::printf("`vivad-ozuv` (no arguments, instance running) beside a minimal Qt Quick window opened the same way "
                "(%d trials each, alternated; load average %.1f before, %.1f after)\n",
                s.trials, loadBefore, loadAfter);
    for (Peer* p : {&studio, &minimal})
        std::printf("%s: %zu of the rows' %zu pixels steady once settled\n", p->name.c_str(),
                    size_t(std::count(p->steady.begin(), p->steady.end(), true)), p->steady.size());
    std::printf("first opens (warm-up): studio %.1f ms, minimal window %.1f ms to the first frame; %.1f ms and %.1f ms "
                "to the whole picture\n",
                firstOpen[0], firstOpen[1], firstOpenWhole[0], firstOpenWhole[1]);
    std::printf("%-44s %8s %8s %8s %4s %4s\n", "ms from the command's start", "median", "min", "max", "n", "miss");
    for (Peer* p : {&studio, &minimal}) {
        printRow(p->name + ": the command ended", p->commandEnd, 0);
        printRow(p->name + ": first frame", p->firstFrame, 0);
        printRow(p->name + ": whole picture", p->wholePicture, p->missed);
    }
    // The minimal window's process is the floor: what any Qt Quick window on this driver leaves behind.
    for (size_t i = 0; i < 2; ++i) {
        const Peer& p = i == 0 ? studio : minimal;
        const auto& after = p.heldAfterClose;
        if (after.size() <= 2) continue;
        std::printf("%s's process holds %.1f MiB before the first open, %.1f after the first close, %.1f after the "
                    "last (%+.1f over before); growth per open/close from the second close on: %+.3f MiB\n",
                    p.name.c_str(), p.heldBeforeFirstOpen, after.front(), after.back(),
                    after.back() - p.heldBeforeFirstOpen, (after.back() - after[1]) / double(after.size() - 2));
        std::printf("  and %.1f MiB %.0f s after the last close (%+.1f over before)\n", heldAfterIdle[i], s.idleSeconds,
                    heldAfterIdle[i] - p.heldBeforeFirstOpen);
    }
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        return median(b) > 0 ? median(a) / median(b) : NAN;
    };
    std::printf("studio/minimal: first frame %.2fx, whole picture %.2fx\n",
                ratio(studio.firstFrame, minimal.firstFrame), ratio(studio.wholePicture, minimal.wholePicture));
    return 0;
}
