/*
 * Checks the fixed look of a cadence card: its name, symbol, height and metrics for each cadence
 * in full and compact form, and how it announces selection. The tests set properties on a fresh
 * `CadenceCardLook` and read the derived values back, or call the static lookups directly.
 */
#include "app/ui/kit/CadenceCardLook.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vo {

TEST(CadenceCardLook, NameSymbolAndSizesFollowCadenceAndCompact) {
    struct Row {
        Cadence::Kind cadence;
        bool compact;
        const char* name;
        const char* symbol;
        int height;
    };
    const Row rows[] = {
        {Cadence::Calm, false, "Calm", "moon.stars", 168},
        {Cadence::Lively, false, "Lively", "waveform.path.ecg", 168},
        {Cadence::FocusQuiet, false, "Quiet", "hourglass", 168},
        {Cadence::Calm, true, "Calm", "moon.stars", 138},
        {Cadence::Lively, true, "Lively", "waveform.path.ecg", 138},
        {Cadence::FocusQuiet, true, "Quiet", "hourglass", 138},
    };
    // A new look for each row, so no value carries over from the row before.
    for (const Row& row : rows) {
        CadenceCardLook look;
        look.setCadence(row.cadence);
        look.setCompact(row.compact);
        SCOPED_TRACE(std::string(row.name) + (row.compact ? " compact" : " full"));
        EXPECT_EQ(look.name(), row.name);
        EXPECT_EQ(look.symbol(), row.symbol);
        EXPECT_EQ(look.cardHeight(), row.height);
        EXPECT_FALSE(look.blurb().isEmpty());
    }
}

TEST(CadenceCardLook, FullAndCompactMetrics) {
    // The third number is the card height the table above expects: 168 full, 138 compact.
    EXPECT_EQ(cadenceCardMetrics(false), (CadenceCardMetrics{10, 12, 168, 30, 12}));
    EXPECT_EQ(cadenceCardMetrics(true), (CadenceCardMetrics{7, 10, 138, 26, 11}));
}

TEST(CadenceCardLook, CheckOnlyWhenSelectedAndChangesAreAnnounced) {
    CadenceCardLook look;
    // The spy starts while the card is unselected, so the first `setSelected(true)` is the one
    // announcement counted below.
    QSignalSpy spy(&look, &CadenceCardLook::changed);
    EXPECT_FALSE(look.isSelected());
    look.setSelected(true);
    EXPECT_TRUE(look.isSelected());
    look.setSelected(true);
    EXPECT_EQ(spy.count(), 1); // an unchanged value is not announced again
    look.setSelected(false);
    EXPECT_FALSE(look.isSelected());
}

TEST(CadenceCardLook, UnknownCadenceReadsAsCalm) {
    // Values outside the enum, above and below, must fall back to Calm's name and symbol.
    EXPECT_EQ(CadenceCardLook::nameOf(Cadence::Kind(7)), "Calm");
    EXPECT_EQ(CadenceCardLook::symbolOf(Cadence::Kind(-1)), "moon.stars");
}

} // namespace vo
