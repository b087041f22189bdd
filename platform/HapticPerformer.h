#pragma once
#include <functional>
#include <string_view>

namespace vo {

// The trackpad's feedback patterns, numbered as the haptic system numbers them.
enum class HapticPattern : int { generic = 0, alignment = 1, levelChange = 2 };

// When a requested tap is played: at the system's default time, now, or after the next drawing.
enum class HapticPerformanceTime : int { defaultTime = 0, now = 1, drawCompleted = 2 };

// The system's haptic performer. Used on the main thread only. On hardware without haptics the requests are
// ignored and nothing is reported back.
class HapticPerformer {
public:
    virtual ~HapticPerformer() = default;
    // Whether a device that can tap is present.
    virtual bool hasDevice() const = 0;
    virtual void perform(HapticPattern pattern, HapticPerformanceTime time) = 0;
};

// Linux has no trackpad haptic interface: no device, and a request only leaves a line in the verbose log.
class LinuxHapticPerformer final : public HapticPerformer {
public:
    using DebugLog = std::function<void(std::string_view)>;
    explicit LinuxHapticPerformer(DebugLog debugLog = {});
    bool hasDevice() const override { return false; }
    void perform(HapticPattern pattern, HapticPerformanceTime time) override;

private:
    DebugLog debugLog_;
};

} // namespace vo
