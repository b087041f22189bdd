/*
 * Answers questions about the windows of an X11 session over one private xcb connection, mixing
 * cached state with batched requests. Events drained by pump() go to handleEvent(), which asks the
 * server nothing and only flags stale state, forgets destroyed windows or queues an activation
 * notice. The query methods then refetch what is flagged, in the order pump(), refreshRoot(),
 * fetch(). Waiting for a reply can pull further events into xcb's own queue, so windowCandidates()
 * pumps once more at its end. There is no locking, so the queries and the socket notifier have to
 * run on one thread.
 */
#include "platform/X11WindowServer.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vo {

namespace {

// The _NET_WM_DESKTOP value by which EWMH puts a window on all desktops; fetch() accepts it
// whatever the current desktop is.
constexpr uint32_t kAllDesktops = 0xFFFFFFFFu;

using x11::Reply;

// Copies a 32-bit property out of a reply. Window ids and atoms come through here too, since they
// are as wide as cardinals. A null reply, an absent property (format 0) or one with 8- or 16-bit
// items gives an empty vector, so callers test for emptiness only. The reply stays the caller's to
// free.
std::vector<uint32_t> cardinals(xcb_get_property_reply_t* r) {
    std::vector<uint32_t> out;
    if (!r || r->format != 32) return out;
    // The length is in bytes: 16 bytes are 4 values.
    const int n = xcb_get_property_value_length(r) / 4;
    auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + n);
    return out;
}

} // namespace

// The server assigns atom numbers at run time, so they are looked up by name once, in the
// constructor. One whose lookup failed is XCB_ATOM_NONE.
struct X11WindowServer::Atoms {
    xcb_atom_t clientListStacking = 0, clientList = 0, activeWindow = 0, currentDesktop = 0, wmPid = 0,
               wmWindowType = 0, wmState = 0, wmWindowOpacity = 0, frameExtents = 0, wmDesktop = 0;
    xcb_atom_t typeDesktop = 0, typeDock = 0, typeNotification = 0, typeSplash = 0, typeUtility = 0;
    xcb_atom_t stateHidden = 0, stateAbove = 0, stateBelow = 0, stateSticky = 0;
};

// Everything one batch learnt about one window.
struct X11WindowServer::Fetched {
    uint32_t window = 0;
    // Stays false when the geometry, attributes or position could not be read; the record then
    // holds nothing but the window id.
    bool exists = false;
    // Kept beside the record because window() and windowCandidates() both leave the desktop's own
    // window out.
    bool isDesktop = false;
    WindowRecord record;
};

// Without a connection this returns early and atoms_, context_ and notifier_ stay null. The
// queries must therefore check isAvailable() before they use any of them.
X11WindowServer::X11WindowServer(const char* displayName) {
    const x11::Connection c = x11::connect(displayName);
    conn_ = c.conn;
    root_ = c.root;
    if (!conn_) return;

    atoms_ = std::make_unique<Atoms>();
    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&atoms_->clientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&atoms_->clientList, "_NET_CLIENT_LIST"},
        {&atoms_->activeWindow, "_NET_ACTIVE_WINDOW"},
        {&atoms_->currentDesktop, "_NET_CURRENT_DESKTOP"},
        {&atoms_->wmPid, "_NET_WM_PID"},
        {&atoms_->wmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms_->wmState, "_NET_WM_STATE"},
        {&atoms_->wmWindowOpacity, "_NET_WM_WINDOW_OPACITY"},
        {&atoms_->frameExtents, "_NET_FRAME_EXTENTS"},
        {&atoms_->wmDesktop, "_NET_WM_DESKTOP"},
        {&atoms_->typeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
        {&atoms_->typeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
        {&atoms_->typeNotification, "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
        {&atoms_->typeSplash, "_NET_WM_WINDOW_TYPE_SPLASH"},
        {&atoms_->typeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
        {&atoms_->stateHidden, "_NET_WM_STATE_HIDDEN"},
        {&atoms_->stateAbove, "_NET_WM_STATE_ABOVE"},
        {&atoms_->stateBelow, "_NET_WM_STATE_BELOW"},
        {&atoms_->stateSticky, "_NET_WM_STATE_STICKY"},
    };
    // The 19 lookups are sent before the first reply is awaited, so they cost about one round trip
    // instead of 19.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [slot, name] : names)
        cookies.push_back(xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name));
    // The cookies were pushed in the order of `names`, so one index serves both.
    for (size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(conn_, cookies[i], nullptr));
        *names[i].first = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // A window manager announces a new active window, client list or desktop by changing
    // properties of the root. The mask belongs to this connection alone and leaves other clients'
    // selections as they are.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    // Nothing waits for a reply here, so without the flush the selection could sit in xcb's buffer
    // and no events would come.
    xcb_flush(conn_);

    // Receiver of the notifier's and the timer's callbacks: destroying it cancels them, so none
    // runs with a dead `this`.
    context_ = std::make_unique<QObject>();
    // A socket notifier needs Qt's event loop. Without an application object events are read only
    // when a query calls pump().
    if (QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] { pump(); });
    }
}

