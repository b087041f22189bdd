#pragma once

namespace vo {

// Draws every Qt Quick window of this process (the studio's scene, the QML test scenes) with Qt Quick's software
// renderer: the scene is painted on the processor straight into the window, with no OpenGL context, no shader built
// for each window and no driver memory for it. The desktops this runs on often have only Mesa's software OpenGL,
// on which a Qt Quick window's OpenGL set-up alone costs more than painting the studio; the studio draws nothing an
// OpenGL renderer is needed for (its blurs and backdrop are painted on the processor already). The glow overlays
// are OpenGL windows of their own and are not affected. Call before the first Qt Quick window is made.
void chooseSceneGraph();

} // namespace vo
