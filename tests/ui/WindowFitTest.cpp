// The studio window fitted into a screen's work area: shrunk as far as its least size (or the area) allows, then
// moved wholly onto the area, title bar and borders included.
#include "app/ui/studio/WindowFit.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

// One placement to try: geometry is the window without its frame, and frame holds the border
// widths around it. least is the minimum size expected back, which drops below minimum on an axis
// where the area is too small.
struct FitCase {
    const char* name;
    QRect geometry;
    QMargins frame;
    QSize minimum;
    QRect workArea;
    QRect fitted;
    QSize least;
};

TEST(WindowFit, TheWholeFrameLiesInTheWorkArea) {
    const QMargins openbox(1, 22, 1, 5);
    const QSize least(820, 580);
    // Worked from the 1024 by 600 case: openbox takes 22 rows above and 5 below, so 600 - 27 = 573
    // remain. That is under the least height of 580, which therefore drops to 573 as well, and y
    // moves from -10 to 22. At the right edge of a 1280 wide area, x becomes 1280 - 1 - 880 = 399.
    const FitCase cases[] = {
        {"fits already: unchanged", QRect(200, 90, 880, 620), openbox, least, QRect(0, 0, 1280, 800),
         QRect(200, 90, 880, 620), least},
        {"too tall for 600 rows: shorter than its least size, title bar on screen", QRect(72, -10, 880, 620), openbox,
         least, QRect(0, 0, 1024, 600), QRect(72, 22, 880, 573), QSize(820, 573)},
        {"cut at the bottom: moved up", QRect(100, 300, 880, 620), openbox, least, QRect(0, 0, 1280, 800),
         QRect(100, 175, 880, 620), least},
        {"off the left and the top: moved in", QRect(-300, -40, 880, 620), openbox, least, QRect(0, 0, 1280, 800),
         QRect(1, 22, 880, 620), least},
        {"off the right: moved left", QRect(900, 50, 880, 620), openbox, least, QRect(0, 0, 1280, 800),
         QRect(399, 50, 880, 620), least},
        {"a panel above: the work area starts below it", QRect(100, 0, 880, 620), openbox, least,
         QRect(0, 32, 1280, 768), QRect(100, 54, 880, 620), least},
        {"bigger than the area but above its least size: shrunk only that far", QRect(0, 0, 1400, 900), openbox, least,
         QRect(0, 0, 1280, 800), QRect(1, 22, 1278, 773), least},
        {"narrower than the least width too", QRect(0, 0, 880, 620), openbox, least, QRect(0, 0, 800, 600),
         QRect(1, 22, 798, 573), QSize(798, 573)},
        {"no frame known yet", QRect(72, -10, 880, 620), QMargins(), least, QRect(0, 0, 1024, 600),
         QRect(72, 0, 880, 600), QSize(820, 580)},
        {"a second screen to the right", QRect(1500, 100, 880, 620), openbox, least, QRect(1280, 0, 1024, 600),
         QRect(1423, 22, 880, 573), QSize(820, 573)},
    };
    for (const FitCase& c : cases) {
        const WindowFit fit = fitIntoWorkArea(c.geometry, c.frame, c.minimum, c.workArea);
        EXPECT_EQ(fit.geometry, c.fitted) << c.name;
        EXPECT_EQ(fit.minimum, c.least) << c.name;
        // Independent of the expected numbers above: the result grown by its borders must lie
        // inside the area, so a mistyped expectation cannot let a title bar off the screen pass.
        EXPECT_TRUE(c.workArea.contains(fit.geometry.marginsAdded(c.frame))) << c.name;
    }
}

} // namespace
} // namespace vo
