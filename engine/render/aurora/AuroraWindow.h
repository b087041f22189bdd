#pragma once
#include <QImage>
#include <QRasterWindow>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vo {

// What one painted overlay shows: a picture that may move with the glow's time.
class AuroraContent {
public:
    virtual ~AuroraContent() = default;
    // Moves to the glow's time `t` (seconds); answers whether the picture changed.
    virtual bool advance(double t) = 0;
    // Paints the current picture into `frame` (device pixels, premultiplied, clear when first given).
    virtual void paint(QImage& frame) = 0;
    // The rectangles of `frame` that the picture can touch (device pixels).
    virtual std::vector<QRect> reach() const = 0;
};

// One click-through, always-on-top, translucent overlay of the software glow. Outside the window manager's
// care, so it shows on every virtual desktop and in no task bar or switcher. The envelope goes to the window's
// opacity (the compositor applies it without a repaint); only a change of the picture repaints, and only where
// the picture can reach.
class AuroraWindow final : public QRasterWindow {
public:
    // Makes the content for the window's size in device pixels and its device pixel ratio.
    using ContentMaker = std::function<std::unique_ptr<AuroraContent>(QSize sizePx, double scale)>;

    // `geometry` in Qt's top-left coordinates.
    AuroraWindow(const QRect& geometry, ContentMaker makeContent, const std::string& title);

    // Moves the picture to the glow's time `t` (a repaint only when it changed).
    void setTime(double t);
    // The time the last frame took to paint, milliseconds, and the frames painted (for the benchmark).
    double lastPaintMs() const { return lastPaintMs_; }
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureContent();
    QRegion reachRegion() const;

    ContentMaker makeContent_;
    std::unique_ptr<AuroraContent> content_;
    QImage frame_;
    double time_ = 0;
    bool stale_ = true;
    double lastPaintMs_ = 0;
    int paints_ = 0;
};

} // namespace vo
