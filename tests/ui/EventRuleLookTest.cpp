/*
 * Checks the words, colours and store calls behind one event rule's card. Free functions take
 * plain values, and the status worked out by the first is handed to the two that return its word
 * and its tooltip. The EventRuleLook object takes its input through setProperty, by name, and its
 * getters answer from the properties set so far, so each test sets them before it reads. What
 * counts as lit is the overlap of the rule's surfaces with those switched on in Surfaces.
 */
#include "app/ui/studio/EventRuleLook.h"

#include <gtest/gtest.h>

namespace vo {

using S = AuraSurface;

TEST(EventRuleLook, StatusWordTintAndTooltip) {
    struct Row {
        bool enabled;
        std::set<AuraSurface> effective;
        RuleStatus::Kind status;
        const char* text;
        const char* help;
    };
    // Being disabled is decided first: the two muted rows get the same word with a surface and
    // without one. The tooltip lists surfaces in chip order, not as written here, so {pointer,
    // bezel} reads "Screen Edge, Cursor".
    const Row rows[] = {
        {false, {S::bezel}, RuleStatus::Muted, "Muted", "This event is muted."},
        {false, {}, RuleStatus::Muted, "Muted", "This event is muted."},
        {true,
         {},
         RuleStatus::NoActiveSurfaces,
         "No active surfaces",
         "This event has no surface turned on in Surfaces."},
        {true, {S::pointer, S::bezel}, RuleStatus::On, "On", "Glows on Screen Edge, Cursor."},
        {true,
         {S::pointer, S::window, S::bezel, S::notch},
         RuleStatus::On,
         "On",
         "Glows on Notch, Screen Edge, Window, Cursor."},
    };
    for (const Row& row : rows) {
        const RuleStatus::Kind status = eventRuleStatus(row.enabled, row.effective);
        EXPECT_EQ(status, row.status);
        EXPECT_EQ(eventRuleStatusText(status), row.text);
        EXPECT_EQ(eventRuleStatusHelp(status, row.effective), row.help);
    }
}

TEST(EventRuleLook, ChipClicksAsStoreCalls) {
    namespace C = RuleChipCall;
    struct Row {
        bool inRule;
        bool switchedOn;
        std::vector<RuleChipCall::Kind> calls;
    };
    // The vectors compare in order, so where both calls are needed the toggle must come before the
    // enable.
    const Row rows[] = {
        {false, true, {C::ToggleRuleSurface}},                    // adds it to the rule
        {false, false, {C::ToggleRuleSurface, C::EnableSurface}}, // adds it and switches it on
        {true, true, {C::ToggleRuleSurface}},                     // removes it from the rule
        {true, false, {C::EnableSurface}},                        // switches it on; the rule stays
    };
    for (const Row& row : rows) EXPECT_EQ(ruleChipCalls(row.inRule, row.switchedOn), row.calls);
}

TEST(EventRuleLook, CardDerivesChipsStatusAndTestFromRuleAndSurfaces) {
    EventRuleLook look;
    look.setProperty("kind", QVariant::fromValue(EventKind::Approval));
    look.setProperty("surfaces", QVariantList{Surface::Pointer, Surface::Bezel});
    look.setProperty("activeSurfaces", QVariantList{Surface::Bezel, Surface::Notch});
    EXPECT_EQ(look.title(), "Approval");
    EXPECT_EQ(look.symbol(), "hand.raised");
    EXPECT_EQ(look.iconColor(), QColor("#FFD60A"));
    EXPECT_EQ(look.status(), RuleStatus::On);
    // The rule holds Pointer and Bezel, Surfaces holds Bezel and Notch. They share Bezel alone, so
    // one name is listed, and one lit surface is enough to allow the test.
    EXPECT_EQ(look.statusHelp(), "Glows on Screen Edge.");
    EXPECT_TRUE(look.testEnabled());

    const auto chips = look.chips();
    ASSERT_EQ(chips.size(), 4);
    const Surface::Kind order[] = {Surface::Notch, Surface::Bezel, Surface::Window, Surface::Pointer};
    const bool isOn[] = {false, true, false, true};
    // Window is off in Surfaces too, but it is not in the rule, so its flag stays false. Pointer
    // is in the rule and switched off, which makes it both isOn and isOffInSurfaces.
    const bool offInSurfaces[] = {false, false, false, true};
    for (int i = 0; i < 4; ++i) {
        const auto chip = chips[i].value<RuleChipView>();
        EXPECT_EQ(chip.surface, order[i]) << i;
        EXPECT_EQ(chip.isOn, isOn[i]) << i;
        EXPECT_EQ(chip.isOffInSurfaces, offInSurfaces[i]) << i;
    }
    const auto calls = [&](Surface::Kind surface) {
        std::vector<RuleChipCall::Kind> list;
        for (const QVariant& call : look.chipCalls(surface)) list.push_back(call.value<RuleChipCall::Kind>());
        return list;
    };
    namespace C = RuleChipCall;
    EXPECT_EQ(calls(Surface::Pointer), std::vector{C::EnableSurface});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(calls(Surface::Window), (std::vector{C::ToggleRuleSurface, C::EnableSurface}));
    EXPECT_EQ(calls(Surface::Notch), std::vector{C::ToggleRuleSurface});
    // 9 names no surface, so a click on it yields no store calls.
    EXPECT_TRUE(look.chipCalls(Surface::Kind(9)).isEmpty());

    // Everything in the rule switched off in Surfaces: no test, amber word.
    look.setProperty("activeSurfaces", QVariantList{Surface::Notch});
    // {Pointer, Bezel} and {Notch} share nothing. Replacing this one property must be enough to
    // change the answers given above.
    EXPECT_FALSE(look.testEnabled());
    EXPECT_EQ(look.status(), RuleStatus::NoActiveSurfaces);
    // A muted rule can still be tested when its surfaces are on.
    look.setProperty("activeSurfaces", QVariantList{Surface::Bezel});
    look.setProperty("enabled", false);
    EXPECT_EQ(look.status(), RuleStatus::Muted);
    EXPECT_TRUE(look.testEnabled());
}

TEST(EventRuleLook, KindConstants) {
    struct Row {
        EventKind::Kind kind;
        const char* title;
        const char* blurb;
        const char* symbol;
        const char* color;
    };
    const Row rows[] = {
        {EventKind::Done, "Done", "A task finished cleanly.", "checkmark", "#34D399"},
        {EventKind::Approval, "Approval", "The agent is waiting on you.", "hand.raised", "#FFD60A"},
        {EventKind::Error, "Error", "Something needs your attention.", "exclamationmark.triangle", "#E01E37"},
    };
    for (const Row& row : rows) {
        EventRuleLook look;
        look.setProperty("kind", QVariant::fromValue(row.kind));
        EXPECT_EQ(look.title(), row.title);
        EXPECT_EQ(look.blurb(), row.blurb);
        EXPECT_EQ(look.symbol(), row.symbol);
        EXPECT_EQ(look.iconColor(), QColor(row.color));
    }
}

TEST(EventRuleLook, DurationText) {
    // The first entry spells out the pair type because it cannot be deduced from bare braces. 2650
    // gives 2.6 and not 2.7: the double nearest to 2.65 lies just below it, whereas rounding half
    // up in whole milliseconds would break this row.
    for (auto [ms, text] :
         {std::pair<qint64, const char*>{800, "0.8s"}, {5000, "5.0s"}, {2200, "2.2s"}, {3142, "3.1s"}, {2650, "2.6s"}})
        EXPECT_EQ(ruleDurationText(ms), text) << ms;
    EventRuleLook look;
    look.setProperty("durationMs", qint64(2600));
    EXPECT_DOUBLE_EQ(look.durationSeconds(), 2.6);
}

TEST(EventRuleLook, HoldNoteOnlyWhereTheGlowHolds) {
    const QString window = "Keeps Active Window lit until you click it (up to 2 min).";
    const QString pointer = "With Cursor on, the glow stays lit until you click back (up to 15 min).";
    struct Row {
        bool hold;
        std::set<AuraSurface> effective;
        QStringList notes;
    };
    // The pointer is decisive when lit: its note appears with the switch on or off and takes the
    // place of the window's. Without it, the window's note needs both the switch and the window,
    // so no row expects two notes.
    const Row rows[] = {
        {false, {S::bezel, S::notch}, {}},
        {true, {S::bezel, S::notch}, {}}, // nothing that holds is lit
        {false, {S::window}, {}},         // the window holds only when asked
        {true, {S::window}, {window}},
        {false, {S::pointer}, {pointer}},           // the ribbon holds whatever the switch says
        {true, {S::window, S::pointer}, {pointer}}, // with the ribbon lit, the whole glow holds the longer time
        {true, {}, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(ruleHoldNotes(row.hold, row.effective), row.notes);
}

} // namespace vo
