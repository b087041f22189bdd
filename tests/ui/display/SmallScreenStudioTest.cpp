// The studio window on a 1024×600 screen (the fixture's size for this test), smaller than the window is made for:
// all of it, title bar and borders included, lies on the screen, at its first opening and when a frame saved on a
// bigger screen comes back.
#include "tests/support/TestSupport.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/StudioHostRig.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>

#include <gtest/gtest.h>

#include <set>

namespace vo::test {
namespace {

// Whether the window manager has framed the window and the whole frame lies in the screen's work area.
bool framedOnScreen(QWidget* window) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return window->isVisible() && window->frameGeometry() != window->geometry() &&
           area.contains(window->frameGeometry());
}

// The plain fill the window opens with shows one colour; the studio's frame, rail and room (or the first-run walk
// over them) show many.
constexpr size_t kStudioColours = 16;

QObject* studioOf(QWidget* window) {
    auto* content = window->findChild<QQuickWidget*>();
    QObject* scene = content ? content->rootObject() : nullptr;
    return scene ? scene->property("studio").value<QObject*>() : nullptr;
}

size_t coloursAcross(const QImage& shot, const QRect& area) {
    std::set<QRgb> colours;
    const int y = area.center().y();
    for (int x = area.left(); x <= area.right(); ++x)
        if (shot.rect().contains(x, y)) colours.insert(shot.pixel(x, y));
    return colours.size();
}

// The screen once it shows the studio: made, painted into its window (its rooms not on screen then start building)
// and on the screen.
QImage studioOnScreen(QWidget* window) {
    QImage shot;
    waitUntil(
        [&] {
            QObject* studio = studioOf(window);
            if (!studio || !studio->property("preloadRooms").toBool()) return false;
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return coloursAcross(shot, window->geometry()) >= kStudioColours;
        },
        20000);
    return shot;
}

void keepShot(const QImage& shot, const QString& name) {
    QDir().mkpath(QmlScene::folder());
    shot.save(QmlScene::folder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST(SmallScreenStudio, TheWholeWindowFitsTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 600));
    StudioHostRig studio;
    StudioWindow* window = studio.host->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil([&] { return framedOnScreen(window); }, 20000))
        << "frame " << window->frameGeometry().y() << "+" << window->frameGeometry().height();
    // As wide as it is made; only as much shorter as the screen asks.
    EXPECT_EQ(window->width(), StudioWindow::kDefaultSize.width());
    EXPECT_GE(window->frameGeometry().height(), 580);
    const QImage shot = studioOnScreen(window);
    keepShot(shot, QStringLiteral("studio-1024x600"));
    EXPECT_GE(coloursAcross(shot, window->geometry()), kStudioColours) << "the studio never showed";
    studio.delegate->willTerminate();
    studio.close();

    // A frame kept from a bigger screen, partly above this one's top.
    {
        QSettings saved(QString::fromStdString((studio.dir / "window.ini").string()), QSettings::IniFormat);
        QWidget probe;
        probe.setGeometry(60, -20, 900, 640);
        saved.setValue(QString::fromLatin1(StudioWindowHost::kFrameKey), probe.saveGeometry());
    }
    studio.open();
    window = studio.host->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil([&] { return framedOnScreen(window); }, 20000))
        << "frame " << window->frameGeometry().y() << "+" << window->frameGeometry().height();
}

} // namespace
} // namespace vo::test
