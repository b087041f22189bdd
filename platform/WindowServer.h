#pragma once
#include <QRectF>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vo {

// One entry of the window server's list, in the server's order (front to back).
// Bounds are in points with the origin at the top left of the primary screen, y growing downwards.
struct WindowCandidate {
    int32_t pid = 0;         // owning process, always at least 1
    int64_t layer = 0;       // 0: ordinary application windows; above 0: kept above; below 0: kept below
    QRectF rootBounds;       // frame including the window manager's decorations
    double alpha = 1.0;      // 0...1
    uint32_t windowID = 0;   // 0 when the server reported none
    bool isOnScreen = false; // mapped, not hidden, on the current desktop (or sticky)

    friend bool operator==(const WindowCandidate&, const WindowCandidate&) = default;
};

// What the server answers about one window asked for by its number. Missing values stay empty.
struct WindowRecord {
    uint32_t windowID = 0;
    std::optional<int32_t> pid;
    std::optional<QRectF> rootBounds;
    std::optional<double> alpha;
    std::optional<bool> isOnScreen;
    int64_t layer = 0;
};

// The desktop's window server: the window list, single windows, the primary screen's height used to flip
// coordinates, and the frontmost application with its changes. Main thread only; nothing here blocks for
// long (a handful of batched requests at most).
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // False when the session has no window list at all (a Wayland session without X11): every query then
    // answers empty, absent or false.
    virtual bool isAvailable() = 0;

    // Every managed window, front to back, desktop elements excluded; with includeOffscreen false only those
    // on screen.
    virtual std::vector<WindowCandidate> windowCandidates(bool includeOffscreen) = 0;

    // One window by number; cheap enough to ask once per drawn frame.
    virtual std::optional<WindowRecord> window(uint32_t windowID) = 0;

    // Whether the server still knows the window (minimised windows included).
    virtual bool windowExists(uint32_t windowID) = 0;

    // Height in points of the primary screen, whose top-left corner is the origin of the bounds above.
    virtual std::optional<double> mainScreenHeight() = 0;

    // The process of the frontmost (active) application, if any.
    virtual std::optional<int32_t> frontmostPID() = 0;

    // Called on the main thread whenever the active window changes. Answers a token for removal.
    virtual int addActivationObserver(std::function<void()> callback) = 0;
    virtual void removeActivationObserver(int token) = 0;
};

} // namespace vo
