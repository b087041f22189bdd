#pragma once
#include <cstdint>

namespace vo {

// Asks the window manager to keep an overlay on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and the
// sticky state), above other windows and out of the taskbar and pager. Call it on a created window before it is
// first shown: the hints go out on the application's own display connection, ahead of its map request. Does
// nothing off X11 or for window number 0.
void markOverlayWindowSticky(std::uint64_t windowNumber);

} // namespace vo
