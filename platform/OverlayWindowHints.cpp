#include "platform/OverlayWindowHints.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vo {

void markOverlayWindowSticky(std::uint64_t windowNumber) {
    if (windowNumber == 0 || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const char* names[] = {"_NET_WM_DESKTOP",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_STICKY",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER"};
    constexpr std::size_t count = sizeof names / sizeof names[0];
    std::array<xcb_intern_atom_cookie_t, count> cookies{};
    for (std::size_t i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, count> atoms{};
    for (std::size_t i = 0; i < count; ++i) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        if (atoms[i] == XCB_ATOM_NONE) return;
    }
    const auto window = static_cast<xcb_window_t>(windowNumber);
    const uint32_t allDesktops = 0xFFFFFFFFu;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms[0], XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // Appended: the toolkit merges its own states (above, for a stays-on-top window) into this list when it maps.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atoms[1], XCB_ATOM_ATOM, 32, 4, &atoms[2]);
    xcb_flush(c);
}

} // namespace vo
