/*
 * Copies chosen rectangles of a window's back buffer to the screen through a GLX extension
 * function looked up at run time. Both public functions go through one cached lookup, so the first
 * call, which needs a current context, settles the answer for the rest of the process.
 */
#include "platform/GlxSubBufferPresent.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>
#include <X11/Xlib.h>
#include <cstring>

namespace vo::GlxSubBufferPresent {
namespace {

using QueryExtensions = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);

struct Functions {
    bool resolved = false;
    CopySubBuffer copySubBuffer = nullptr; // null when the extension is missing
};

Display* displayOf() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Resolved once, with the first current context: the extension list is the display's, not the context's.
const Functions& functions(QOpenGLContext& context) {
    static Functions f;
    if (f.resolved) return f;
    // Set before the checks, so a failed lookup is kept too and isn't tried again with a later
    // context.
    f.resolved = true;
    Display* display = displayOf();
    if (!display || !context.nativeInterface<QNativeInterface::QGLXContext>()) return f;
    auto query = reinterpret_cast<QueryExtensions>(context.getProcAddress("glXQueryExtensionsString"));
    // Extensions are listed per screen; the display's default screen is the one asked about.
    const char* list = query ? query(display, DefaultScreen(display)) : nullptr;
    if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return f;
    f.copySubBuffer = reinterpret_cast<CopySubBuffer>(context.getProcAddress("glXCopySubBufferMESA"));
    return f;
}

} // namespace

bool isAvailable(QOpenGLContext& context) { return functions(context).copySubBuffer != nullptr; }

bool present(QOpenGLContext& context, QWindow& window, const std::vector<QRect>& rects) {
    const Functions& f = functions(context);
    Display* display = displayOf();
    // Without a platform window, winId() below would create one, so the handle is checked first.
    if (!f.copySubBuffer || !display || rects.empty() || !window.handle()) return false;
    context.functions()->glFlush();
    const auto drawable = static_cast<unsigned long>(window.winId());
    // Rectangles with no area are skipped and don't change the answer.
    for (const QRect& r : rects)
        if (r.width() > 0 && r.height() > 0) f.copySubBuffer(display, drawable, r.x(), r.y(), r.width(), r.height());
    return true;
}

} // namespace vo::GlxSubBufferPresent
