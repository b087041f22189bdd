#pragma once
#include <QPalette>

class QApplication;

namespace vo {

// The application's own windows (the studio, its menu bar, the About and reset dialogs) are dark whatever the
// desktop's theme: the Fusion style, which follows the palette fully, with a dark palette.
QPalette darkPalette();
// The menu bar's and its menus' palette: the studio menus' fill and highlight.
QPalette menuPalette();
void applyDarkAppearance(QApplication& app);

} // namespace vo
