/*
 * Opens an xcb connection and finds the root window of the screen that the display name selects.
 */
#include "platform/X11Connection.h"

#include <xcb/xcb.h>

namespace vo::x11 {

Connection connect(const char* displayName) {
    Connection c;
    int screenNumber = 0;
    c.conn = xcb_connect(displayName, &screenNumber);
    // xcb_connect() answers an object even when it fails, so the error check decides, and that
    // object must still be disconnected.
    if (!c.conn || xcb_connection_has_error(c.conn)) {
        if (c.conn) xcb_disconnect(c.conn);
        c.conn = nullptr;
        return c;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c.conn));
    // Screens can only be walked in order, so screen 2 takes two steps.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    c.root = it.data->root;
    return c;
}

} // namespace vo::x11
