#pragma once
#include <QPointF>
#include <functional>

namespace vo {

enum class InputKind { key, mouseDown, scroll };

// A global pointer-button or scroll event, as an event monitor sees it.
struct PointerInputEvent {
    bool isScroll = false;
    // Non-zero for the inertia after a scroll gesture; X11 reports none, so it stays 0 there.
    int momentumPhase = 0;
};

// The user's input across the whole desktop: how long ago each kind of input happened, where the pointer is,
// and global mouse-down and scroll events as they happen.
class InputMonitor {
public:
    virtual ~InputMonitor() = default;
    // Seconds since the last input of that kind; +infinity when none has been seen.
    virtual double secondsSinceLast(InputKind kind) = 0;
    // Pointer location in points, screen coordinates with the origin at the bottom left.
    virtual QPointF pointerLocation() = 0;
    // Called on the main thread for every mouse-down (any button) and scroll event. Answers a removal token.
    virtual int addPointerObserver(std::function<void(const PointerInputEvent&)> callback) = 0;
    virtual void removePointerObserver(int token) = 0;
};

} // namespace vo
