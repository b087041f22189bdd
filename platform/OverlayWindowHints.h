#pragma once
#include <cstdint>

namespace vo {

// Asks the window manager to keep an overlay on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and the
// sticky state), above other windows and out of the taskbar and pager. Call it on a created window before it is
// first shown: the hints go out on the application's own display connection, ahead of its map request. Does
// nothing off X11 or for window number 0.
void markOverlayWindowSticky(std::uint64_t windowNumber);

// Restacks an overlay that the window manager does not manage just above the top-level window (the frame the
// window manager put around it) that holds `targetWindow`, so that the overlay covers that window and is covered
// by whatever covers it. Without a target, or when the target is gone, the overlay goes above every window.
// Does nothing off X11 or for overlay number 0.
void stackOverlayAbove(std::uint64_t overlayWindow, std::uint64_t targetWindow);

// Restacks an unmanaged overlay directly below another unmanaged overlay of this application. When that one is
// gone, the overlay goes above every window instead. A request that changes nothing is not passed on to the
// compositor, which would otherwise repaint both windows. Does nothing off X11 or for overlay number 0.
void stackOverlayBelow(std::uint64_t overlayWindow, std::uint64_t upperOverlay);

} // namespace vo
