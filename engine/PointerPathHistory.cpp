/*
 * Turns raw pointer samples into two independent models. The path history smooths the pointer,
 * derives speed and rest from the smoothed motion, inserts nodes behind the tip, then ages,
 * relaxes and prunes them; these steps share slot 0, which holds the previous tip until the end of
 * an update. The kinematics model keeps a lagging point, a smoothed heading and a signed whip.
 * Both ignore non-finite positions, and both expect one update per frame because speeds and turns
 * are measured against the previous call.
 */
#include "engine/PointerPathHistory.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace vo {

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// 1 − e^(−dt/τ): the share of the way an exponential smoother covers in one step; 0 for a zero step.
double approach(double dt, double tau) { return dt > 0 ? 1 - std::exp(-dt / tau) : 0; }

// A long pause counts as 0.1 s at most, and a negative or non-finite step as 0, which leaves the
// smoothers where they are.
double sanitizedStep(double dt) { return std::isfinite(dt) ? std::clamp(dt, 0.0, PointerPathHistory::maxStep) : 0; }

QPointF finiteOrZero(QPointF p) { return isFinitePoint(p) ? p : QPointF(); }

double wrapAngle(double a) {
    constexpr double pi = std::numbers::pi;
    // Brings a difference into −π…π so that a turn takes the short way: from 3.0 to −3.0 rad, −6.0
    // becomes about 0.28.
    a = std::remainder(a, 2 * pi);
    return a;
}

} // namespace

float unitFraction(double v) { return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f; }

PointerPathNode::PointerPathNode(QPointF point, double age, float speed)
    : point(finiteOrZero(point)), age(std::isfinite(age) && age > 0 ? age : 0),
      speed(std::isfinite(speed) ? std::clamp(speed, 0.0f, 1.0f) : 0.0f) {}

PointerPathHistory::PointerPathHistory(QPointF at) {
    at = finiteOrZero(at);
    storage.fill(PointerPathNode(at, 0, 0));
    smoothedCursor = at;
}

void PointerPathHistory::reset(QPointF at) {
    if (!isFinitePoint(at)) return;
    storage[0] = PointerPathNode(at, 0, 0);
    // Older slots keep their values; a count of 1 is what hides them.
    count = 1;
    smoothedCursor = at;
    restAmount = 1;
    speedNorm = 0;
    dampedSpeedPt = 0;
}

void PointerPathHistory::update(QPointF p, double step) {
    if (!isFinitePoint(p)) return;
    const double dt = sanitizedStep(step);
    count = std::clamp(count, 1, capacity);

    // A jump (a new screen, a warp) starts a new path instead of drawing a streak across the screen.
    const QPointF head = storage[0].point;
    // The limit grows with the step: 48 points up to 1/120 s, 96 at 1/60 s, 576 at the 0.1 s cap.
    if (dt > 0 && distance(head, p) > jumpPerTick * std::max(1.0, 120 * dt)) {
        reset(p);
        return;
    }

    smoothedCursor += approach(dt, smoothingTau) * (p - smoothedCursor);
    if (!isFinitePoint(smoothedCursor)) smoothedCursor = p;

    const double d = distance(head, smoothedCursor);
    const double speed = dt > 0 ? d / dt : 0;

    const double speedTarget = std::clamp(speed / speedForFull, 0.0, 1.0);
    speedNorm += float((speedTarget - speedNorm) * approach(dt, speedTau));
    // The damped speed falls faster than it rises, so a stop is noticed sooner than a start.
    const double tau = dampedSpeedPt > speed ? dampedFallTau : dampedRiseTau;
    dampedSpeedPt += (speed - dampedSpeedPt) * approach(dt, tau);
    if (!std::isfinite(dampedSpeedPt)) dampedSpeedPt = speed;
    const double m = std::clamp((dampedSpeedPt - restLow) / (restHigh - restLow), 0.0, 1.0);
    // Smoothstep between the two rest speeds: 16.9 points per second or less aims at 1, 47.45 at
    // 0.5, 78 or more at 0.
    const double restTarget = 1 - m * m * (3 - 2 * m);
    restAmount += float((restTarget - restAmount) * approach(dt, restTau));
    if (!std::isfinite(speedNorm)) speedNorm = float(speedTarget);
    if (!std::isfinite(restAmount)) restAmount = float(restTarget);

    // New path nodes at a steady spacing between the old head and the smoothed pointer.
    if (d > 0.01 && (count < 2 || distance(smoothedCursor, storage[1].point) >= minNodeDistance)) {
        // A 60-point move gives ceil(2.5) = 3 nodes 20 points apart; beyond 96 points the spacing
        // widens, as 4 is the most.
        const int n = d <= subdivisionStep ? 1 : std::clamp(int(std::ceil(d / subdivisionStep)), 2, 4);
        const int newCount = std::min(count + n, capacity);
        // Shifted from the back so that no node is overwritten before it is copied; at capacity
        // the oldest fall off.
        for (int i = newCount - 1; i >= n; --i) storage[size_t(i)] = storage[size_t(i - n)];
        const float nodeSpeed = unitFraction(speedNorm);
        // i = n lands on the old head, replacing the copy of the tip just shifted there.
        for (int i = 1; i <= n; ++i) {
            const QPointF point = smoothedCursor - (smoothedCursor - head) * (double(i) / n);
            storage[size_t(i)] = PointerPathNode(point, 0, nodeSpeed);
        }
        count = newCount;
    }

    for (int i = 1; i < count; ++i) storage[size_t(i)].age += dt;
    if (!std::isfinite(storage[0].age)) storage[0].age = 0;

    // Relax the path towards its neighbours' midpoints so corners soften as they age.
    const double a = std::min(0.12, 4.5 * dt);
    if (count >= 3 && a > 0) {
        // The two ends stay fixed. The sweep works in place, so from the second node on, the newer
        // neighbour has already moved.
        for (int i = 1; i <= count - 2; ++i) {
            auto& node = storage[size_t(i)];
            const QPointF mid = (storage[size_t(i - 1)].point + storage[size_t(i + 1)].point) / 2;
            node.point += (mid - node.point) * a;
        }
    }

    while (count >= 2 && storage[size_t(count - 1)].age > maxAge) --count;

    // Written last, since the jump test, the distance and the new nodes above start from the
    // previous tip.
    storage[0] = PointerPathNode(smoothedCursor, 0, unitFraction(speedNorm));
}

