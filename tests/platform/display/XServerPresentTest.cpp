// The X server's drawing for a 32-bit window, against a real X server: a frame put together from a scaled picture
// and rectangles of pixels shows nothing until it is shown, then all of it at once; the next frame changes only the
// rectangles it holds.
#include "platform/XServerPresent.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace vo {
namespace {

constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kHalfBlue = 0x80000080u; // premultiplied: half-transparent blue
constexpr std::uint32_t kGreen = 0xff00ff00u;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's own pixels (its contents as the X server holds them, before any compositing), the top row first.
std::vector<std::uint32_t> windowPixels(const QWindow& window, QSize size) {
    xcb_connection_t* c = connection();
    const auto cookie =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window.winId()), 0, 0,
                      static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (!reply) return {};
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    std::vector<std::uint32_t> pixels(data, data + std::size_t(size.width()) * std::size_t(size.height()));
    std::free(reply);
    return pixels;
}

struct Window32 {
    QWindow window;
    Window32() {
        window.setSurfaceType(QSurface::OpenGLSurface);
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        window.setFormat(format);
        window.setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        window.setGeometry(40, 40, 64, 48);
        window.show();
    }
};

TEST(XServerPresent, AFrameShowsAsAWholeAndTheNextChangesOnlyWhatItHolds) {
    if (const char* v = std::getenv("VO_FIXTURE_COMPOSITOR"); v && std::string(v) == "0")
        GTEST_SKIP() << "the window's own pixels are kept apart from the screen only under a compositor";
    Window32 w;
    ASSERT_TRUE(test::waitUntil([&] { return w.window.isExposed(); }));
    const QSize size(64, 48);
    auto present = XServerPresent::make(w.window);
    ASSERT_TRUE(present) << "a window with an alpha channel has depth 32";
    EXPECT_TRUE(present->sendsTo(w.window, size));
    EXPECT_FALSE(present->sendsTo(w.window, QSize(65, 48)));

    // Start from a known picture: the whole window green.
    const std::vector<std::uint32_t> green(std::size_t(size.width()) * std::size_t(size.height()), kGreen);
    present->showPixels(QRect(QPoint(0, 0), size), green.data());
    present->flush();
    ASSERT_TRUE(test::waitUntil([&] { return windowPixels(w.window, size) == green; }));

    // A frame: a 2×2 picture of one colour scaled into the top rows, and a red block put over its corner.
    const std::vector<std::uint32_t> picture(4, kHalfBlue);
    const XServerPresent::Mapping quarter{0.25, 0, 0.25, 0};
    ASSERT_TRUE(present->updatePicture(QSize(2, 2), picture.data(), {QRect(0, 0, 2, 2)}, quarter));
    present->drawPicture({QRect(0, 0, 64, 10)});
    const std::vector<std::uint32_t> red(8 * 6, kRed);
    present->putPixels(QRect(2, 3, 8, 6), red.data());
    present->flush();
    // Nothing of it shows before the frame is shown. A round trip makes sure the server has done the requests.
    EXPECT_EQ(windowPixels(w.window, size), green);

    present->showFrame();
    present->flush();
    std::vector<std::uint32_t> expected = green;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 64; ++x) expected[std::size_t(y * 64 + x)] = kHalfBlue;
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 10; ++x) expected[std::size_t(y * 64 + x)] = kRed;
    EXPECT_EQ(windowPixels(w.window, size), expected);

    // The next frame holds only a block lower down: the rest keeps what the last frame showed.
    const std::vector<std::uint32_t> blue(4 * 4, kHalfBlue);
    present->putPixels(QRect(30, 30, 4, 4), blue.data());
    present->showFrame();
    present->flush();
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x) expected[std::size_t(y * 64 + x)] = kHalfBlue;
    EXPECT_EQ(windowPixels(w.window, size), expected);

    // Pixels beyond the window are not taken into a frame.
    present->putPixels(QRect(60, 40, 8, 8), std::vector<std::uint32_t>(64, kRed).data());
    present->showFrame();
    present->flush();
    EXPECT_EQ(windowPixels(w.window, size), expected);
}

} // namespace
} // namespace vo
