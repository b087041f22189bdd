#pragma once
#include "platform/Geometry.h"
#include <array>
#include <optional>
#include <span>

namespace vo {

// A value clamped to 0…1 as a speed or rest amount is kept; not a number: 0.
float unitFraction(double v);

// One recorded point of the pointer's path.
struct PointerPathNode {
    QPointF point;   // points
    double age = 0;  // seconds since it was recorded
    float speed = 0; // normalised speed when recorded, 0…1

    PointerPathNode() = default;
    // Sanitises: a non-finite point becomes (0, 0), a negative or non-finite age 0, the speed clamped to 0…1
    // (non-finite: 0).
    PointerPathNode(QPointF point, double age, float speed);

    bool operator==(const PointerPathNode& o) const {
        return point.x() == o.point.x() && point.y() == o.point.y() && age == o.age && speed == o.speed;
    }
};

// The pointer's recent path for the pointer ribbon: one smoothed sample per frame, new nodes at a steady spacing,
// aged, relaxed and pruned, with speed and rest estimates. Fixed storage, updated in place.
struct PointerPathHistory {
    static constexpr int capacity = 24;
    static constexpr double maxAge = 0.44;
    static constexpr double maxStep = 0.1;
    static constexpr double jumpPerTick = 48; // points per 1/120 s of the step
    static constexpr double smoothingTau = 0.008;
    static constexpr double speedForFull = 1400; // points per second
    static constexpr double speedTau = 0.09;
    static constexpr double dampedRiseTau = 0.045;
    static constexpr double dampedFallTau = 0.018;
    static constexpr double restLow = 16.9; // 26 × 0.65
    static constexpr double restHigh = 78;  // 26 × 3
    static constexpr double restTau = 0.14;
    static constexpr double minNodeDistance = 4;
    static constexpr double subdivisionStep = 24;
    static constexpr double boundsMargin = 56;

    std::array<PointerPathNode, capacity> storage{}; // node 0 is the live tip, then the path, newest first
    int count = 1;                                   // active nodes
    QPointF smoothedCursor;
    float restAmount = 1;
    float speedNorm = 0;
    double dampedSpeedPt = 0;

    PointerPathHistory() : PointerPathHistory(QPointF()) {}
    explicit PointerPathHistory(QPointF at);

    // One frame: the pointer's position in points and the frame's time step in seconds.
    void update(QPointF target, double dt);
    // Restarts the path at a point (a non-finite point changes nothing).
    void reset(QPointF at);

    std::span<const PointerPathNode> activeNodes() const;
    std::optional<PointerPathNode> node(int index) const;
    QPointF oldestActivePoint() const;

    bool operator==(const PointerPathHistory& o) const {
        return storage == o.storage && count == o.count && smoothedCursor.x() == o.smoothedCursor.x() &&
               smoothedCursor.y() == o.smoothedCursor.y() && restAmount == o.restAmount && speedNorm == o.speedNorm &&
               dampedSpeedPt == o.dampedSpeedPt;
    }
};

// A simpler pointer model: a lagging trail point, a smoothed heading and a whip on sharp turns.
struct PointerKinematics {
    QPointF livePoint;
    QPointF trailPoint;
    QPointF velocityDir{1, 0};
    float turnWhip = 0;      // −1…1
    double headingAngle = 0; // radians
    QPointF lastMoveDir{1, 0};
    bool hasMoved = false;

    PointerKinematics() = default;
    explicit PointerKinematics(QPointF at);
    void update(QPointF target, double dt);
    void reset(QPointF to);

    bool operator==(const PointerKinematics&) const = default;
};

} // namespace vo