// The notifier goes before the connection because it watches the connection's file descriptor;
// context_ takes a queued activation notice with it.
X11WindowServer::~X11WindowServer() {
    notifier_.reset();
    context_.reset();
    if (conn_) xcb_disconnect(conn_);
}

WindowServer& X11WindowServer::system() {
    static X11WindowServer server;
    return server;
}

// Turns false for good once the connection breaks, although conn_ stays set until the destructor
// releases it.
bool X11WindowServer::isAvailable() { return conn_ && !xcb_connection_has_error(conn_); }

// Device pixels per point, used by fetch() to turn the server's pixels into points: at 2.0 a width
// of 1920 becomes 960. The primary screen's ratio serves for windows on other screens too. The
// lower bound keeps the divisor above zero, and without a GUI application, which has no screens,
// the ratio is 1.
double X11WindowServer::devicePixelRatio() const {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (auto* s = QGuiApplication::primaryScreen()) return std::max(s->devicePixelRatio(), 0.01);
    return 1.0;
}

std::optional<double> X11WindowServer::mainScreenHeight() {
    if (!isAvailable()) return std::nullopt;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (auto* s = QGuiApplication::primaryScreen()) return s->geometry().height();
    // Without Qt's screens the raw pixel height of the X screen that owns root_ is used, which
    // agrees with the ratio of 1 that devicePixelRatio() gives in that case.
    auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (; it.rem; xcb_screen_next(&it))
        if (it.data->root == root_) return double(it.data->height_in_pixels);
    return std::nullopt;
}

// Reads every event the server has sent; changes only mark caches stale, so nothing here asks the server.
void X11WindowServer::pump() {
    if (!isAvailable()) return;
    // Polling does not block, and each event is the caller's to free.
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        handleEvent(e);
        std::free(e);
    }
}

