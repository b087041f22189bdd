#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

namespace vo {

// Where a window goes so that all of it, its title bar and borders included, lies in a screen's work area.
struct WindowFit {
    QRect geometry; // the window without its frame
    QSize minimum;  // its least size: the one asked for, or less where even that does not fit
};

// Shrinks `geometry` (the window without the window manager's frame) to what the work area holds once `frame` is
// added round it, never below `minimum` unless the work area is smaller still; then moves it as little as
// possible to bring the whole frame onto the work area (its top left corner first, so the title bar stays
// reachable).
WindowFit fitIntoWorkArea(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& workArea);

} // namespace vo
