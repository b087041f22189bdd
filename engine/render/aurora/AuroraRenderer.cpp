#include "engine/render/aurora/AuroraRenderer.h"

#include "engine/DisplayProfile.h"
#include "engine/OverlayEtiquette.h"
#include "engine/PulseLog.h"
#include "engine/Text.h"
#include "engine/oneshot/OneShotFrameState.h"
#include "engine/oneshot/OneShotGlow.h"
#include "engine/render/aurora/AuroraPainter.h"
#include "engine/render/aurora/AuroraWindow.h"
#include "platform/Compositor.h"
#include "platform/Geometry.h"
#include "platform/MediaClock.h"
#include "platform/SystemState.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace vo::AuroraRenderer {

namespace {

QRect qtGeometry(const QRectF& frame) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double h = primary ? primary->geometry().height() : frame.height();
    return flipVertically(frame, h).toAlignedRect();
}

bool has(const SurfaceList& list, AuraSurface surface) {
    return std::find(list.begin(), list.end(), surface) != list.end();
}

// A colour turn every 6 s; reduced motion and low power keep the colours still.
constexpr double kSecondsPerTurn = 6.0;

} // namespace

Spec Spec::make(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                const RenderServices& services) {
    Spec spec;
    for (const RGB& c : colors)
        spec.colors.push_back(
            QColor::fromRgbF(static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b())));
    spec.duration = OneShotTimeline::durationSeconds(options.durationMs);
    spec.hold = options.hold;
    const Environment environment = services.environment ? services.environment() : processEnvironment();
    const bool lowPower = services.lowPower ? OverlayEtiquette::isLowPowerNow(environment, *services.lowPower)
                                            : OverlayEtiquette::isLowPowerNow(environment);
    const bool reduceMotion = services.desktop ? OverlayEtiquette::prefersReducedMotion(environment, *services.desktop)
                                               : OverlayEtiquette::prefersReducedMotion(environment);
    const bool light = services.desktop ? OverlayEtiquette::prefersLightAppearance(environment, *services.desktop)
                                        : OverlayEtiquette::prefersLightAppearance(environment);
    spec.animate = !(reduceMotion || lowPower);
    spec.opacityScale = light ? 0.88 : 1.0;
    spec.agent = options.agent;
    return spec;
}

std::string windowTitle(AuraSurface surface, const std::string& agent) {
    const std::string trimmed = trimmedWhitespace(agent);
    return "vivad-ozuv:" + std::string(rawValue(surface)) + ":" + (trimmed.empty() ? "default" : trimmed);
}

SurfaceList fallbackSurfaces(const ScreenEdgeGlowActuator::Options& options, bool haveWindow) {
    SurfaceList surfaces = options.resolvedSurfaces();
    if (surfaces == SurfaceList{AuraSurface::window} && !haveWindow) surfaces = {AuraSurface::bezel};
    if (options.hold && surfaces == SurfaceList{AuraSurface::pointer}) surfaces = {AuraSurface::bezel};
    return surfaces;
}

std::vector<std::unique_ptr<AuroraWindow>> makeWindows(const Spec& spec, const ScreenEdgeGlowActuator::Options& options,
                                                       const std::optional<WindowLocator::TrackedWindow>& window,
                                                       const RenderServices& services) {
    std::vector<std::unique_ptr<AuroraWindow>> windows;
    if (!services.screens) return windows;
    const SurfaceList surfaces = fallbackSurfaces(options, window.has_value());
    const auto open = [&](AuraSurface surface, const QRectF& frame, double radiusPt) {
        if (!(frame.width() > 1 && frame.height() > 1)) return;
        windows.push_back(std::make_unique<AuroraWindow>(qtGeometry(frame), radiusPt, spec.colors, spec.opacityScale,
                                                         windowTitle(surface, spec.agent)));
        windows.back()->show();
    };
    const Environment environment = services.environment ? services.environment() : processEnvironment();
    if (has(surfaces, AuraSurface::window) && window) open(AuraSurface::window, window->frameAppKit, 12);
    const QPointF pointer = services.pointerLocation ? services.pointerLocation() : QPointF();
    if (has(surfaces, AuraSurface::pointer)) {
        constexpr double side = 150;
        open(AuraSurface::pointer, QRectF(pointer.x() - side / 2, pointer.y() - side / 2, side, side), side / 2);
    }
    const auto all = services.screens->screens();
    for (const auto& screen : screensForTarget(all, options.display, services.screens->mainScreen(), pointer)) {
        const DisplayProfile profile = services.lowPower
                                           ? DisplayProfile::fromScreen(screen, environment, *services.lowPower)
                                           : DisplayProfile::fromScreen(screen, environment);
        const bool notch = profile.notch.widthPx > 0 && profile.notch.heightPx > 0;
        for (const AuraSurface surface : shaderSurfaces(surfaces, notch)) {
            // Linux screens have no camera housing: what is left of a notch request is the bezel.
            if (surface == AuraSurface::bezel || surface == AuraSurface::notch)
                open(AuraSurface::bezel, screen.frame,
                     profile.cornerRadiusPx / std::max(profile.backingScaleFactor, 1.0));
        }
    }
    if (PulseLog::isVerbose() && !windows.empty()) {
        std::string line = "overlay-fallback[" + spec.agent + "]: ";
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const QRect g = windows[i]->geometry();
            line += (i ? ", " : "") + windows[i]->title().toStdString() + "#" + std::to_string(windows[i]->winId()) +
                    "@(" + std::to_string(g.x()) + "," + std::to_string(g.y()) + "," + std::to_string(g.width()) + "x" +
                    std::to_string(g.height()) + ")";
        }
        PulseLog::debug(line);
    }
    return windows;
}

bool run(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
         const std::optional<WindowLocator::TrackedWindow>& window, const RenderServices& services, CancelFlag& flag,
         const MediaClock& clock) {
    if (services.compositor && !services.compositor->isCompositing()) {
        PulseLog::log("aurora: no compositing manager is running, and the glow needs one to draw transparent "
                      "overlays (a desktop with effects, or picom)");
        return false;
    }
    const Spec spec = Spec::make(colors, options, services);
    auto windows = makeWindows(spec, options, window, services);
    if (windows.empty()) return false;

    const double start = clock.now();
    const double deadline = spec.hold ? OneShotTimeline::maxHoldSeconds : spec.duration + 0.08;
    const double fadeSeconds = spec.hold ? 0.28 : 0.14;
    std::optional<double> fadeStart;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    std::int64_t rate = 60;
    for (const auto& screen : services.screens->screens()) rate = std::max(rate, screen.maximumFramesPerSecond);
    timer.setInterval(OneShotGlow::frameIntervalMs(rate, !spec.animate));
    const auto tick = [&] {
        const double now = clock.now();
        const double t = now - start;
        if (!fadeStart && (t >= deadline || flag.isRaised())) fadeStart = now;
        double opacity = AuroraPainter::envelope(t, spec.duration, spec.hold, spec.animate);
        if (fadeStart) {
            const double age = now - *fadeStart;
            opacity *= std::max(0.0, 1 - age / fadeSeconds);
            if (age >= fadeSeconds) {
                loop.quit();
                return;
            }
        }
        const double turns = spec.animate ? t / kSecondsPerTurn : 0;
        for (auto& w : windows) {
            w->setOpacity(opacity);
            w->setTurns(turns);
        }
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, tick);
    timer.start();
    tick();
    loop.exec();
    timer.stop();
    for (auto& w : windows) {
        w->setOpacity(0);
        w->hide();
        w->destroy();
    }
    return true;
}

} // namespace vo::AuroraRenderer