void X11WindowServer::handleEvent(void* raw) {
    auto* e = static_cast<xcb_generic_event_t*>(raw);
    // The top bit only says that another client sent the event: 0x9C and 0x1C are both a property
    // change.
    switch (e->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        if (p->window == root_) {
            if (p->atom == atoms_->activeWindow) {
                rootDirty_ = true;
                activePidDirty_ = true;
                notifyActivation();
            } else if (p->atom == atoms_->clientListStacking || p->atom == atoms_->clientList) {
                rootDirty_ = true;
            } else if (p->atom == atoms_->currentDesktop) {
                rootDirty_ = true;
                // isOnScreen was worked out against the old desktop, so a switch makes the cached
                // records stale although no window changed.
                for (auto& [w, entry] : cache_) entry.dirty = true;
            }
        } else {
            markDirty(p->window);
            // The active process is cached apart from the window records, so a process id that is
            // set late needs its own flag.
            if (p->window == activeWindow_ && p->atom == atoms_->wmPid) activePidDirty_ = true;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: markDirty(reinterpret_cast<xcb_configure_notify_event_t*>(e)->window); break;
    case XCB_MAP_NOTIFY: markDirty(reinterpret_cast<xcb_map_notify_event_t*>(e)->window); break;
    case XCB_UNMAP_NOTIFY: markDirty(reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window); break;
    case XCB_REPARENT_NOTIFY: markDirty(reinterpret_cast<xcb_reparent_notify_event_t*>(e)->window); break;
    // The id leaves watched_ too: the server may give it to a new window, which would need its
    // event mask selected afresh.
    case XCB_DESTROY_NOTIFY: {
        const uint32_t w = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
        markDirty(w);
        watched_.erase(w);
        // A destroyed client is forgotten: the next question about it finds it gone.
        cache_.erase(w);
        break;
    }
    default: break;
    }
}

// Events may name the client or the frame around it, and both must reach the client's entry. With
// client 5 in frame 9, moving the frame reports 9 and marks entry 5. Windows that were never asked
// about match nothing.
void X11WindowServer::markDirty(uint32_t window) {
    for (auto& [client, entry] : cache_)
        if (client == window || entry.frame == window) entry.dirty = true;
}

void X11WindowServer::notifyActivation() {
    // Delivered from the event loop, never from inside a query that happened to read the event.
    if (activationQueued_ || !QCoreApplication::instance()) return;
    // Several activations before the event loop runs again become one notice.
    activationQueued_ = true;
    QTimer::singleShot(0, context_.get(), [this] {
        // Cleared before the callbacks run, so an activation that happens during them can queue
        // the next notice.
        activationQueued_ = false;
        // Callbacks may add or remove observers, so the loop runs over a copy. The count() check
        // skips one removed meanwhile; one added meanwhile waits for the next notice.
        auto copy = observers_;
        for (auto& [token, callback] : copy)
            if (observers_.count(token)) callback();
    });
}

int X11WindowServer::addActivationObserver(std::function<void()> callback) {
    // Tokens start at 1 and are not handed out again, so an old token cannot remove a later
    // observer.
    observers_[++nextToken_] = std::move(callback);
    return nextToken_;
}

void X11WindowServer::removeActivationObserver(int token) { observers_.erase(token); }

// Brings the client list, current desktop and active window up to date when an event marked them
// stale. The four requests go out together and share one round trip.
void X11WindowServer::refreshRoot() {
    if (!rootDirty_) return;
    // The length is counted in 32-bit units, so at most 4096 window ids come back.
    auto stackingCookie = xcb_get_property(conn_, 0, root_, atoms_->clientListStacking, XCB_ATOM_WINDOW, 0, 4096);
    auto listCookie = xcb_get_property(conn_, 0, root_, atoms_->clientList, XCB_ATOM_WINDOW, 0, 4096);
    auto desktopCookie = xcb_get_property(conn_, 0, root_, atoms_->currentDesktop, XCB_ATOM_CARDINAL, 0, 1);
    auto activeCookie = xcb_get_property(conn_, 0, root_, atoms_->activeWindow, XCB_ATOM_WINDOW, 0, 1);
    Reply<xcb_get_property_reply_t> stacking(xcb_get_property_reply(conn_, stackingCookie, nullptr));
    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(conn_, listCookie, nullptr));
    Reply<xcb_get_property_reply_t> desktop(xcb_get_property_reply(conn_, desktopCookie, nullptr));
    Reply<xcb_get_property_reply_t> active(xcb_get_property_reply(conn_, activeCookie, nullptr));
    stacking_ = cardinals(stacking.get());
    // A window manager that keeps only the mapping-order list still gives its clients, if not their stacking.
    if (stacking_.empty()) stacking_ = cardinals(list.get());
    auto d = cardinals(desktop.get());
    // A window manager without desktops sets no such property; it is treated as desktop 0.
    currentDesktop_ = d.empty() ? 0 : d[0];
    auto a = cardinals(active.get());
    const uint32_t newActive = a.empty() ? 0 : a[0];
    // The read can be ahead of the event that reports the change, so the process id is flagged
    // here as well as in handleEvent().
    if (newActive != activeWindow_) activePidDirty_ = true;
    activeWindow_ = newActive;
    rootDirty_ = false;
}

