#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vo {

// A running application as the engine's rules see it: its process and its identity, spelled like the
// application identifiers in our tables (see ApplicationAliases.h).
struct RunningApplication {
    std::int32_t pid = 0;         // 0 when the window did not name its process
    std::string bundleIdentifier; // empty when the application could not be identified
    bool operator==(const RunningApplication&) const = default;
};

// The application that owns the active window.
class FrontmostApplicationSource {
public:
    virtual ~FrontmostApplicationSource() = default;
    // Absent when there is no active window or the session cannot tell (Wayland without X11).
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    // The real one: X11 (EWMH) when a display is reachable, otherwise always absent.
    static const FrontmostApplicationSource& system();
};

// X11: _NET_ACTIVE_WINDOW → _NET_WM_PID → the process, identified through the alias table. Uses its own
// connection to the X server, opened on first use; each question is a few local round trips.
class X11FrontmostApplication final : public FrontmostApplicationSource {
public:
    X11FrontmostApplication();
    ~X11FrontmostApplication() override;
    X11FrontmostApplication(const X11FrontmostApplication&) = delete;
    X11FrontmostApplication& operator=(const X11FrontmostApplication&) = delete;

    std::optional<RunningApplication> frontmostApplication() const override;

private:
    struct Connection;
    mutable Connection* connection_ = nullptr;
};

} // namespace vo
