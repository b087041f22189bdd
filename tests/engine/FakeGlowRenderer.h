#pragma once
#include "engine/playback/GlowRenderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vo::test {

// A renderer without a GPU: it records what the session asks of it. Each glow's overlays share one record.
class FakeGlowRenderer final : public GlowRenderer {
public:
    struct Overlays {
        std::vector<GlowFrameValues> frames;
        std::vector<double> alphas; // every alpha the windows were given, frame by frame
        bool closed = false;
        std::optional<WindowLocator::TrackedWindow> windowTarget;
        int generation = 0;                      // 0 at start, counted up by each rebuild
        std::function<void()> onDeferredPresent; // what the session runs when a kept frame reaches the screen
    };

    bool environmentFails = false;
    bool itemsEmpty = false;
    bool rebuildEmpty = false;
    bool presents = true; // frames reach the screen
    // Frames that do not reach the screen are still on their way (a window being mapped on a loaded desktop); the
    // test presents the kept one through `Overlays::onDeferredPresent`.
    bool framesPending = false;
    int framesPerSecond = 60;
    // What the overlays answer when asked whether their last frame needs the screen's rate (a moving pointer).
    bool needsScreenRate = true;
    // Taken up during the next frame, as when the pointer ribbon moves to a screen with another rate.
    std::optional<int> framesPerSecondFromNextFrame;
    std::vector<std::shared_ptr<Overlays>> made; // in creation order, rebuilds included
    int environments = 0;

    std::unique_ptr<GlowEnvironment> makeEnvironment(const std::vector<RGB>& colors,
                                                     const ScreenEdgeGlowActuator::Options&) override {
        if (environmentFails || colors.empty()) return nullptr;
        ++environments;
        return std::make_unique<Environment>(*this);
    }

    int openCount() const {
        int n = 0;
        for (auto& o : made) n += o->closed ? 0 : 1;
        return n;
    }

private:
    class Items final : public GlowOverlays {
    public:
        Items(FakeGlowRenderer& r, std::shared_ptr<Overlays> rec) : r_(r), rec_(std::move(rec)) {}
        bool isEmpty() const override { return false; }
        int maxFramesPerSecond() const override { return r_.framesPerSecond; }
        int64_t renderFrame(const GlowFrameValues& f) override {
            if (r_.framesPerSecondFromNextFrame) {
                r_.framesPerSecond = *r_.framesPerSecondFromNextFrame;
                r_.framesPerSecondFromNextFrame.reset();
            }
            rec_->frames.push_back(f);
            rec_->alphas.push_back(f.opacity);
            return r_.presents ? 1 : 0;
        }
        void setOnDeferredPresent(std::function<void()> callback) override {
            rec_->onDeferredPresent = std::move(callback);
        }
        bool framePending() const override { return r_.framesPending && !r_.presents && !rec_->closed; }
        bool needsScreenRate() const override { return r_.needsScreenRate; }
        void setAlpha(double a) override { rec_->alphas.push_back(a); }
        void close() override { rec_->closed = true; }

    private:
        FakeGlowRenderer& r_;
        std::shared_ptr<Overlays> rec_;
    };

    class Environment final : public GlowEnvironment {
    public:
        explicit Environment(FakeGlowRenderer& r) : r_(r) {}
        std::unique_ptr<GlowOverlays> makeItems(DisplayTarget, AuraShape, const std::optional<SurfaceList>&,
                                                const std::optional<WindowLocator::TrackedWindow>& target) override {
            if (r_.itemsEmpty || (builds_ > 0 && r_.rebuildEmpty)) return nullptr;
            auto rec = std::make_shared<Overlays>();
            rec->windowTarget = target;
            rec->generation = builds_++;
            r_.made.push_back(rec);
            return std::make_unique<Items>(r_, rec);
        }

    private:
        FakeGlowRenderer& r_;
        int builds_ = 0;
    };
};

} // namespace vo::test
