/*
 * Runs one glow with painted overlay windows. `run` checks for a compositor, builds a `Plan` from
 * the colours, options and desktop settings, has `makeWindows` open the windows for the chosen
 * surfaces, then drives them from a timer in a local event loop until the glow ends or the cancel
 * flag is raised. The plan's look is copied into the content makers, and afterwards the loop
 * passes just time and opacity. `run` blocks its caller until the windows are destroyed, and
 * answers false when nothing was shown.
 */
#include "engine/render/aurora/AuroraRenderer.h"

#include "engine/DisplayProfile.h"
#include "engine/SurfaceLayouts.h"
#include "engine/OverlayEtiquette.h"
#include "engine/PulseLog.h"
#include "engine/Text.h"
#include "engine/playback/PlaybackSession.h"
#include "engine/render/GlowTiming.h"
#include "engine/render/aurora/AuroraWindow.h"
#include "platform/Compositor.h"
#include "platform/MediaClock.h"
#include "platform/Screens.h"
#include "platform/SystemState.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace vo::AuroraRenderer {

// Repeats the first colour at the end so a colour wheel closes without a seam: A, B, C becomes A,
// B, C, A. An empty list stays empty.
std::vector<QColor> Plan::wheelColors(const std::vector<RGB>& colors) {
    std::vector<QColor> out;
    for (const RGB& c : colors)
        out.push_back(
            QColor::fromRgbF(static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b())));
    if (!out.empty()) out.push_back(out.front());
    return out;
}

Plan Plan::make(const std::vector<RGB>& colors, const ScreenEdgeGlowActuator::Options& options,
                const RenderServices& services) {
    Plan plan;
    const Environment environment = services.environment ? services.environment() : processEnvironment();
    const bool lowPower = services.lowPower ? OverlayEtiquette::isLowPowerNow(environment, *services.lowPower)
                                            : OverlayEtiquette::isLowPowerNow(environment);
    const bool reduceMotion = services.desktop ? OverlayEtiquette::prefersReducedMotion(environment, *services.desktop)
                                               : OverlayEtiquette::prefersReducedMotion(environment);
    const bool light = services.desktop ? OverlayEtiquette::prefersLightAppearance(environment, *services.desktop)
                                        : OverlayEtiquette::prefersLightAppearance(environment);
    AuroraLayers::Look& look = plan.look;
    look.primary = wheelColors(colors);
    // Reversed before the wheel is closed, so A, B, C gives C, B, A, C.
    look.secondary = wheelColors(std::vector<RGB>(colors.rbegin(), colors.rend()));
    std::vector<RGB> bright;
    for (std::size_t i = 0; i < colors.size(); ++i)
        bright.push_back(colors[i].mixed(RGB::clamped(1, 1, 1), i % 2 == 0 ? 0.58 : 0.25));
    look.specular = wheelColors(bright);
    look.lowPowerMode = lowPower;
    look.steadyAfterSeconds = PlaybackSession::steadyAfterSeconds;
    look.steadyFramesPerSecond = PlaybackSession::steadyFramesPerSecond;
    AuroraMotion::Timing& timing = look.timing;
    timing.duration = GlowTiming::durationSeconds(options.durationMs);
    // A held glow has no natural length, so its rings take a fixed 24 s per cycle and start over.
    timing.ribbonDuration = options.hold ? 24 : timing.duration;
    timing.repeats = options.hold;
    timing.hold = options.hold;
    timing.animate = !(reduceMotion || lowPower);
    timing.reduceMotion = reduceMotion;
    timing.motionStyle = options.motionStyle;
    timing.opacityScale = light ? 0.88 : 1.0;
    plan.reduceMotion = reduceMotion;
    plan.lightMode = light;
    plan.agent = options.agent;
    return plan;
}

std::string windowTitle(AuraSurface surface, const std::string& agent) {
    const std::string trimmed = trimmedWhitespace(agent);
    // An agent of blanks becomes "default", so the title's last part is not empty.
    return "vivad-ozuv:" + std::string(rawValue(surface)) + ":" + (trimmed.empty() ? "default" : trimmed);
}

