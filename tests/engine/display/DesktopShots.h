#pragma once
// Screenshots of the fixture's desktop for the display tests.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/TestSupport.h"

namespace vo::test {

// Whether the fixture runs its compositing manager (VO_FIXTURE_COMPOSITOR=0 turns it off).
inline bool fixtureComposites() {
    const char* v = std::getenv("VO_FIXTURE_COMPOSITOR");
    return !(v && std::string(v) == "0");
}

inline QImage rootScreenshot() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

inline int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// How long a test waits for the compositor to put up what it expects. Only a failing run waits this long: on a
// busy machine a frame can take seconds to reach the screen.
constexpr int kScreenWaitMs = 60000;

// Takes screenshots until `shows` holds for one (the frame the test needs has reached the screen) or the wait
// ends, and answers the last one: the caller's expectations judge it either way.
inline QImage screenshotShowing(const std::function<bool(const QImage&)>& shows, int timeoutMs = kScreenWaitMs) {
    QImage shot;
    waitUntil(
        [&] {
            shot = rootScreenshot();
            return !shot.isNull() && shows(shot);
        },
        timeoutMs);
    return shot;
}

// Whether more than `share` of the pixels of `area` differ between the two screenshots.
inline bool lit(const QImage& before, const QImage& shot, const QRect& area, double share = 0.75) {
    return changedPixels(before.copy(area), shot.copy(area)) > area.width() * area.height() * share;
}

// Whether `area` looks as it did in `before`.
inline bool unchanged(const QImage& before, const QImage& shot, const QRect& area) {
    return changedPixels(before.copy(area), shot.copy(area)) == 0;
}

// A screenshot of the desktop once the compositor has stopped changing it (what earlier windows covered is
// repainted): three screenshots in a row alike.
inline QImage settledScreenshot(int timeoutMs = kScreenWaitMs) {
    QImage last = rootScreenshot();
    int alike = 0;
    waitUntil(
        [&] {
            spinFor(50);
            const QImage shot = rootScreenshot();
            alike = shot == last ? alike + 1 : 0;
            last = shot;
            return alike >= 2;
        },
        timeoutMs);
    return last;
}

// The window halo drawn around a window whose frame `w` is in the screenshots' top-left coordinates: lit just
// inside its left and top edges, clear in its middle.
inline void expectHaloInsideEdges(const QImage& before, const QImage& shot, const QRect& w) {
    const QRect insideLeft(w.left() + 1, w.center().y() - 10, 3, 20);
    const QRect insideTop(w.center().x() - 10, w.top() + 1, 20, 3);
    EXPECT_GT(changedPixels(before.copy(insideLeft), shot.copy(insideLeft)), 40) << "lit inside the left edge";
    EXPECT_GT(changedPixels(before.copy(insideTop), shot.copy(insideTop)), 40) << "lit inside the top edge";
    const QRect middle(w.center().x() - 20, w.center().y() - 10, 40, 20);
    EXPECT_EQ(changedPixels(before.copy(middle), shot.copy(middle)), 0) << "the window's middle stays clear";
}

} // namespace vo::test