std::span<const PointerPathNode> PointerPathHistory::activeNodes() const {
    return std::span<const PointerPathNode>(storage.data(), size_t(std::clamp(count, 0, capacity)));
}

std::optional<PointerPathNode> PointerPathHistory::node(int index) const {
    if (index < 0 || index >= std::min(count, capacity)) return std::nullopt;
    return storage[size_t(index)];
}

QPointF PointerPathHistory::oldestActivePoint() const {
    if (count >= 1 && count <= capacity) return storage[size_t(count - 1)].point;
    if (count > capacity) return storage[capacity - 1].point;
    return storage[0].point;
}

// ---- PointerKinematics ----

PointerKinematics::PointerKinematics(QPointF at) {
    at = finiteOrZero(at);
    livePoint = trailPoint = at;
}

// The heading survives a reset; with hasMoved false the next move is not read as a turn.
void PointerKinematics::reset(QPointF to) {
    if (!isFinitePoint(to)) return;
    livePoint = trailPoint = to;
    turnWhip = 0;
    lastMoveDir = velocityDir;
    hasMoved = false;
}

void PointerKinematics::update(QPointF p, double step) {
    if (!isFinitePoint(p)) return;
    const double dt = sanitizedStep(step);

    if (isFinitePoint(trailPoint))
        trailPoint += approach(dt, 0.082) * (p - trailPoint);
    else
        trailPoint = p;
    const double lag = distance(trailPoint, p);
    // Keeps the trail within 110 points of the pointer: a lag of 220 scales the offset by 0.5.
    if (lag > 110 && lag > 0.001) trailPoint = p + (trailPoint - p) * (110 / lag);

    const QPointF move = p - livePoint;
    const double length = std::hypot(move.x(), move.y());
    const double whipShare = approach(dt, 0.14);
    if (dt > 0 && length >= 0.25) {
        const QPointF u = move / length;
        const double delta = wrapAngle(std::atan2(u.y(), u.x()) - headingAngle);
        if (std::abs(delta) < 0.0001) {
            headingAngle = std::atan2(u.y(), u.x());
            velocityDir = u;
        } else {
            headingAngle = wrapAngle(headingAngle + approach(dt, 0.035) * delta);
            velocityDir = QPointF(std::cos(headingAngle), std::sin(headingAngle));
        }
        if (hasMoved) {
            // The cross product of two unit directions is the sine of the turn, signed by its
            // side.
            const double cross = lastMoveDir.x() * u.y() - lastMoveDir.y() * u.x();
            const double t = std::clamp((length - 0.25) / 2.25, 0.0, 1.0);
            const double s = t * t * (3 - 2 * t);
            // Dividing by dt gives a turn rate: a sine of 0.05 in 1/120 s gives 0.05 × 120 × 0.14
            // = 0.84 when s is 1; moves under 2.5 points count for less.
            const double target = std::clamp(cross / dt * 0.14 * s, -1.0, 1.0);
            turnWhip += float((target - turnWhip) * whipShare);
            if (std::abs(turnWhip) < 0.0001f) turnWhip = 0;
        } else {
            turnWhip = 0;
        }
        lastMoveDir = u;
        hasMoved = true;
    } else {
        turnWhip -= float(turnWhip * whipShare);
        if (std::abs(turnWhip) < 0.0001f) turnWhip = 0;
    }
    livePoint = p;
}

} // namespace vo
