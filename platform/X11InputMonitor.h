#pragma once
#include "platform/InputMonitor.h"
#include "platform/MediaClock.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QSocketNotifier;
struct xcb_connection_t;

namespace vo {

// The user's input on an X11 desktop. XInput2 raw events on the root window report every key press, button
// press and scroll of every device, whichever window has the focus; the time each kind last happened is kept
// from them. Without XInput2 the XScreenSaver extension's idle time (time since any input) stands in for every
// kind. Without an X server nothing is ever seen.
class X11InputMonitor final : public InputMonitor {
public:
    explicit X11InputMonitor(const MediaClock& clock = MonotonicClock::shared(), const char* displayName = nullptr);
    ~X11InputMonitor() override;
    X11InputMonitor(const X11InputMonitor&) = delete;
    X11InputMonitor& operator=(const X11InputMonitor&) = delete;

    double secondsSinceLast(InputKind kind) override;
    QPointF pointerLocation() override;
    // The pointer in global points (origin bottom left), also for the renderer's pointer ribbon.
    static QPointF currentPointerLocation();
    int addPointerObserver(std::function<void(const PointerInputEvent&)> callback) override;
    void removePointerObserver(int token) override;

    bool isConnected() const { return conn_ != nullptr; }
    bool hasRawEvents() const { return xiOpcode_ >= 0; }

    static InputMonitor& system();

private:
    void pump();
    void deliverPending();

    const MediaClock& clock_;
    xcb_connection_t* conn_ = nullptr;
    uint32_t root_ = 0;
    int xiOpcode_ = -1;
    bool hasScreenSaver_ = false;
    std::map<InputKind, double> last_;
    std::vector<PointerInputEvent> pending_;
    bool deliveryQueued_ = false;
    std::map<int, std::function<void(const PointerInputEvent&)>> observers_;
    int nextToken_ = 0;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vo
