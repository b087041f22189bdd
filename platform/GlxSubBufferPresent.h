#pragma once
#include <QRect>
#include <vector>

class QOpenGLContext;
class QWindow;

namespace vo {

// Presents part of an OpenGL window on X11 (GLX_MESA_copy_sub_buffer): rectangles of the back buffer are copied
// to the window without a swap, so the X server uploads and the compositor redraws only those pixels.
namespace GlxSubBufferPresent {

// Whether the display offers it; false off X11 or without the extension. The context must be current.
bool isAvailable(QOpenGLContext& context);

// Copies the rectangles (window pixels, origin bottom left) of the back buffer of `window`, on which the context
// is current, to the window. Answers false when nothing could be copied (the caller then swaps).
bool present(QOpenGLContext& context, QWindow& window, const std::vector<QRect>& rects);

} // namespace GlxSubBufferPresent
} // namespace vo
