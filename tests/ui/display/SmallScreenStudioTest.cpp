// The studio window on a 1024×600 screen (the fixture's size for this test), smaller than the window is made for:
// all of it, title bar and borders included, lies on the screen, at its first opening and when a frame saved on a
// bigger screen comes back.
#include "tests/support/TestSupport.h"
#include "tests/ui/support/QmlScene.h"
#include "tests/ui/support/StudioHostRig.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

namespace vo::test {
namespace {

// Whether the window manager has framed the window and the whole frame lies in the screen's work area.
bool framedOnScreen(QWidget* window) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return window->isVisible() && window->frameGeometry() != window->geometry() &&
           area.contains(window->frameGeometry());
}

void shootScreen(const QString& name) {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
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
    spinFor(300);
    shootScreen(QStringLiteral("studio-1024x600"));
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