SurfaceList fallbackSurfaces(const ScreenEdgeGlowActuator::Options& options, bool haveWindow) {
    SurfaceList surfaces = options.resolvedSurfaces();
    // Only a request for the window alone is redirected; with other surfaces in the list,
    // `makeWindows` just skips the missing window.
    if (surfaces == SurfaceList{AuraSurface::window} && !haveWindow) surfaces = {AuraSurface::bezel};
    // The halo is placed once, where the pointer was at the start, and `run` does not move it; a
    // held glow on the pointer alone goes to the screen edge instead.
    if (options.hold && surfaces == SurfaceList{AuraSurface::pointer}) surfaces = {AuraSurface::bezel};
    return surfaces;
}

std::vector<std::unique_ptr<AuroraWindow>> makeWindows(const Plan& plan, const ScreenEdgeGlowActuator::Options& options,
                                                       const std::optional<WindowLocator::TrackedWindow>& window,
                                                       const RenderServices& services) {
    std::vector<std::unique_ptr<AuroraWindow>> windows;
    if (!services.screens) return windows;
    const SurfaceList surfaces = fallbackSurfaces(options, window.has_value());
    const AuroraLayers::Look look = plan.look;
    const auto open = [&](AuraSurface surface, const QRectF& frame, AuroraWindow::ContentMaker content) {
        // Written as a negation so that a NaN size is refused along with frames of a point or
        // less.
        if (!(frame.width() > 1 && frame.height() > 1)) return;
        windows.push_back(std::make_unique<AuroraWindow>(qtWindowGeometry(frame), std::move(content),
                                                         windowTitle(surface, plan.agent)));
        windows.back()->show();
    };
    const auto ribbonOf = [look](double cornerRadiusPt) -> AuroraWindow::ContentMaker {
        // Captures by value, since the maker is handed to the window and a reference to `look`
        // would dangle once `makeWindows` returns.
        return [look, cornerRadiusPt](QSize px, double scale) {
            return AuroraLayers::ribbon(look, px, scale, cornerRadiusPt);
        };
    };
    const Environment environment = services.environment ? services.environment() : processEnvironment();
    const auto profileOf = [&](const ScreenDescription& screen) {
        return services.lowPower ? DisplayProfile::fromScreen(screen, environment, *services.lowPower)
                                 : DisplayProfile::fromScreen(screen, environment);
    };
    const auto all = services.screens->screens();
    const auto main = services.screens->mainScreen();
    if (containsSurface(surfaces, AuraSurface::window) && window) {
        const bool onAScreen = main || std::any_of(all.begin(), all.end(), [&](const auto& s) {
                                   return s.frame.intersects(window->frameAppKit);
                               });
        if (onAScreen) open(AuraSurface::window, window->frameAppKit, ribbonOf(12));
    }
    const QPointF pointer = services.pointerLocation ? services.pointerLocation() : QPointF();
    if (containsSurface(surfaces, AuraSurface::pointer)) {
        // The screen under the pointer, else the main screen, else the first.
        std::optional<ScreenDescription> screen;
        // The half-point margin still finds a screen for a pointer on its very edge; where two
        // screens meet, the first in the list wins.
        for (const auto& s : all)
            if (s.frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(pointer)) {
                screen = s;
                break;
            }
        if (!screen) screen = main;
        if (!screen && !all.empty()) screen = all.front();
        if (screen)
            if (const auto layout = PointerSurfaceLayout::make(profileOf(*screen), pointer, screen->frame)) {
                const QSizeF size = layout->frame.size();
                const std::array<float, 4> v = layout->shaderVector;
                const double s = std::max(layout->profile.backingScaleFactor, 1.0);
                // The pointer inside the overlay, in points from its top left.
                const QPointF centre(v[0] / s + size.width() / 2, size.height() / 2 - v[1] / s);
                open(AuraSurface::pointer, layout->frame, [look, centre](QSize px, double scale) {
                    return AuroraLayers::pointerHalo(look, px, scale, centre * scale);
                });
            }
    }
    // Edge and notch overlays are made per target screen, unlike the window and pointer overlays,
    // of which there is at most one.
    for (const auto& screen : screensForTarget(all, options.display, main, pointer)) {
        const DisplayProfile profile = profileOf(screen);
        const bool notch = profile.notch.widthPx > 0 && profile.notch.heightPx > 0;
        for (const AuraSurface surface : shaderSurfaces(surfaces, notch)) {
            if (surface == AuraSurface::bezel) {
                // The ribbon takes its corner radius in points, the profile has it in pixels: 20
                // pixels at scale 2 are 10 points.
                open(AuraSurface::bezel, screen.frame,
                     ribbonOf(profile.cornerRadiusPx / std::max(profile.backingScaleFactor, 1.0)));
            } else if (surface == AuraSurface::notch) {
                const auto layout = NotchSurfaceLayout::make(profile, screen.frame, NotchSurfaceLayout::defaultMargin);
                if (!layout) continue;
                const NotchContour contour =
                    NotchContour::make(layout->profile, QRectF(QPointF(0, 0), layout->frame.size()));
                // Checked before opening, because `AuroraLayers::notchHalo` answers no content
                // without an outline.
                if (!contour.outline) continue;
                open(AuraSurface::notch, layout->frame, [look, contour](QSize px, double scale) {
                    return AuroraLayers::notchHalo(look, px, scale, contour);
                });
            }
        }
    }
    if (PulseLog::isVerbose() && !windows.empty()) {
        std::string line = "overlay-fallback[" + plan.agent + "]: ";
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
    // Checked before a window is opened. Without a compositor service the check is skipped.
    if (services.compositor && !services.compositor->isCompositing()) {
        PulseLog::log("aurora: no compositing manager is running, and the glow needs one to draw transparent "
                      "overlays (a desktop with effects, or picom)");
        return false;
    }
    const Plan plan = Plan::make(colors, options, services);
    auto windows = makeWindows(plan, options, window, services);
    if (windows.empty()) return false;

    const AuroraMotion::Timing& timing = plan.look.timing;
    const double start = clock.now();
    // The envelope is already 0 at `duration`, so a plain glow ends unseen: at 0.3 s the fade
    // starts at about 0.38 s and the loop quits at about 0.52 s. The fade shows when a cancel or
    // the hold limit cuts the glow short.
    const double deadline = timing.hold ? GlowTiming::maxHoldSeconds : timing.duration + 0.08;
    const double fadeSeconds = timing.hold ? 0.28 : 0.14;
    std::optional<double> fadeStart;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    std::int64_t rate = 60;
    // `screens` is set here: without it `makeWindows` returned an empty list and `run` has already
    // left. The fastest screen sets the pace for all windows.
    for (const auto& screen : services.screens->screens()) rate = std::max(rate, screen.maximumFramesPerSecond);
    // Every tick reads the flag; a window repaints only when its picture moved, and its opacity (the envelope and
    // the fade) is applied by the compositor.
    timer.setInterval(GlowTiming::frameIntervalMs(rate, plan.look.lowPowerMode));
    const auto tick = [&] {
        const double now = clock.now();
        const double t = now - start;
        // Set once, so a flag that stays raised does not restart the fade.
        if (!fadeStart && (t >= deadline || flag.isRaised())) fadeStart = now;
        // Keeps following the envelope during the fade, which multiplies it; a cancel therefore
        // starts from the current opacity without a jump.
        double opacity = AuroraMotion::envelope(timing, t);
        if (fadeStart) {
            const double age = now - *fadeStart;
            opacity *= std::max(0.0, 1 - age / fadeSeconds);
            if (age >= fadeSeconds) {
                loop.quit();
                return;
            }
        }
        for (auto& w : windows) {
            w->setOpacity(opacity);
            w->setTime(t);
        }
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, tick);
    timer.start();
    // Shows the first frame without waiting for an interval. It cannot call `quit` before `exec`,
    // where it would have no effect: a fade begun in this tick has age 0.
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
