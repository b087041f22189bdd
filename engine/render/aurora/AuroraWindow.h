#pragma once
#include <QColor>
#include <QImage>
#include <QRasterWindow>

#include <string>
#include <vector>

namespace vo {

// One click-through, always-on-top, translucent overlay of the software glow. Outside the window manager's
// care, so it shows on every virtual desktop and in no task bar or switcher. The envelope goes to the window's
// opacity (the compositor applies it without a repaint); only a turn of the colours repaints.
class AuroraWindow final : public QRasterWindow {
public:
    // `geometry` in Qt's top-left coordinates; `radiusPt` the corner radius of the ribbon.
    AuroraWindow(const QRect& geometry, double radiusPt, const std::vector<QColor>& colors, double opacityScale,
                 const std::string& title);

    // Turns the colours to `turns` (a repaint only when it changed).
    void setTurns(double turns);
    // The time one frame of this window took to paint, milliseconds (for the benchmark).
    double lastPaintMs() const { return lastPaintMs_; }
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildMask();

    double radiusPt_;
    std::vector<QColor> colors_;
    double opacityScale_;
    double turns_ = 0;
    QImage mask_;
    QImage frame_;
    int band_ = 0;
    double lastPaintMs_ = 0;
    int paints_ = 0;
};

} // namespace vo
