#pragma once
#include <string>

namespace vo {

// Whether the X display this process would open answers. Asked only when Qt will draw on X11 (its platform is
// xcb, chosen or by default) and a DISPLAY is set; true otherwise, leaving other platforms to Qt. Call before the
// application object is made: Qt aborts the process when it cannot open its display.
bool displayAnswers();

// Once the application object exists: when the connection to the X server is lost (the session ends, the server
// restarts), the process removes `socketPath` and ends at once with status 1, running no exit handlers. Ending
// through the normal exit path would run the static destructors while the window system is gone, and a GL call
// there can wait for ever on a lock the failed call still holds.
void endProcessWhenDisplayIsLost(const std::string& socketPath);

} // namespace vo
