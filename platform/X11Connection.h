#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace vo::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// An xcb reply (or error), freed with free() as xcb requires.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Connection {
    xcb_connection_t* conn = nullptr; // null when the display could not be reached
    uint32_t root = 0;                // the root window of the connection's default screen
};

// Opens a connection of our own to the display (null name: $DISPLAY). A failed connection is closed and
// returned as null, so callers only test `conn`.
Connection connect(const char* displayName);

} // namespace vo::x11
