/*
 * Asks the X server for the active window and turns that window's properties into an application
 * identity. A query opens the connection if there is none, finds the window, sends the requests
 * for its process ID, class and desktop ID together, then gathers the answers into traits that
 * applicationIdentity maps to an identifier. The connection is kept between queries and replaced
 * once it reports an error. A property that can't be read leaves its trait empty and doesn't fail
 * the query.
 */
#include "platform/FrontmostApplication.h"
#include "platform/ApplicationAliases.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

namespace vo {

namespace {

// Prefers the file name behind /proc/<pid>/exe. When that link can't be read, as is usual for
// another user's process, it falls back to comm, which the kernel cuts to 15 characters.
std::string processName(std::int32_t pid) {
    if (pid <= 0) return {};
    const std::string base = "/proc/" + std::to_string(pid);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink(base + "/exe", ec);
    if (!ec && exe.has_filename()) {
        std::string name = exe.filename().string();
        // A replaced executable reads "name (deleted)".
        if (auto cut = name.find(" (deleted)"); cut != std::string::npos) name.resize(cut);
        if (!name.empty()) return name;
    }
    std::ifstream comm(base + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Takes ownership of the reply and frees it; a null reply gives an empty string. The value comes
// with a length and need not end in a NUL, so the text is built from the length and then cut at
// the first NUL, if there is one.
std::string propertyText(xcb_get_property_reply_t* reply) {
    if (!reply) return {};
    const int length = xcb_get_property_value_length(reply);
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)), size_t(std::max(length, 0)));
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    free(reply);
    return text;
}

} // namespace

struct X11FrontmostApplication::Connection {
    xcb_connection_t* xcb = nullptr;
    int screen = 0;
    xcb_ewmh_connection_t ewmh{};
    xcb_atom_t gtkApplicationID = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;

    ~Connection() {
        if (ewmh.connection) xcb_ewmh_connection_wipe(&ewmh);
        if (xcb) xcb_disconnect(xcb);
    }

    static Connection* open() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr; // Wayland without X11: nothing to ask
        auto* c = new Connection;
        c->xcb = xcb_connect(nullptr, &c->screen);
        // xcb_connect reports failure through an error state, not a null pointer, and even a
        // failed connection must be disconnected, which the destructor does.
        if (xcb_connection_has_error(c->xcb)) {
            delete c;
            return nullptr;
        }
        auto* cookies = xcb_ewmh_init_atoms(c->xcb, &c->ewmh);
        if (!xcb_ewmh_init_atoms_replies(&c->ewmh, cookies, nullptr)) {
            // Makes the destructor skip the EWMH wipe, since the atoms were not set up.
            c->ewmh.connection = nullptr;
            delete c;
            return nullptr;
        }
        auto intern = [c](const char* name) {
            // The 0 asks the server to create the atom if it doesn't exist yet, so NONE remains
            // only when the request fails.
            auto cookie = xcb_intern_atom(c->xcb, 0, uint16_t(std::strlen(name)), name);
            xcb_atom_t atom = XCB_ATOM_NONE;
            if (auto* r = xcb_intern_atom_reply(c->xcb, cookie, nullptr)) {
                atom = r->atom;
                free(r);
            }
            return atom;
        };
        c->gtkApplicationID = intern("_GTK_APPLICATION_ID");
        c->kdeDesktopFile = intern("_KDE_NET_WM_DESKTOP_FILE");
        return c;
    }
};

X11FrontmostApplication::X11FrontmostApplication() = default;

X11FrontmostApplication::~X11FrontmostApplication() { delete connection_; }

std::optional<RunningApplication> X11FrontmostApplication::frontmostApplication() const {
    if (connection_ && xcb_connection_has_error(connection_->xcb)) {
        delete connection_; // the server went away; try a fresh connection
        connection_ = nullptr;
    }
    if (!connection_) connection_ = Connection::open();
    if (!connection_) return std::nullopt;
    auto& c = *connection_;

    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(&c.ewmh, xcb_ewmh_get_active_window(&c.ewmh, c.screen), &active, nullptr) ||
        active == XCB_WINDOW_NONE)
        return std::nullopt;

    // Ask everything about the window at once: one round trip.
    auto pidCookie = xcb_ewmh_get_wm_pid(&c.ewmh, active);
    auto classCookie = xcb_icccm_get_wm_class(c.xcb, active);
    // The length counts 32-bit units, so up to 1024 bytes are read.
    auto gtkCookie = xcb_get_property(c.xcb, 0, active, c.gtkApplicationID, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    auto kdeCookie = xcb_get_property(c.xcb, 0, active, c.kdeDesktopFile, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);

    RunningApplication app;
    uint32_t pid = 0;
    // A value beyond INT32_MAX would turn negative in the cast; pid then stays 0, for which
    // processName returns an empty name.
    if (xcb_ewmh_get_wm_pid_reply(&c.ewmh, pidCookie, &pid, nullptr) && pid <= uint32_t(INT32_MAX))
        app.pid = std::int32_t(pid);

    LinuxApplicationTraits traits;
    xcb_icccm_get_wm_class_reply_t wmClass;
    if (xcb_icccm_get_wm_class_reply(c.xcb, classCookie, &wmClass, nullptr)) {
        // The names point into the reply, so they are copied before the wipe below releases it.
        if (wmClass.class_name) traits.wmClass = wmClass.class_name;
        if (wmClass.instance_name) traits.wmInstance = wmClass.instance_name;
        xcb_icccm_get_wm_class_reply_wipe(&wmClass);
    }
    traits.desktopID = propertyText(xcb_get_property_reply(c.xcb, gtkCookie, nullptr));
    // Collected even when the GTK property has already given an ID, so that this reply is freed
    // too; the GTK value wins.
    const std::string kde = propertyText(xcb_get_property_reply(c.xcb, kdeCookie, nullptr));
    if (traits.desktopID.empty()) traits.desktopID = kde;
    traits.processName = processName(app.pid);
    app.bundleIdentifier = applicationIdentity(traits);
    return app;
}

const FrontmostApplicationSource& FrontmostApplicationSource::system() {
    static X11FrontmostApplication source;
    return source;
}

} // namespace vo