// Reads any number of windows in one batch: nine requests for each are sent before the first reply
// is awaited, so 50 windows cost about one round trip instead of 450. The result has one entry per
// id in the same order, with `exists` false for those that are gone.
std::vector<X11WindowServer::Fetched> X11WindowServer::fetch(const std::vector<uint32_t>& windows,
                                                             uint32_t currentDesktop) {
    struct Cookies {
        xcb_get_property_cookie_t pid, type, state, opacity, extents, desktop;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (uint32_t w : windows) {
        Cookies c;
        c.pid = xcb_get_property(conn_, 0, w, atoms_->wmPid, XCB_ATOM_CARDINAL, 0, 1);
        c.type = xcb_get_property(conn_, 0, w, atoms_->wmWindowType, XCB_ATOM_ATOM, 0, 32);
        c.state = xcb_get_property(conn_, 0, w, atoms_->wmState, XCB_ATOM_ATOM, 0, 32);
        c.opacity = xcb_get_property(conn_, 0, w, atoms_->wmWindowOpacity, XCB_ATOM_CARDINAL, 0, 1);
        c.extents = xcb_get_property(conn_, 0, w, atoms_->frameExtents, XCB_ATOM_CARDINAL, 0, 4);
        c.desktop = xcb_get_property(conn_, 0, w, atoms_->wmDesktop, XCB_ATOM_CARDINAL, 0, 1);
        c.geometry = xcb_get_geometry(conn_, w);
        c.attributes = xcb_get_window_attributes(conn_, w);
        // A window's own geometry is relative to its parent, which may be the window manager's
        // frame; translating its corner gives the position on the root.
        c.origin = xcb_translate_coordinates(conn_, w, root_, 0, 0);
        cookies.push_back(c);
    }
    const double dpr = devicePixelRatio();
    std::vector<Fetched> out;
    out.reserve(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto& c = cookies[i];
        // The nine replies are collected before any is judged, so the early `continue` below
        // leaves none behind in xcb.
        Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(conn_, c.pid, nullptr));
        Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(conn_, c.type, nullptr));
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(conn_, c.state, nullptr));
        Reply<xcb_get_property_reply_t> opacity(xcb_get_property_reply(conn_, c.opacity, nullptr));
        Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(conn_, c.extents, nullptr));
        Reply<xcb_get_property_reply_t> desktop(xcb_get_property_reply(conn_, c.desktop, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(conn_, c.geometry, nullptr));
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(conn_, c.attributes, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(conn_, c.origin, nullptr));

        Fetched f;
        f.window = windows[i];
        f.record.windowID = windows[i];
        // These three fail for a window that no longer exists. Missing properties are ordinary and
        // only leave their defaults.
        if (!geometry || !attributes || !origin) {
            out.push_back(f); // gone
            continue;
        }
        f.exists = true;
        // Zero or a value beyond int32_t leaves the pid unset, and windowCandidates() then drops
        // the window.
        if (auto p = cardinals(pid.get()); !p.empty() && p[0] > 0 && p[0] <= 0x7FFFFFFFu)
            f.record.pid = static_cast<int32_t>(p[0]);

        // Normal windows are on layer 0. Taking the maximum makes the result independent of the
        // order of the atoms: a dock that is also "above" stays at 20.
        int64_t layer = 0;
        for (uint32_t t : cardinals(type.get())) {
            if (t == atoms_->typeDesktop) f.isDesktop = true;
            if (t == atoms_->typeDock) layer = std::max<int64_t>(layer, 20);
            if (t == atoms_->typeNotification || t == atoms_->typeSplash || t == atoms_->typeUtility)
                layer = std::max<int64_t>(layer, 3);
        }
        bool hidden = false, sticky = false;
        for (uint32_t s : cardinals(state.get())) {
            if (s == atoms_->stateHidden) hidden = true;
            if (s == atoms_->stateSticky) sticky = true;
            if (s == atoms_->stateAbove) layer = std::max<int64_t>(layer, 3);
            // Lowers only a window that nothing has raised. "Above" and "below" together give 3 in
            // either order.
            if (s == atoms_->stateBelow && layer == 0) layer = -20;
        }
        f.record.layer = layer;

        // The full 32-bit range stands for 0 to 1, so 0x7FFFFFFF is about 0.5. Without the
        // property alpha stays unset and windowCandidates() takes it as opaque.
        if (auto o = cardinals(opacity.get()); !o.empty()) f.record.alpha = double(o[0]) / double(0xFFFFFFFFu);

        double left = 0, right = 0, top = 0, bottom = 0;
        if (auto e = cardinals(extents.get()); e.size() == 4) {
            left = e[0];
            right = e[1];
            top = e[2];
            bottom = e[3];
        }
        // Grows the client area to the outer frame, then converts to points. A client at (110,
        // 130) of 800x600 with extents 2, 2, 28, 2 gives (108, 102) and 804x630; at a ratio of 2
        // that is (54, 51) and 402x315.
        const double x = origin->dst_x - left, y = origin->dst_y - top;
        const double w = geometry->width + left + right, h = geometry->height + top + bottom;
        f.record.rootBounds = QRectF(x / dpr, y / dpr, w / dpr, h / dpr);

        const auto d = cardinals(desktop.get());
        // A window that names no desktop counts as being on the current one.
        const bool onDesktop = d.empty() || d[0] == kAllDesktops || d[0] == currentDesktop || sticky;
        // Viewable means that the window and its ancestors are mapped; the hidden state covers
        // minimised windows that are kept mapped.
        f.record.isOnScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !hidden && onDesktop;
        out.push_back(f);
    }
    return out;
}

