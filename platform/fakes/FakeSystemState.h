/*
 * Holds system settings as public fields that a test may change at any time; the getters read them
 * afresh on each call.
 */
#pragma once
#include "platform/SystemState.h"

namespace vo {

class FakeLowPowerMode final : public LowPowerMode {
public:
    explicit FakeLowPowerMode(bool on = false) : on(on) {}
    bool isLowPowerModeEnabled() const override { return on; }
    bool on;
};

class FakeDesktopSettings final : public DesktopSettings {
public:
    bool reduceMotion = false;
    bool dark = false;
    bool reduceMotionEnabled() const override { return reduceMotion; }
    bool prefersDarkAppearance() const override { return dark; }
};

} // namespace vo
