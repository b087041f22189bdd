/*
 * Supplies the pictures of the painted glow as contents that separate deciding from drawing.
 * `advance` turns a time into a pose or angle, rounds it, stores it and answers whether the
 * picture differs from the last one; `paint` then draws the stored state, so it has to follow
 * `advance`. The ribbon is redrawn for each new pose, the comet is painted once and merely turned,
 * and the notch halo is a still picture.
 */
#include "engine/render/aurora/AuroraLayers.h"

#include "engine/render/aurora/AuroraHalos.h"
#include "engine/render/aurora/AuroraRibbon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vo::AuroraLayers {

namespace {

class RibbonContent final : public AuroraContent {
public:
    RibbonContent(const Look& look, QSize sizePx, double scale, double cornerRadiusPt)
        : timing_(look.timing), steadyAfter_(look.steadyAfterSeconds), steadyRate_(look.steadyFramesPerSecond),
          ribbon_(sizePx, scale, cornerRadiusPt,
                  AuroraRibbon::recipe(look.primary, look.secondary, look.specular, look.timing.opacityScale,
                                       look.lowPowerMode),
                  !look.lowPowerMode) {
        const double side = std::min(sizePx.width(), sizePx.height()) / std::max(scale, 1.0);
        // A radius of 0 makes `AuroraMotion::orbit` answer no drift. A surface 1000 points on its
        // short side gets a radius of 55.
        orbitRadius_ = look.timing.animate ? side * 0.055 : 0;
    }
    bool advance(double t) override {
        // Past the fade-in, time moves in steps, so poses within one step are equal and need no
        // repaint: with a start of 0.6 s and 10 frames a second, 0.87 s becomes 0.8 s.
        if (steadyRate_ > 0 && t > steadyAfter_)
            t = steadyAfter_ + std::floor((t - steadyAfter_) * steadyRate_) / steadyRate_;
        AuroraRibbon::Pose pose;
        for (std::size_t k = 0; k < 3; ++k)
            pose.angles[k] = AuroraMotion::ringAngle(timing_, static_cast<AuroraMotion::Ring>(k), t);
        pose.swell = AuroraMotion::swell(timing_, t);
        pose.drift = AuroraMotion::orbit(timing_, orbitRadius_, t);
        pose = ribbon_.rounded(pose);
        // `painted_` forces the first frame even when the pose equals the default one.
        if (painted_ && pose == pose_) return false;
        pose_ = pose;
        painted_ = true;
        return true;
    }
    void paint(QImage& frame) override { ribbon_.paint(frame, pose_); }
    std::vector<QRect> reach() const override { return ribbon_.reach(); }

private:
    AuroraMotion::Timing timing_;
    double steadyAfter_;
    double steadyRate_;
    AuroraRibbon ribbon_;
    double orbitRadius_ = 0;
    AuroraRibbon::Pose pose_;
    bool painted_ = false;
};

class CometContent final : public AuroraContent {
public:
    CometContent(const Look& look, QSize sizePx, double scale, QPointF centrePx)
        : timing_(look.timing), centre_(centrePx), size_(sizePx),
          comet_(AuroraHalos::pointerComet(sizePx, centrePx, scale, look.primary, look.lowPowerMode)) {}
    bool advance(double t) override {
        // A quarter of a degree is below what the halo's 22-point circle can show.
        const double degrees = std::round(AuroraMotion::pointerSpin(timing_, t) * 180 / std::numbers::pi * 4) / 4;
        if (painted_ && degrees == degrees_) return false;
        degrees_ = degrees;
        painted_ = true;
        return true;
    }
    void paint(QImage& frame) override {
        // The comet is blended over the frame, so the previous turn has to be wiped first.
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Counter-clockwise on screen, about the pointer.
        p.translate(centre_);
        p.rotate(-degrees_);
        // The calls apply to the picture in reverse: centre to origin, turn, then back.
        p.translate(-centre_);
        p.drawImage(0, 0, comet_);
    }
    std::vector<QRect> reach() const override { return {QRect(QPoint(0, 0), size_)}; }

private:
    AuroraMotion::Timing timing_;
    QPointF centre_;
    QSize size_;
    QImage comet_;
    double degrees_ = 0;
    bool painted_ = false;
};

class StillContent final : public AuroraContent {
public:
    explicit StillContent(QImage picture) : picture_(std::move(picture)) {}
    // True once, then false: the picture needs a single paint.
    bool advance(double) override { return std::exchange(fresh_, false); }
    void paint(QImage& frame) override {
        QPainter p(&frame);
        // Source mode overwrites alpha too, so the frame needs no clearing under the picture.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture_);
    }
    std::vector<QRect> reach() const override { return {picture_.rect()}; }

private:
    QImage picture_;
    bool fresh_ = true;
};

} // namespace

std::unique_ptr<AuroraContent> ribbon(const Look& look, QSize sizePx, double scale, double cornerRadiusPt) {
    return std::make_unique<RibbonContent>(look, sizePx, scale, cornerRadiusPt);
}

std::unique_ptr<AuroraContent> pointerHalo(const Look& look, QSize sizePx, double scale, QPointF centrePx) {
    return std::make_unique<CometContent>(look, sizePx, scale, centrePx);
}

std::unique_ptr<AuroraContent> notchHalo(const Look& look, QSize sizePx, double scale, const NotchContour& contour) {
    QImage picture = AuroraHalos::notchHalo(sizePx, scale, contour, look.primary, look.lowPowerMode);
    // A null picture means the contour had no outline or the size was empty.
    if (picture.isNull()) return nullptr;
    return std::make_unique<StillContent>(std::move(picture));
}

} // namespace vo::AuroraLayers
