#pragma once
#include "platform/WindowServer.h"

#include <map>
#include <memory>
#include <set>

class QObject;
class QSocketNotifier;
struct xcb_connection_t;

namespace vo {

// The window server of an X11 session, read through EWMH: the stacking client list, each client's process,
// type, state, opacity, frame extents and desktop. It keeps its own connection to the X server so that it can
// watch the root window (active window, stacking, current desktop) and the windows it was asked about; one
// window's record is cached and refetched only after the server reported a change, so asking for it every
// frame costs nothing while it stands still and one batched round trip while it moves.
//
// Without an X server (a Wayland session without XWayland, or no display at all) it is unavailable and
// answers every query with nothing.
class X11WindowServer final : public WindowServer {
public:
    // `displayName` as for xcb_connect; empty means $DISPLAY.
    explicit X11WindowServer(const char* displayName = nullptr);
    ~X11WindowServer() override;
    X11WindowServer(const X11WindowServer&) = delete;
    X11WindowServer& operator=(const X11WindowServer&) = delete;

    bool isAvailable() override;
    std::vector<WindowCandidate> windowCandidates(bool includeOffscreen) override;
    std::optional<WindowRecord> window(uint32_t windowID) override;
    bool windowExists(uint32_t windowID) override;
    std::optional<double> mainScreenHeight() override;
    std::optional<int32_t> frontmostPID() override;
    int addActivationObserver(std::function<void()> callback) override;
    void removeActivationObserver(int token) override;

    // The session's window server (created on first use, on the main thread).
    static WindowServer& system();

private:
    struct Atoms;
    struct Fetched;
    struct CacheEntry {
        std::optional<WindowRecord> record; // absent: the window is gone
        bool isDesktop = false;
        uint32_t frame = 0; // the window manager's frame around the client, if any
        bool dirty = true;
    };

    void pump();
    void handleEvent(void* event);
    void markDirty(uint32_t window);
    void refreshRoot();
    std::vector<Fetched> fetch(const std::vector<uint32_t>& windows, uint32_t currentDesktop);
    uint32_t findFrame(uint32_t window);
    void watch(uint32_t window);
    void notifyActivation();
    double devicePixelRatio() const;

    xcb_connection_t* conn_ = nullptr;
    uint32_t root_ = 0;
    std::unique_ptr<Atoms> atoms_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<QSocketNotifier> notifier_;

    bool rootDirty_ = true;
    std::vector<uint32_t> stacking_; // bottom to top, as the server keeps it
    uint32_t currentDesktop_ = 0;
    uint32_t activeWindow_ = 0;
    std::optional<int32_t> activePid_;
    bool activePidDirty_ = true;

    std::map<uint32_t, CacheEntry> cache_;
    std::set<uint32_t> watched_;
    std::map<int, std::function<void()>> observers_;
    int nextToken_ = 0;
    bool activationQueued_ = false;
};

} // namespace vo
