// The overlays kept above every window: among themselves they keep one order, so that keeping them on top never
// swaps two of them (each swap has the compositor repaint both windows whole), and a window raised over them is
// covered again.
#include "ReadyGlDevice.h"
#include "engine/render/GlOverlayWindow.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

using namespace vo;

namespace {

// A plain window that bypasses the window manager, as another program's popup does.
class PlainWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkGray); }
};

// The windows among `windows`, bottom to top, as the X server stacks the root window's children.
std::vector<std::uint64_t> stacking(const std::vector<std::uint64_t>& windows) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<std::uint64_t> out;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (std::find(windows.begin(), windows.end(), children[i]) != windows.end()) out.push_back(children[i]);
    std::free(tree);
    return out;
}

} // namespace

TEST(OverlayStacking, KeepingOverlaysOnTopNeverSwapsThemAndCoversAWindowRaisedOverThem) {
    auto device = test::readyGlDevice();
    if (!device) GTEST_SKIP() << "no OpenGL on this display";
    GlOverlayWindowFactory factory(device);
    auto firstWindow = factory.makeWindow(test::fullScreenOverlay("vivad-ozuv:test:first"));
    auto lastWindow = factory.makeWindow(test::fullScreenOverlay("vivad-ozuv:test:last"));
    auto* first = dynamic_cast<GlOverlayWindow*>(firstWindow.get());
    auto* last = dynamic_cast<GlOverlayWindow*>(lastWindow.get());
    ASSERT_TRUE(first && last);
    ASSERT_TRUE(test::waitUntil([&] { return first->isExposed() && last->isExposed(); }));

    PlainWindow other;
    other.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    other.setGeometry(40, 40, 200, 120);
    other.show();
    ASSERT_TRUE(test::waitUntil([&] { return other.isExposed(); }));
    other.raise();
    const std::uint64_t o = other.winId(), a = first->number(), b = last->number();
    ASSERT_TRUE(test::waitUntil([&] { return stacking({o, a, b}).back() == o; }));

    // The overlay shown last stays on top, the other just below it, whichever of them is kept on top.
    const std::vector<std::uint64_t> expected{o, a, b};
    for (int round = 0; round < 3; ++round) {
        first->restack();
        EXPECT_EQ(stacking({o, a, b}), expected) << "round " << round << ", after the first overlay";
        last->restack();
        EXPECT_EQ(stacking({o, a, b}), expected) << "round " << round << ", after the last overlay";
    }

    // Once the last overlay has closed, the first one goes on top by itself.
    lastWindow->close();
    other.raise();
    ASSERT_TRUE(test::waitUntil([&] { return stacking({o, a}).back() == o; }));
    first->restack();
    EXPECT_EQ(stacking({o, a}), (std::vector<std::uint64_t>{o, a}));
    firstWindow->close();
}
