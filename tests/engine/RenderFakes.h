/*
 * Lets the render code run without a GPU or a real window system, recording what it asks for so
 * that tests can check it. `FakeDesktop` owns the fakes and hands them to the renderer through
 * `services()`; `environmentFor()` builds an environment from them. Overlay windows then come from
 * the fake factory, and frames drawn into them end up in the fake device's records. Tests steer
 * the outcome by changing the public fields before or between calls. The desktop must outlive
 * whatever was built from it, because the services point back into it.
 */
#pragma once
// Test doubles of the renderer's GPU and overlay windows, and a desktop made of fakes around them.
#include "engine/render/GlBorderAura.h"
#include "platform/fakes/FakeCompositorProbe.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeScreenSource.h"
#include "platform/fakes/FakeSystemState.h"
#include "platform/fakes/FakeWindowServer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vo::test {

// Failures are chosen through the fields: a false flag or a filled error makes the matching call
// fail. The counters go up on failing calls too, so a test can tell an attempt that failed from
// one that was never made.
class FakeGpuDevice final : public GlBorderAura::GpuDevice {
public:
    std::uint64_t id = 7;
    bool contextOK = true;
    std::optional<std::string> compileError;
    bool functionsPresent = true;
    std::optional<std::string> linkError;
    int compiles = 0;
    int queues = 0;
    int programs = 0;
    int edrAttempts = 0;
    int frames = 0;
    AuraLayout::Uniforms lastUniforms;
    PointerTrailBuffer lastTrail;
    struct Drawn {
        AuraLayout::Uniforms uniforms;
        PointerTrailBuffer trail;
    };
    std::vector<Drawn> drawn; // every frame drawn, in order
    // The last `n` frames drawn (one frame of an `n`-item glow).
    std::vector<Drawn> lastDrawn(std::size_t n) const {
        // `n` is limited to the number of frames drawn, so asking for 5 after 3 frames returns
        // those 3 instead of stepping before the start of the vector.
        return std::vector<Drawn>(drawn.end() - static_cast<std::ptrdiff_t>(std::min(n, drawn.size())), drawn.end());
    }

    std::uint64_t contextID() const override { return id; }
    bool createContext() override {
        ++queues;
        return contextOK;
    }
    std::optional<std::string> compileShaders(std::string_view) override {
        ++compiles;
        return compileError;
    }
    bool hasFunction(std::string_view) const override { return functionsPresent; }
    std::optional<std::string> linkProgram(int pixelFormat) override {
        // The extended-range format takes its own path: it always fails, counts in `edrAttempts`
        // and leaves `programs` and `linkError` out of it. A test can therefore break the standard
        // link without touching this one.
        if (pixelFormat == GlBorderAura::formatRGBA16F) {
            ++edrAttempts;
            return std::string("extended dynamic range is not available on this platform");
        }
        ++programs;
        return linkError;
    }
    // The calls that bracket and draw frames, in order: '(' begin, 'f' a frame drawn, ')' end.
    std::string calls;
    void beginFrames() override { calls += '('; }
    void endFrames() override { calls += ')'; }
    bool drawFrame(OverlayWindow& window, int, const AuraLayout::Uniforms& uniforms,
                   const PointerTrailBuffer& trail) override {
        // A window that isn't exposed is refused before anything is recorded, so `frames`, `drawn`
        // and the 'f' marks in `calls` stay in step. One exposed and one hidden window between
        // begin and end give "(f)".
        if (!window.isExposed()) return false;
        calls += 'f';
        ++frames;
        lastUniforms = uniforms;
        lastTrail = trail;
        drawn.push_back({uniforms, trail});
        return true;
    }
};

// Stands in for a window by returning its placement unchanged. The fields are public so that a
// test can hide or close it, or leave a frame pending, at a chosen moment.
class FakeOverlayWindow final : public OverlayWindow {
public:
    explicit FakeOverlayWindow(const OverlayPlacement& overlayPlacement, std::uint64_t number)
        : overlayPlacement(overlayPlacement), number_(number) {}
    OverlayPlacement overlayPlacement;
    double alpha_ = 0;
    bool exposed = true;
    bool closed = false;
    bool pendingFrame = false; // a frame kept for its expose

    std::uint64_t number() const override { return number_; }
    QRectF frame() const override { return overlayPlacement.frame; }
    std::string title() const override { return overlayPlacement.title; }
    int level() const override { return overlayPlacement.level; }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    QSizeF drawableSizePx() const override { return overlayPlacement.drawableSizePx; }
    // Closing overrides the flags: a closed window reports neither exposure nor a pending frame,
    // even if both fields are still true.
    bool isExposed() const override { return exposed && !closed; }
    bool isClosed() const override { return closed; }
    bool hasPendingFrame() const override { return pendingFrame && !closed; }
    void close() override {
        alpha_ = 0;
        closed = true;
    }

private:
    std::uint64_t number_;
};

