// The blocking one-shot glow on a real desktop (Xvfb, openbox, picom): the GPU path and the painted fallback
// each light the screen edges while the call blocks, stay on screen on another virtual desktop, end on cancel
// and on approval, and leave the screen as it was.
#include "engine/CancelFlag.h"
#include "engine/oneshot/OneShotGlow.h"
#include "platform/Compositor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/TestSupport.h"

namespace vo {
namespace {

bool fixtureComposites() {
    const char* v = std::getenv("VO_FIXTURE_COMPOSITOR");
    return !(v && std::string(v) == "0");
}

QImage rootScreenshot() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(5000);
}

ScreenEdgeGlowActuator::Options heldBezel() {
    return ScreenEdgeGlowActuator::Options({.colorHex = "#FF6A00",
                                            .colors = std::vector<std::string>{"#FF6A00", "#3DA5FF", "#F7E733"},
                                            .durationMs = 2000,
                                            .cornerRadius = 18,
                                            .display = DisplayTarget::all,
                                            .hold = true,
                                            .agent = "claude",
                                            .motionStyle = AuraMotionStyle::completion,
                                            .hapticsEnabled = false,
                                            .shape = AuraShape::bezel,
                                            .surfaces = std::nullopt,
                                            .targetWindowID = std::nullopt});
}

struct OneShotOnScreen : ::testing::TestWithParam<bool> {
    CancelFlag flag;

    OneShotGlow glow(bool forceFallback) {
        OneShotGlow::Dependencies deps;
        deps.services = [forceFallback] {
            RenderServices services = RenderServices::system();
            Environment environment = processEnvironment();
            if (forceFallback) environment["VIVAD_OZUV_FORCE_AURORA"] = "1";
            services.environment = [environment] { return environment; };
            return services;
        };
        deps.flag = &flag;
        return OneShotGlow(deps);
    }
};

TEST_P(OneShotOnScreen, LightsTheEdgesOnEveryDesktopAndEndsOnCancel) {
    const bool fallback = GetParam();
    if (!fixtureComposites()) {
        EXPECT_FALSE(glow(fallback).play(heldBezel())) << "no compositing manager: nothing can be shown";
        return;
    }
    xdotool({"set_num_desktops", "2"});
    xdotool({"set_desktop", "0"});
    vo::test::spinFor(200);
    const QImage before = rootScreenshot();
    ASSERT_FALSE(before.isNull());

    QImage during, otherDesktop;
    QTimer::singleShot(900, [&] {
        during = rootScreenshot();
        xdotool({"set_desktop", "1"});
        vo::test::spinFor(300);
        otherDesktop = rootScreenshot();
        xdotool({"set_desktop", "0"});
        flag.cancel();
    });
    EXPECT_TRUE(glow(fallback).play(heldBezel()));
    vo::test::spinFor(300);
    const QImage after = rootScreenshot();
    ASSERT_FALSE(during.isNull());
    const std::string name = fallback ? "aurora" : "gpu";
    during.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-screenshot.png"));
    otherDesktop.save(QString::fromStdString(VO_BINARY_DIR "/oneshot-" + name + "-desktop2-screenshot.png"));

    const int W = during.width(), H = during.height();
    const QRect edges[4] = {QRect(0, H / 2 - 20, 3, 40), QRect(W - 3, H / 2 - 20, 3, 40), QRect(W / 2 - 20, 0, 40, 3),
                            QRect(W / 2 - 20, H - 3, 40, 3)};
    for (const QRect& edge : edges) {
        const int area = edge.width() * edge.height();
        EXPECT_GT(changedPixels(before.copy(edge), during.copy(edge)), area * 3 / 4)
            << "edge lit at " << edge.x() << "," << edge.y();
        EXPECT_GT(changedPixels(before.copy(edge), otherDesktop.copy(edge)), area * 3 / 4)
            << "edge lit on the second desktop at " << edge.x() << "," << edge.y();
        EXPECT_EQ(changedPixels(before.copy(edge), after.copy(edge)), 0) << "the glow is gone after the call";
    }
    const QRect centre(W / 4, H / 4, W / 2, H / 2);
    EXPECT_EQ(during.copy(centre), before.copy(centre)) << "the centre is untouched";
}

TEST_P(OneShotOnScreen, ApprovalEndsAHeldGlowAndAnEarlierCancelDoesNot) {
    if (!fixtureComposites()) GTEST_SKIP() << "needs the compositor";
    flag.cancel(); // aimed at an earlier glow
    bool stillRunning = false;
    QTimer::singleShot(400, [&] {
        stillRunning = true;
        flag.approve();
    });
    EXPECT_TRUE(glow(GetParam()).play(heldBezel()));
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(flag.value(), CancelFlag::approved) << "the loop only reads the flag";
}

INSTANTIATE_TEST_SUITE_P(Paths, OneShotOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Aurora" : "Gpu"; });

} // namespace
} // namespace vo
