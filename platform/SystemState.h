#pragma once

namespace vo {

// The system's low-power (power-saver) state. Answers from a cache that the real implementation keeps current
// asynchronously, so asking never blocks.
class LowPowerMode {
public:
    virtual ~LowPowerMode() = default;
    virtual bool isLowPowerModeEnabled() const = 0;

    // The real state (power-profiles-daemon); off until the daemon has answered, and off without it.
    static const LowPowerMode& system();
};

// The desktop's accessibility and appearance settings. Answers from a cache kept current asynchronously.
class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;
    // The user asked the desktop to reduce motion (animations turned off).
    virtual bool reduceMotionEnabled() const = 0;
    // The user asked the desktop for a dark appearance.
    virtual bool prefersDarkAppearance() const = 0;

    // The real settings (the desktop portal); both off until the portal has answered, and off without it.
    static const DesktopSettings& system();
};

} // namespace vo
