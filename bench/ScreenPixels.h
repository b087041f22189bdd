// The screen's pixels as the X server shows them (the picture the compositor put on screen), read back by the
// benchmarks that time what a person sees.
#pragma once
#include "bench/AppProcess.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace vo::bench {

class ScreenPixels {
public:
    ScreenPixels() {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) {
            std::fprintf(stderr, "bench: cannot connect to the X server\n");
            std::exit(2);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
    }
    ~ScreenPixels() { xcb_disconnect(conn_); }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // One pixel as 0xRRGGBB.
    std::uint32_t at(int x, int y) {
        const std::vector<std::uint32_t> one = row(x, y, 1);
        return one.empty() ? 0 : one.front();
    }

    // `count` pixels of one row from (x, y) rightwards, each 0xRRGGBB; empty when the server did not answer.
    std::vector<std::uint32_t> row(int x, int y, int count) {
        auto cookie = xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x), std::int16_t(y),
                                    std::uint16_t(count), 1, ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(conn_, cookie, nullptr);
        if (!reply) return {};
        const int pixels = std::min(xcb_get_image_data_length(reply) / 4, count);
        std::vector<std::uint32_t> values(size_t(std::max(pixels, 0)));
        std::memcpy(values.data(), xcb_get_image_data(reply), values.size() * 4);
        std::free(reply);
        for (std::uint32_t& v : values) v &= 0xFFFFFFu;
        return values;
    }

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Waits until the pixel at (x, y) has shown `value` for a while (what was shown is gone and stays gone), running
// `pause` between reads. False when that did not happen within `timeout` seconds.
inline bool settle(ScreenPixels& screen, int x, int y, std::uint32_t value, double timeout,
                   const std::function<void()>& pause) {
    const double until = monotonicNow() + timeout;
    double sameSince = -1;
    while (monotonicNow() < until) {
        if (screen.at(x, y) == value) {
            if (sameSince < 0) sameSince = monotonicNow();
            if (monotonicNow() - sameSince > 0.3) return true;
        } else {
            sameSince = -1;
        }
        pause();
    }
    return false;
}

} // namespace vo::bench
