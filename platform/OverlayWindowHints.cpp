#include "platform/OverlayWindowHints.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vo {

namespace {

xcb_connection_t* applicationConnection() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The child of the root window that holds `window` (the window itself when nothing reparented it), or none.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window) {
    constexpr int kMaxDepth = 8; // window managers nest a client a frame or two deep
    for (int depth = 0; depth < kMaxDepth && window != XCB_WINDOW_NONE; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree) return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root) return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}

// Restacks the overlay just above or below the sibling; without the sibling (none, the overlay itself, or gone
// since it was looked up) above every window.
void stackBySibling(xcb_connection_t* c, xcb_window_t overlay, xcb_window_t sibling, uint32_t mode) {
    if (sibling != XCB_WINDOW_NONE && sibling != overlay) {
        const uint32_t values[] = {sibling, mode};
        // Checked: a sibling that has gone is answered by going on top.
        xcb_generic_error_t* error = xcb_request_check(
            c,
            xcb_configure_window_checked(c, overlay, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values));
        if (!error) return;
        std::free(error);
    }
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, overlay, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c);
}

} // namespace

void stackOverlayAbove(std::uint64_t overlayWindow, std::uint64_t targetWindow) {
    xcb_connection_t* c = applicationConnection();
    if (!c || overlayWindow == 0) return;
    const auto overlay = static_cast<xcb_window_t>(overlayWindow);
    const xcb_window_t sibling = targetWindow ? topLevelOf(c, static_cast<xcb_window_t>(targetWindow)) : 0;
    stackBySibling(c, overlay, sibling, XCB_STACK_MODE_ABOVE);
}

void stackOverlayBelow(std::uint64_t overlayWindow, std::uint64_t upperOverlay) {
    xcb_connection_t* c = applicationConnection();
    if (!c || overlayWindow == 0) return;
    stackBySibling(c, static_cast<xcb_window_t>(overlayWindow), static_cast<xcb_window_t>(upperOverlay),
                   XCB_STACK_MODE_BELOW);
}

void markOverlayWindowSticky(std::uint64_t windowNumber) {
    xcb_connection_t* c = windowNumber ? applicationConnection() : nullptr;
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
