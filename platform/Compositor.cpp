/*
 * Tells whether windows are composited: the Qt platform name settles it, except under X11, where a
 * short-lived connection looks for a compositing manager.
 */
#include "platform/Compositor.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace vo {
namespace {

bool x11HasCompositingManager() {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (!c) return false;
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
        // The selection is named after the screen: screen 0 gives "_NET_WM_CM_S0".
        const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
        // The atom is requested only if it already exists. No atom means that nobody has used the
        // name, so no manager can own it.
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_WINDOW_NONE;
            // xcb replies belong to the caller; free accepts the null of a failed request.
            std::free(owner);
        }
        std::free(atom);
    }
    // A connection in error must be released too.
    xcb_disconnect(c);
    return owned;
}

class SystemCompositorProbe final : public CompositorProbe {
public:
    bool isCompositing() const override {
        const QString platform = QGuiApplication::platformName();
        if (platform.startsWith(QLatin1String("wayland"))) return true;
        if (platform != QLatin1String("xcb")) return false;
        return x11HasCompositingManager();
    }
};

} // namespace

const CompositorProbe& CompositorProbe::system() {
    static const SystemCompositorProbe probe;
    return probe;
}

} // namespace vo