class FakeOverlayWindowFactory final : public OverlayWindowFactory {
public:
    // Shared ownership keeps each window readable here after the renderer has let go of its own
    // pointer.
    std::vector<std::shared_ptr<FakeOverlayWindow>> made;
    std::shared_ptr<OverlayWindow> makeWindow(const OverlayPlacement& overlayPlacement) override {
        // The number is worked out before the window is added, so the first gets 800 and the
        // second 801. Tests rely on this when they check a window's number in text.
        made.push_back(std::make_shared<FakeOverlayWindow>(overlayPlacement, 800 + made.size()));
        return made.back();
    }
};

// A desktop of fakes: one 1440 × 900 screen at scale 2 unless a test changes the list.
struct FakeDesktop {
    FakeScreenSource screens;
    FakeCompositorProbe compositor{true};
    FakeLowPowerMode lowPower{false};
    FakeDesktopSettings desktop;
    FakeWindowServer windowServer;
    FakeProcessTable processes;
    Environment environment;
    QPointF pointer{100, 100};
    std::shared_ptr<FakeGpuDevice> gpu = std::make_shared<FakeGpuDevice>();
    std::shared_ptr<FakeOverlayWindowFactory> windows = std::make_shared<FakeOverlayWindowFactory>();

    FakeDesktop() {
        // The screen height is set to match this screen because `addWindow` flips frames with it.
        // A test with other screens has to set both.
        screens.list = {FakeScreenSource::screen(1, QRectF(0, 0, 1440, 900), 2)};
        windowServer.screenHeight = 900;
        // The program cache belongs to the process, not to the desktop. Without this reset,
        // compile counts would depend on which tests ran earlier.
        GlBorderAura::resetProgramCache();
    }

    // The services hold raw pointers and lambdas that capture `this`, so they must not be used
    // after the desktop is gone. The lambdas read the members when called: a test can move
    // `pointer` or change `environment` later and existing services see the new value.
    RenderServices services() {
        RenderServices s;
        s.screens = &screens;
        s.pointerLocation = [this] { return pointer; };
        s.environment = [this] { return environment; };
        s.compositor = &compositor;
        s.lowPower = &lowPower;
        s.desktop = &desktop;
        s.windowServer = &windowServer;
        s.processes = &processes;
        // A null `gpu` is passed on as it is, which is how a test plays a machine with no device.
        s.makeDevice = [this]() -> std::shared_ptr<GlBorderAura::GpuDevice> { return gpu; };
        s.makeWindowFactory = [this](const auto&) -> std::shared_ptr<OverlayWindowFactory> { return windows; };
        return s;
    }

    static ScreenEdgeGlowActuator::Options options(std::string agent = "claude",
                                                   AuraMotionStyle style = AuraMotionStyle::completion) {
        return ScreenEdgeGlowActuator::Options({.colorHex = "#FF0000",
                                                .colors = std::nullopt,
                                                .durationMs = 2000,
                                                .cornerRadius = 18,
                                                .display = DisplayTarget::all,
                                                .hold = false,
                                                .agent = std::move(agent),
                                                .motionStyle = style,
                                                .hapticsEnabled = false,
                                                .shape = AuraShape::bezel,
                                                .surfaces = std::nullopt,
                                                .targetWindowID = std::nullopt});
    }

    std::shared_ptr<GlBorderAura::RenderEnvironment> environmentFor(int colours = 3) {
        // The list repeats one red, so a test controls how many colours there are but not their
        // variety. A negative count would turn into a huge size.
        std::vector<RGB> list(static_cast<std::size_t>(colours), RGB::clamped(1, 0, 0));
        return GlBorderAura::makeEnvironment(list, options(), services());
    }

    // A normal window of another process, given in bottom-left coordinates.
    void addWindow(std::uint32_t id, std::int32_t pid, QRectF frame, bool onScreen = true) {
        WindowCandidate w;
        w.pid = pid;
        w.windowID = id;
        // The height is read when the window is added, and it must be set. Changing it later does
        // not convert windows already in the list.
        w.rootBounds = flipVertically(frame, *windowServer.screenHeight);
        w.isOnScreen = onScreen;
        windowServer.windows.push_back(w);
    }
};

} // namespace vo::test
