// The painted fallback's pictures, checked by pixels: the ribbon along an edge, the pointer's comet and the
// notch halo; and which windows a glow opens.
#include "engine/render/aurora/AuroraHalos.h"
#include "engine/render/aurora/AuroraLayers.h"
#include "engine/render/aurora/AuroraRenderer.h"
#include "engine/render/aurora/AuroraRibbon.h"
#include "engine/render/aurora/AuroraWindow.h"
#include "RenderFakes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vo {
namespace {

// Red comes first and blue last, so a reversed wheel can be told from a forward one by its first
// entry.
const std::vector<RGB> kColors{*RGB::fromHex("#FF0000"), *RGB::fromHex("#00FF00"), *RGB::fromHex("#0000FF")};

// Builds a plan the way the renderer does, with the desktop's services replaced by a fake. The
// fake is destroyed on return, so the tests use the plan on its own afterwards.
AuroraRenderer::Plan planOf(bool hold, Environment environment = {}) {
    test::FakeDesktop desktop;
    desktop.environment = std::move(environment);
    auto options = test::FakeDesktop::options();
    options.hold = hold;
    return AuroraRenderer::Plan::make(kColors, options, desktop.services());
}

// A new QImage holds uninitialised memory. Without the fill, the checks for an alpha of exactly 0
// would read whatever was there before.
QImage clear(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(AuroraLayersTest, ColourWheelsCloseAndBrighten) {
    const auto plan = planOf(false);
    // Three colours give four entries because the first is repeated at the end. The assertion
    // stops the test here if the size is wrong, since the lines below index into the wheels.
    ASSERT_EQ(plan.look.primary.size(), 4u);
    EXPECT_EQ(plan.look.primary.front(), plan.look.primary.back()) << "the wheel closes without a seam";
    EXPECT_EQ(plan.look.secondary.front(), QColor(0, 0, 255)) << "reversed";
    // Red brightened 0.58 of the way to white, green 0.25.
    EXPECT_NEAR(plan.look.specular[0].greenF(), 0.58, 0.01);
    // Pure green has no red of its own, so its red channel shows the mix directly: 0 + 0.25 × (1 -
    // 0) = 0.25.
    EXPECT_NEAR(plan.look.specular[1].redF(), 0.25, 0.01);
    EXPECT_TRUE(AuroraRenderer::Plan::wheelColors({}).empty());

    // Holding stretches one turn of the ribbon from 2 to 24. The remaining checks pass settings
    // through the environment, the only input that differs from the plain plan.
    EXPECT_EQ(planOf(true).look.timing.ribbonDuration, 24);
    EXPECT_EQ(plan.look.timing.ribbonDuration, 2);
    EXPECT_FALSE(planOf(false, {{"VIVAD_OZUV_REDUCE_MOTION", "1"}}).look.timing.animate);
    EXPECT_TRUE(planOf(false, {{"VIVAD_OZUV_LOW_POWER", "1"}}).look.lowPowerMode);
    EXPECT_EQ(planOf(false, {{"VIVAD_OZUV_APPEARANCE", "light"}}).look.timing.opacityScale, 0.88);
}

TEST(AuroraLayersTest, TheRibbonLightsTheEdgesAndFadesInward) {
    const auto plan = planOf(true);
    const auto rings = AuroraRibbon::recipe(plan.look.primary, plan.look.secondary, plan.look.specular, 1, false);
    const QSize size(400, 300);
    const AuroraRibbon ribbon(size, 1, 10, rings, true);
    QImage image = clear(size);
    ribbon.paint(image, {});
    image.save(VO_BINARY_DIR "/aurora-ribbon.png");
    // Alpha stands for brightness here. The samples below go down the column x = 200 from the top
    // edge at rows 1, 30 and 80 to the centre at 150, as far as a point can be from both the top
    // and the bottom.
    const auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
    EXPECT_GT(alphaAt(200, 1), 200) << "bright at the very edge";
    EXPECT_GT(alphaAt(200, 1), alphaAt(200, 30));
    EXPECT_GT(alphaAt(200, 30), alphaAt(200, 80));
    EXPECT_EQ(alphaAt(200, 150), 0) << "the middle stays clear";
    // The last column is 399 and the last row 299, so 398 and 298 lie one pixel in, like the top
    // sample. The point (2, 2) makes sure that the light also runs round the corner.
    for (const QPoint p : {QPoint(1, 150), QPoint(398, 150), QPoint(200, 298), QPoint(2, 2)})
        EXPECT_GT(alphaAt(p.x(), p.y()), 150) << p.x() << "," << p.y();

    // Turning the rings moves the colours along the edge.
    QImage turned = clear(size);
    AuroraRibbon::Pose pose;
    pose.angles = {2, 2.4, 1.7};
    ribbon.paint(turned, ribbon.rounded(pose));
    // The same pixel must change colour while the centre stays clear: the turn shifts the colours
    // along the edge and does not move the light inward.
    EXPECT_NE(turned.pixel(200, 1), image.pixel(200, 1));
    EXPECT_EQ(qAlpha(turned.pixel(200, 150)), 0);

    // Low power: crisp strokes, no light beyond them.
    const auto crisp = AuroraRibbon::recipe(plan.look.primary, plan.look.secondary, plan.look.specular, 1, true);
    const AuroraRibbon plain(size, 1, 10, crisp, false);
    QImage low = clear(size);
    plain.paint(low, {});
    // At scale 1 a point is a pixel, so row 5 falls inside the 13-point strokes and row 20 beyond
    // them. In the full ribbon light still reaches row 30.
    EXPECT_GT(qAlpha(low.pixel(200, 5)), 200);
    EXPECT_EQ(qAlpha(low.pixel(200, 20)), 0) << "the strokes end 13 points in";
    // Low power has to save memory as well as look plainer, so its layers must hold fewer pixels
    // in total than those of the full ribbon.
    EXPECT_LT(plain.pixelCount(), ribbon.pixelCount());
}

TEST(AuroraLayersTest, ThePointerHaloIsACometAboutThePointer) {
    const QSize size(120, 120);
    const QPointF centre(60, 60);
    const QImage comet = AuroraHalos::pointerComet(size, centre, 1, {QColor(255, 0, 0), QColor(0, 0, 255)}, false);
    comet.save(VO_BINARY_DIR "/aurora-pointer-comet.png");
    // Samples the circle of radius 22 about the pointer. Image rows grow downward, so the sine is
    // subtracted: 50 degrees gives (60 + 14.1, 60 - 16.9), which rounds to pixel (74, 43).
    const auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        // Counter-clockwise on screen from the right.
        return comet.pixel(static_cast<int>(std::lround(60 + 22 * std::cos(a))),
                           static_cast<int>(std::lround(60 - 22 * std::sin(a))));
    };
    EXPECT_GT(qAlpha(at(50)), 150) << "the head of the arc";
    EXPECT_GT(qAlpha(at(120)), 40) << "its soft tail";
    EXPECT_EQ(qAlpha(at(240)), 0) << "two thirds of the circle stay dark";
    EXPECT_EQ(qAlpha(comet.pixel(60, 60)), 0) << "the pointer itself stays clear";
    EXPECT_GT(qRed(at(50)), qBlue(at(50))) << "the core is the first colour";
    const QImage white = AuroraHalos::pointerComet(size, centre, 1, {}, true);
    // Pixel (82, 60) is the circle's point at 0 degrees, 22 to the right of the centre. Equal red
    // and blue there rule out a tint from either end of the red to blue range used above.
    const QRgb core = white.pixel(82, 60);
    EXPECT_GT(qAlpha(core), 150);
    EXPECT_EQ(qRed(core), qBlue(core)) << "no colours: a white core";
}

TEST(AuroraLayersTest, TheNotchHaloHugsTheHousingAndNeverCoversIt) {
    // A 1512 × 982 screen whose camera housing is 200 × 32 points in the middle of its top edge.
    ScreenDescription screen = FakeScreenSource::screen(1, QRectF(0, 0, 1512, 982), 2);
    // The housing is described by what surrounds it: the free areas end at 656 and start again at
    // 856, leaving 200 points between them. Their y is 950 = 982 - 32, because screen coordinates
    // here start at the bottom.
    screen.safeAreaTopInset = 32;
    screen.auxiliaryTopLeftArea = QRectF(0, 950, 656, 32);
    screen.auxiliaryTopRightArea = QRectF(856, 950, 656, 32);
    const DisplayProfile profile = DisplayProfile::fromScreen(screen, Environment{});
    ASSERT_TRUE(profile.notch.isPresent());
    const auto layout = NotchSurfaceLayout::make(profile, screen.frame);
    ASSERT_TRUE(layout);
    const QSizeF pt = layout->frame.size();
    // The contour is built in the window's own coordinates, from (0, 0), with y still growing
    // upward. QRectF::bottom() is y + height and so names the housing's upper edge here;
    // subtracting it from the height gives the top row in the image.
    const NotchContour contour = NotchContour::make(layout->profile, QRectF(QPointF(0, 0), pt));
    const QSize px = (pt * 2).toSize();
    const QImage halo = AuroraHalos::notchHalo(px, 2, contour, {QColor(255, 0, 0), QColor(0, 255, 0)}, false);
    ASSERT_FALSE(halo.isNull());
    halo.save(VO_BINARY_DIR "/aurora-notch-halo.png");
    // The housing in image pixels (origin top left).
    const QRectF housing(contour.housing.x() * 2, (pt.height() - contour.housing.bottom()) * 2,
                         contour.housing.width() * 2, contour.housing.height() * 2);
    const QPoint inside = housing.center().toPoint();
    EXPECT_EQ(qAlpha(halo.pixel(inside)), 0) << "the housing stays dark";
    // toRect rounds to whole pixels, so the inset of 2 keeps this sample within the housing and
    // off its edge.
    EXPECT_EQ(qAlpha(halo.pixel(housing.toRect().adjusted(2, 2, -2, -2).bottomRight())), 0);
    // Both samples lie 3 pixels, or 1.5 points, outside the housing, close enough to need the halo
    // at its strongest.
    const QPoint belowMiddle(inside.x(), static_cast<int>(housing.bottom()) + 3);
    const QPoint besideLeft(static_cast<int>(housing.left()) - 3, inside.y());
    EXPECT_GT(qAlpha(halo.pixel(belowMiddle)), 150) << "lit along the housing's bottom";
    EXPECT_GT(qAlpha(halo.pixel(besideLeft)), 150) << "and its sides";
    EXPECT_EQ(qAlpha(halo.pixel(4, px.height() - 4)), 0) << "nothing far from the outline";
    // A contour without a housing gives a null image, not an empty picture of the requested size.
    EXPECT_TRUE(AuroraHalos::notchHalo(px, 2, NotchContour{}, {}, false).isNull());
}

TEST(AuroraLayersTest, AFadedInRibbonMovesAtTheSteadyRate) {
    auto look = planOf(true).look;
    // The limits below are worked out for 30 pictures a second, so a different default must stop
    // the test here.
    ASSERT_EQ(look.steadyFramesPerSecond, 30);
    const auto content = AuroraLayers::ribbon(look, QSize(300, 200), 1, 10);
    int steadyChanges = 0;
    // advance reports whether the picture changed, and each true adds 1. The 121 ticks run from
    // 2.0 to 4.0 in rising order; 30 a second allows 60 changes plus one for the first tick, hence
    // 61. The lower limit leaves room for ticks that fall just short of a step.
    for (int k = 0; k <= 120; ++k) steadyChanges += content->advance(2.0 + k / 60.0); // two seconds of 60 ticks
    EXPECT_GE(steadyChanges, 55);
    EXPECT_LE(steadyChanges, 61) << "at most 30 new pictures a second";
    // Zero turns the limit off. A second ribbon is needed because the first has already advanced
    // to 4.0 and was built with the old rate.
    look.steadyFramesPerSecond = 0;
    const auto everyTick = AuroraLayers::ribbon(look, QSize(300, 200), 1, 10);
    int changes = 0;
    for (int k = 0; k <= 120; ++k) changes += everyTick->advance(2.0 + k / 60.0);
    // Not all of the 121 ticks have to count, since two close poses may round to the same picture.
    EXPECT_GT(changes, 100) << "without a steady rate the turning rings change every tick";
}

// One request and the window titles it should open, in order.
struct WindowsCase {
    const char* name;
    SurfaceList surfaces;
    bool hold;
    bool notchedScreen;
    std::vector<std::string> titles;
};

// A surface that cannot be shown falls back to the bezel, and a fallback that meets a requested
// bezel gives one window, not two. Holding also moves a lone pointer to the bezel.
TEST(AuroraLayersTest, WhichWindowsAGlowOpens) {
    const WindowsCase cases[] = {
        {"bezel", {AuraSurface::bezel}, false, false, {"vivad-ozuv:bezel:claude"}},
        {"window without a window", {AuraSurface::window}, false, false, {"vivad-ozuv:bezel:claude"}},
        {"plain pointer", {AuraSurface::pointer}, false, false, {"vivad-ozuv:pointer:claude"}},
        {"held pointer shows the edge", {AuraSurface::pointer}, true, false, {"vivad-ozuv:bezel:claude"}},
        {"notch without a housing", {AuraSurface::notch}, false, false, {"vivad-ozuv:bezel:claude"}},
        {"notch and bezel without a housing",
         {AuraSurface::notch, AuraSurface::bezel},
         false,
         false,
         {"vivad-ozuv:bezel:claude"}},
        {"notch with a housing", {AuraSurface::notch}, false, true, {"vivad-ozuv:notch:claude"}},
        {"pointer and bezel",
         {AuraSurface::pointer, AuraSurface::bezel},
         false,
         false,
         {"vivad-ozuv:pointer:claude", "vivad-ozuv:bezel:claude"}},
    };
    for (const WindowsCase& c : cases) {
        test::FakeDesktop desktop;
        // The housing has to be in the screen list before the windows are made. The gap from 620
        // to 820 makes it 200 wide, and the strip is 32 high, ending at 900.
        if (c.notchedScreen) {
            ScreenDescription& s = desktop.screens.list.front();
            s.safeAreaTopInset = 32;
            s.auxiliaryTopLeftArea = QRectF(0, 868, 620, 32);
            s.auxiliaryTopRightArea = QRectF(820, 868, 620, 32);
        }
        auto options = test::FakeDesktop::options();
        options.surfaces = c.surfaces;
        options.hold = c.hold;
        const auto plan = AuroraRenderer::Plan::make(kColors, options, desktop.services());
        // No target window is passed in any case, which is why a request for the window surface
        // ends up as a bezel.
        const auto windows = AuroraRenderer::makeWindows(plan, options, std::nullopt, desktop.services());
        std::vector<std::string> titles;
        for (const auto& w : windows) titles.push_back(w->title().toStdString());
        // Comparing the whole list checks the order and the number of windows too, so a doubled
        // bezel would fail.
        EXPECT_EQ(titles, c.titles) << c.name;
        for (const auto& w : windows) EXPECT_EQ(w->opacity(), 0) << "shown dark; the envelope brings it up";
    }
}

} // namespace
} // namespace vo
