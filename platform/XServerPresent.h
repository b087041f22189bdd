#pragma once
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

class QWindow;

namespace vo {

// Sends parts of a frame to a window of 32-bit depth through the X server's own drawing: a small picture that the
// server scales up with bilinear filtering (the RENDER extension), and rectangles of pixels as they are. With a
// software OpenGL driver the server scales a picture up for a fraction of what a textured pass over the same pixels
// costs. A frame's parts are put together in the server first and shown by a single request, so that the compositor
// takes the whole frame as one update and draws the screen once for it.
class XServerPresent {
public:
    // Where a window pixel reads the picture: the picture position `scale × window position + offset` in each
    // direction, both in pixel units with pixel edges at whole numbers (a pixel's centre at n + 0.5).
    struct Mapping {
        double scaleX = 1, offsetX = 0;
        double scaleY = 1, offsetY = 0;
    };

    // For a window of 32-bit depth on an X11 display with RENDER; nothing otherwise.
    static std::unique_ptr<XServerPresent> make(QWindow& window);
    ~XServerPresent();
    XServerPresent(const XServerPresent&) = delete;
    XServerPresent& operator=(const XServerPresent&) = delete;

    // Whether it still sends to the window's current X window (a window made again has a new one) at its size in
    // pixels.
    bool sendsTo(const QWindow& window, QSize sizePx) const;

    // Puts the parts `parts` of `pixels` (`size` pixels, the top row first, premultiplied ARGB in the native byte
    // order) into the picture, which the window does not show until `drawPicture`. Answers false when nothing was
    // sent. Rectangles here and below have the origin at the top left.
    bool updatePicture(QSize size, const std::uint32_t* pixels, const std::vector<QRect>& parts,
                       const Mapping& mapping);
    // Adds the picture to the frame being put together, drawn through the mapping of its last update into the window
    // rectangles `into`, replacing what they held.
    void drawPicture(const std::vector<QRect>& into);
    // Adds `pixels` (`rect`'s size, the top row first, premultiplied ARGB in the native byte order) to the frame being
    // put together, at `rect`, over what was added before.
    void putPixels(const QRect& rect, const std::uint32_t* pixels);
    // Shows what the frame holds in the window, by one request: every rectangle added since the last frame.
    void showFrame();
    // Puts `pixels` straight into the window at `rect` (one request, so one update by itself).
    void showPixels(const QRect& rect, const std::uint32_t* pixels);
    // Sends what was asked so far.
    void flush();
    // Sends what was asked so far of every window's drawing: they all share the application's display connection.
    static void flushAll();

    // The picture pixels the bilinear filter reads for the window rectangles `into`, within `size`, with a pixel more
    // on each side for the server's fixed-point positions.
    static std::vector<QRect> pixelsRead(const std::vector<QRect>& into, const Mapping& mapping, QSize size);

private:
    struct Resources;
    explicit XServerPresent(std::unique_ptr<Resources> resources);
    bool ensurePicture(QSize size, const Mapping& mapping);
    bool ensureStage();
    void putRows(std::uint32_t drawable, std::uint32_t gc, const QRect& rect, const std::uint32_t* first, int stride);
    std::unique_ptr<Resources> r_;
};

} // namespace vo
