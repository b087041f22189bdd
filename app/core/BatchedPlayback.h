#pragma once
#include "app/core/StorePorts.h"
#include "platform/TaskGroup.h"

#include <functional>
#include <optional>

namespace vo {

// The playback service as the store sees it while a burst of signals is taken in: every glow asked for inside a
// batch is accepted, but only the last one lights, when the batch ends. Played one after the other, each would
// have replaced the one before within the same turn of the event loop, before a frame of it could be seen, and
// each would have cost the set-up and first frame of a glow. A replaced glow ends as a replaced glow does: its
// completion runs later, on the scheduler. Outside a batch every call goes straight through.
class BatchedPlayback final : public GlowPlaybackPort {
public:
    BatchedPlayback(GlowPlaybackPort& inner, TaskScheduler& scheduler) : inner_(inner), tasks_(scheduler) {}
    ~BatchedPlayback() override;

    // A batch lasts as long as this object; batches nest, and the outermost one's end lights the last glow.
    class Batch {
    public:
        explicit Batch(BatchedPlayback& playback) : playback_(playback) { ++playback_.depth_; }
        ~Batch() {
            if (--playback_.depth_ == 0) playback_.lightDeferred();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        BatchedPlayback& playback_;
    };

    bool isActive() const override { return deferred_.has_value() || inner_.isActive(); }
    bool play(const GlowOptions& options, bool holdUntilFocused, bool interactionHold, std::function<void()> onComplete,
              std::function<void()> onUnavailable, double maxHoldSeconds) override;
    void dismissActive(bool fade) override;
    void pauseForSleep() override;
    void resumeAfterWake() override;

    bool inBatch() const { return depth_ > 0; }

private:
    // The glow waiting to light goes to the engine now; when it cannot start, it reports itself unavailable.
    void lightDeferred();
    // Runs a callback of a glow that never reached the engine, after the current call has returned (never once
    // this object is gone).
    void later(std::function<void()> callback);

    GlowPlaybackPort& inner_;
    TaskGroup tasks_;
    std::optional<GlowPlayRequest> deferred_;
    int depth_ = 0;
};

} // namespace vo
