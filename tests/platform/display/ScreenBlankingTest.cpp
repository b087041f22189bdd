// The X server blanking the screen and ending it, as the application follows it.
#include "platform/X11Connection.h"
#include "platform/X11ScreenBlanking.h"
#include "tests/support/TestSupport.h"

#include <QList>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace vo;

TEST(X11ScreenBlanking, FollowsTheServersScreenSaver) {
    X11ScreenBlanking blanking;
    ASSERT_TRUE(blanking.isWatching()) << "the X server has no MIT-SCREEN-SAVER extension";
    QList<bool> seen;
    QObject::connect(&blanking, &X11ScreenBlanking::blankedChanged, [&](bool blanked) { seen << blanked; });
    // Runs the event loop so that a mistaken first report would show up: an unblanked screen must
    // announce nothing.
    test::spinFor(100);
    ASSERT_TRUE(seen.isEmpty());

    // A separate client forces the saver, so the watcher can learn of it only from the server.
    const x11::Connection other = x11::connect(nullptr);
    ASSERT_TRUE(other.conn);
    xcb_force_screen_saver(other.conn, XCB_SCREEN_SAVER_ACTIVE);
    // xcb buffers requests, and nothing later in this step waits for a reply on this connection,
    // so the request has to be pushed out here.
    xcb_flush(other.conn);
    EXPECT_TRUE(test::waitUntil([&] { return seen == QList<bool>{true}; }));
    EXPECT_TRUE(blanking.isBlanked());

    xcb_force_screen_saver(other.conn, XCB_SCREEN_SAVER_RESET);
    xcb_flush(other.conn);
    EXPECT_TRUE(test::waitUntil([&] { return seen == QList<bool>{true, false}; }));

    // Blanked before we start looking: reported once from the event loop.
    xcb_force_screen_saver(other.conn, XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(other.conn);
    // The first watcher's third entry proves the server has blanked before the late watcher is
    // constructed.
    test::waitUntil([&] { return seen.size() == 3; });
    X11ScreenBlanking late;
    QList<bool> lateSeen;
    QObject::connect(&late, &X11ScreenBlanking::blankedChanged, [&](bool blanked) { lateSeen << blanked; });
    EXPECT_TRUE(test::waitUntil([&] { return lateSeen == QList<bool>{true}; }));
    // Also leaves the screen unblanked for whatever test runs next.
    xcb_force_screen_saver(other.conn, XCB_SCREEN_SAVER_RESET);
    xcb_flush(other.conn);
    EXPECT_TRUE(test::waitUntil([&] { return lateSeen == QList<bool>{true, false}; }));
    xcb_disconnect(other.conn);
}
