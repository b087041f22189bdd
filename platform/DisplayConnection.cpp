#include "platform/DisplayConnection.h"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vo {

namespace {

// Set once before any handler can run; read only by the handlers, which may not allocate.
char gSocketPath[256] = {};

[[noreturn]] void endNow() {
    if (gSocketPath[0] != '\0') ::unlink(gSocketPath);
    static const char message[] = "vivad-ozuv: the connection to the display was lost; ending\n";
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

// Xlib calls this from inside the failed call (a GL call among them, holding the driver's lock): no further
// X or GL work can be done safely, so nothing is attempted.
int onDisplayConnectionLost(Display*) { endNow(); }

// Qt notices a broken connection on its own too, and then calls exit(): this runs first among the exit handlers
// registered before it and ends the process before any static destructor touches the window system.
void onExit() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection && xcb_connection_has_error(connection)) endNow();
}

bool drawsOnX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

} // namespace

bool displayAnswers() {
    const char* display = std::getenv("DISPLAY");
    if (!drawsOnX11() || !display || *display == '\0') return true;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection) xcb_disconnect(connection);
    return ok;
}

void endProcessWhenDisplayIsLost(const std::string& socketPath) {
    if (socketPath.size() < sizeof gSocketPath) std::memcpy(gSocketPath, socketPath.c_str(), socketPath.size() + 1);
    // Only the X11 platform has a connection to lose.
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    XSetIOErrorHandler(onDisplayConnectionLost);
    std::atexit(onExit);
}

} // namespace vo
