#pragma once
#include "app/ui/kit/Surface.h"
#include "engine/Surfaces.h"
#include "platform/Environment.h"
#include "platform/TaskScheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace vo {

// The surface canvas's view state: which zone or chip is under the pointer, and the pointer ribbon's brief
// shimmer. Zones and chips report hover here; the canvas draws from `hovered` and `shimmer`.
class SurfaceCanvasState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether a zone or chip is under the pointer, and its surface (meaningful only while one is).
    Q_PROPERTY(bool hasHovered READ hasHovered NOTIFY hoveredChanged)
    Q_PROPERTY(vo::Surface::Kind hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool shimmer READ shimmer NOTIFY shimmerChanged)
    // The desktop's own reduce-motion setting, as the view sees it.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // How long a shimmer lasts, in seconds.
    static constexpr double kShimmerSeconds = 0.9;

    // The real scheduler and the live reduce-motion answers (the desktop setting and the environment switch).
    explicit SurfaceCanvasState(QObject* parent = nullptr);
    // For tests: their scheduler, and the engine's answer for the process environment.
    SurfaceCanvasState(TaskScheduler& scheduler, std::function<bool()> prefersReducedMotion, bool reduceMotion,
                       QObject* parent = nullptr);
    ~SurfaceCanvasState() override;

    std::optional<AuraSurface> hoveredSurface() const { return hovered_; }
    bool hasHovered() const { return hovered_.has_value(); }
    Surface::Kind hovered() const { return surfaceOf(hovered_.value_or(AuraSurface::bezel)); }
    bool shimmer() const { return shimmer_; }
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool value);

    // A zone of the picture: entering sets the surface (the pointer zone also shimmers); leaving clears whatever
    // is held.
    Q_INVOKABLE void zoneEntered(vo::Surface::Kind surface);
    Q_INVOKABLE void zoneExited();
    // A chip: entering sets the surface (the pointer chip also shimmers); leaving clears only the chip's own surface.
    Q_INVOKABLE void chipHoverChanged(bool inside, vo::Surface::Kind surface);
    // The pointer surface was switched on or off: switching on shimmers.
    Q_INVOKABLE void pointerSurfaceChanged(bool on);
    // A shimmer, unless motion is to be reduced; it ends kShimmerSeconds after the latest start.
    Q_INVOKABLE void startPointerShimmer();
    // The canvas left the screen: any shimmer ends at once.
    Q_INVOKABLE void disappeared();
    // The engine's live answer, for the reduced-motion note.
    Q_INVOKABLE bool prefersReducedMotionNow() const;

signals:
    void hoveredChanged();
    void shimmerChanged();
    void reduceMotionChanged();

private:
    void setHovered(std::optional<AuraSurface> value);
    void setShimmer(bool value);

    std::unique_ptr<TaskScheduler> ownScheduler_;
    TaskScheduler* scheduler_;
    std::function<bool()> prefersReducedMotion_;
    bool reduceMotion_ = false;
    std::optional<AuraSurface> hovered_;
    bool shimmer_ = false;
    std::uint64_t pulseToken_ = 0;
    std::set<TaskScheduler::Handle> pending_; // cancelled when the canvas goes away
};

} // namespace vo