std::vector<WindowCandidate> X11WindowServer::windowCandidates(bool includeOffscreen) {
    if (!isAvailable()) return {};
    pump();
    refreshRoot();
    // stacking_ runs from bottom to top, so [a, b, c] is listed as [c, b, a].
    std::vector<uint32_t> frontToBack(stacking_.rbegin(), stacking_.rend());
    std::vector<WindowCandidate> out;
    for (const auto& f : fetch(frontToBack, currentDesktop_)) {
        // A window without a process id cannot be assigned to an application and is left out, like
        // the desktop.
        if (!f.exists || f.isDesktop || !f.record.pid) continue;
        WindowCandidate c;
        c.pid = *f.record.pid;
        c.layer = f.record.layer;
        c.rootBounds = *f.record.rootBounds;
        c.alpha = f.record.alpha.value_or(1.0);
        c.windowID = f.window;
        c.isOnScreen = *f.record.isOnScreen;
        if (includeOffscreen || c.isOnScreen) out.push_back(c);
    }
    // Events that came in with the replies are already off the socket, so the notifier would not
    // fire for them.
    pump();
    return out;
}

uint32_t X11WindowServer::findFrame(uint32_t window) {
    // The top-level ancestor (the child of the root) is the window manager's frame when it reparents.
    uint32_t current = window;
    // Each step is a round trip, and the walk gives up after eight levels. For root, frame 9,
    // client 5 the second step returns 9.
    for (int depth = 0; depth < 8; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, current), nullptr));
        if (!tree) return 0;
        // A window directly under the root has no frame, which is reported as 0, as is one that
        // vanished during the walk.
        if (tree->parent == root_ || tree->parent == 0) return current == window ? 0 : current;
        current = tree->parent;
    }
    return 0;
}

// Setting the mask replaces this connection's earlier one, so both bits go together. The request
// is not checked: if the window is gone, the error arrives as an event of type 0, which
// handleEvent() ignores.
void X11WindowServer::watch(uint32_t window) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
    watched_.insert(window);
}

std::optional<WindowRecord> X11WindowServer::window(uint32_t windowID) {
    if (!isAvailable() || windowID == 0) return std::nullopt;
    pump();
    // A first question creates the entry, and a new entry starts out dirty, so it is fetched
    // below.
    auto& entry = cache_[windowID];
    if (entry.dirty) {
        if (!watched_.count(windowID)) {
            // Watch first, then read: a change that lands in between still marks the entry stale.
            watch(windowID);
            entry.frame = findFrame(windowID);
            if (entry.frame) watch(entry.frame);
        }
        // Cleared before the read, so that an event drained afterwards can mark the entry stale
        // again.
        entry.dirty = false;
        refreshRoot();
        auto fetched = fetch({windowID}, currentDesktop_);
        if (fetched.empty() || !fetched[0].exists) {
            entry.record.reset();
        } else {
            entry.record = fetched[0].record;
            entry.isDesktop = fetched[0].isDesktop;
            // A new frame after the window manager reparented the window.
            if (uint32_t frame = findFrame(windowID); frame != entry.frame) {
                entry.frame = frame;
                if (frame && !watched_.count(frame)) watch(frame);
            }
        }
        pump();
    }
    if (!entry.record || entry.isDesktop) return std::nullopt;
    return entry.record;
}

// Goes by the window manager's client list, so a window it does not manage, such as a popup menu,
// is reported as absent even where window() finds it.
bool X11WindowServer::windowExists(uint32_t windowID) {
    if (!isAvailable() || windowID == 0) return false;
    pump();
    refreshRoot();
    return std::find(stacking_.begin(), stacking_.end(), windowID) != stacking_.end();
}

// The process id is read once for each change of the active window and then answered from
// activePid_. It is empty when no window is active or the active one names no process.
std::optional<int32_t> X11WindowServer::frontmostPID() {
    if (!isAvailable()) return std::nullopt;
    pump();
    refreshRoot();
    if (activePidDirty_) {
        activePidDirty_ = false;
        activePid_.reset();
        if (activeWindow_) {
            auto cookie = xcb_get_property(conn_, 0, activeWindow_, atoms_->wmPid, XCB_ATOM_CARDINAL, 0, 1);
            Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(conn_, cookie, nullptr));
            if (auto p = cardinals(r.get()); !p.empty() && p[0] > 0 && p[0] <= 0x7FFFFFFFu)
                activePid_ = static_cast<int32_t>(p[0]);
            // Watched so that a later change of its process id reaches handleEvent().
            if (!watched_.count(activeWindow_)) watch(activeWindow_);
        }
    }
    return activePid_;
}

} // namespace vo
