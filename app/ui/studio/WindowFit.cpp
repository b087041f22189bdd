#include "app/ui/studio/WindowFit.h"

#include <algorithm>

namespace vo {

WindowFit fitIntoWorkArea(const QRect& geometry, const QMargins& frame, const QSize& minimum, const QRect& workArea) {
    const QSize room(std::max(1, workArea.width() - frame.left() - frame.right()),
                     std::max(1, workArea.height() - frame.top() - frame.bottom()));
    const QSize least = minimum.boundedTo(room);
    const QSize size = geometry.size().boundedTo(room).expandedTo(least);
    // The frame's top left, kept inside the area: clamped to the far edge first, then to the near one.
    const int frameWidth = size.width() + frame.left() + frame.right();
    const int frameHeight = size.height() + frame.top() + frame.bottom();
    int x = geometry.x() - frame.left();
    int y = geometry.y() - frame.top();
    x = std::max(std::min(x, workArea.x() + workArea.width() - frameWidth), workArea.x());
    y = std::max(std::min(y, workArea.y() + workArea.height() - frameHeight), workArea.y());
    return {QRect(QPoint(x + frame.left(), y + frame.top()), size), least};
}

} // namespace vo
