// The physical floor of "a process asks, a popup shows": a resident X client that keeps one 300×60 window,
// created up front and unmapped, and maps it (filled with one colour) when a line "show" arrives on its standard
// input, which the side-by-side benchmark connects to a socket; "hide" unmaps it. Anything slower than this on
// the same desktop is work of the program, not of the X server or the compositor.
//   resident_popup X Y   (the window's top-left corner on the root window)
// It answers "ready" on its standard output once the window exists, and exits at the end of its input.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: resident_popup X Y\n");
        return 2;
    }
    const auto x = static_cast<std::int16_t>(std::atoi(argv[1]));
    const auto y = static_cast<std::int16_t>(std::atoi(argv[2]));
    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "resident_popup: cannot connect to the X server\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_window_t window = xcb_generate_id(conn);
    // Override-redirect, like a notification bubble: no window manager round trip; the background pixel makes
    // the X server paint the window the moment it is mapped.
    const std::uint32_t values[] = {0x285577u, 1u, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, x, y, 300, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(conn);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        if (!std::strncmp(line, "show", 4))
            xcb_map_window(conn, window);
        else if (!std::strncmp(line, "hide", 4))
            xcb_unmap_window(conn, window);
        xcb_flush(conn);
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) std::free(event);
    }
    xcb_disconnect(conn);
    return 0;
}
