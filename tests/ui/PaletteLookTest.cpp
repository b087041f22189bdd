/*
 * Checks the palette menu of an event rule, the palette cards and room, and the icon finishes.
 * Free functions work from a palette id, a colour list or a count, while the card and room objects
 * take properties by name and answer from those set so far. Custom colours are kept as typed, even
 * unreadable ones, and a substitute is chosen where a colour has to be shown. Enum values that
 * name no finish give empty strings.
 */
#include "app/ui/studio/IconFinishes.h"
#include "app/ui/studio/PaletteLook.h"
#include "app/ui/studio/RulePaletteChoice.h"
#include "engine/Preset.h"

#include <gtest/gtest.h>

#include <set>

namespace vo {

TEST(RulePaletteMenu, EntriesPerKind) {
    const auto done = rulePaletteEntries(EventKind::Done);
    ASSERT_EQ(done.size(), 10u);
    EXPECT_EQ(done[0], (RulePaletteEntry{"agent", "Zovaz Default", true}));
    EXPECT_EQ(done[1], (RulePaletteEntry{"hermes", "Zedaro Duz", false}));
    EXPECT_EQ(done.back(), (RulePaletteEntry{"custom", "Custom", false}));
    int separators = 0;
    for (const auto& entry : done) separators += entry.separatorAfter ? 1 : 0;
    // The first entry already has its separator, so a total of one proves that no other entry has
    // one.
    EXPECT_EQ(separators, 1);

    // Without the agent entry there is nothing to set apart, so these menus have one entry fewer,
    // start at "hermes" and have no separator.
    for (EventKind::Kind kind : {EventKind::Approval, EventKind::Error}) {
        const auto entries = rulePaletteEntries(kind);
        ASSERT_EQ(entries.size(), 9u) << kind;
        EXPECT_EQ(entries[0].id, "hermes");
        for (const auto& entry : entries) {
            EXPECT_NE(entry.id, "agent");
            EXPECT_FALSE(entry.separatorAfter);
        }
    }
}

TEST(RulePaletteMenu, LabelAndDot) {
    struct Row {
        const char* id;
        std::vector<std::string> custom;
        const char* label;
        // A null dot means that the loop skips the colour check for that row; the agent and
        // unreadable custom cases are compared after the loop.
        const char* dot;
    };
    // An id that is no longer in the catalogue takes the label of "hermes", so a stored rule with
    // an old id still shows a name.
    const Row rows[] = {
        {"agent", {}, "Zovaz Default", nullptr}, // the "hermes" palette's first colour
        {"hermes", {}, "Zedaro Duz", nullptr},          {"custom", {"#ff0000", "#00FF00"}, "Custom", "#FF0000"},
        {"custom", {"nope"}, "Custom", nullptr}, // the default custom colours
        {"removed-palette", {}, "Zedaro Duz", nullptr}, {"approval", {}, "Solar Gold", nullptr},
    };
    // Read from the function itself and not written as a hex value, so the agent check below
    // survives a change to that palette's colours.
    const QColor hermesFirst = rulePaletteDotColor("hermes", {});
    for (const Row& row : rows) {
        EXPECT_EQ(rulePaletteLabel(row.id), row.label) << row.id;
        if (row.dot) {
            EXPECT_EQ(rulePaletteDotColor(row.id, row.custom), QColor(row.dot)) << row.id;
        }
    }
    EXPECT_EQ(rulePaletteDotColor("agent", {}), hermesFirst);
    // "nope" is the whole list and does not parse, so the dot falls back to the first default
    // custom colour.
    EXPECT_EQ(rulePaletteDotColor("custom", {"nope"}),
              QColor(QString::fromStdString(Preset::defaultCustomColors().front())));
}

TEST(PaletteCard, HintStripAndSelection) {
    EXPECT_EQ(paletteCardHint(true), "Edit colors below");
    EXPECT_EQ(paletteCardHint(false), "Click to customize");

    PaletteCardLook card;
    card.setProperty("paletteID", "custom");
    card.setProperty("paletteColors", QStringList{"#111111"});
    card.setProperty("customColors", QStringList{"#abcdef", "bad"});
    card.setProperty("selectedPaletteID", "hermes");
    EXPECT_FALSE(card.selected());
    EXPECT_EQ(card.hint(), "Click to customize");
    EXPECT_EQ(card.stripColors(), (QStringList{"#abcdef", "bad"})); // as stored, unrepaired
    // Changing the selected id alone must flip both the selection and the hint.
    card.setProperty("selectedPaletteID", "custom");
    EXPECT_TRUE(card.selected());
    EXPECT_EQ(card.hint(), "Edit colors below");

    card.setProperty("paletteID", "claude");
    // The selected id is still "custom" here, so the strip follows the card's own palette and not
    // the selection.
    EXPECT_EQ(card.stripColors(), QStringList{"#111111"}); // catalogue colours whatever the custom ones are
}

TEST(PaletteRoom, TrayGridLeavesCustomToTheWideCard) {
    const auto grid = PaletteRoomLook::gridPalettes();
    // The ids are compared as a list, so their order in the tray is fixed as well as the absence
    // of "custom".
    QStringList ids;
    for (const auto& entry : grid) ids << entry.value<PaletteInfo>().id;
    EXPECT_EQ(ids, (QStringList{"hermes", "antigravity", "claude", "codex", "grok", "approval"}));
    EXPECT_EQ(PaletteRoomLook::customPalette().name, "Custom");
}

TEST(PaletteRoom, ColourListLimitsAndBadHex) {
    struct Row {
        int count;
        bool canAdd;
        bool canRemove;
    };
    // Adding stops at six colours and removing stops at two. The rows for 0 and 7 lie outside that
    // range and still allow the step that leads back into it.
    for (const Row& row : {Row{0, true, false}, Row{2, true, false}, Row{3, true, true}, Row{5, true, true},
                           Row{6, false, true}, Row{7, false, true}}) {
        EXPECT_EQ(canAddCustomColor(row.count), row.canAdd) << row.count;
        EXPECT_EQ(canRemoveCustomColor(row.count), row.canRemove) << row.count;
    }

    PaletteRoomLook room;
    room.setProperty("customColors", QStringList{"#38bdf8", "zz12"});
    EXPECT_FALSE(room.canRemove());
    const auto rows = room.colorRows();
    ASSERT_EQ(rows.size(), 2);
    // The text is put in capitals whether or not it parses. An unreadable entry keeps its row and
    // its text, with white standing in for its colour.
    EXPECT_EQ(rows[0].value<ColorRow>().text, "#38BDF8");
    EXPECT_EQ(rows[0].value<ColorRow>().color, QColor("#38BDF8"));
    EXPECT_EQ(rows[1].value<ColorRow>().text, "ZZ12");
    EXPECT_EQ(rows[1].value<ColorRow>().color, QColor(Qt::white));

    EXPECT_FALSE(room.showsEditor());
    room.setProperty("selectedPaletteID", "custom");
    EXPECT_TRUE(room.showsEditor());
    // The id is matched by case: "Custom" is the palette's display name, not its id.
    room.setProperty("selectedPaletteID", "Custom");
    EXPECT_FALSE(room.showsEditor());
}

TEST(IconFinishCard, NamesAndDescriptions) {
    const auto all = IconFinishes::all();
    // Stops the test before the loop indexes a shorter list.
    ASSERT_EQ(all.size(), 5);
    const Finish::Kind finishes[] = {Finish::HermesGlass, Finish::TitaniumHermes, Finish::TitaniumGold,
                                     Finish::AntigravityGlass, Finish::ClaudeGlass};
    const QStringList names{"Zedaro Duz", "Satin Titanium", "Solar Gold", "Antigravity", "Claude Warm"};
    const QStringList keys{"hermesGlass", "titaniumHermes", "titaniumGold", "antigravityGlass", "claudeGlass"};
    // A set drops duplicates, so a size of five at the end proves that no two finishes share a
    // description.
    std::set<QString> descriptions;
    for (int i = 0; i < 5; ++i) {
        const auto entry = all[i].value<IconFinishView>();
        EXPECT_EQ(entry.finish, finishes[i]);
        EXPECT_EQ(entry.name, names[i]);
        EXPECT_EQ(IconFinishes::keyOf(finishes[i]), keys[i]);
        descriptions.insert(entry.description);
        // The enum names the store's finish of the same word, both ways.
        EXPECT_EQ(iconFinishOf(finishes[i]), kAllIconFinishes[std::size_t(i)]);
        // Both directions are compared by index, so a finish added or moved in one list must be
        // placed alike in the other.
        EXPECT_EQ(finishOf(kAllIconFinishes[std::size_t(i)]), finishes[i]);
    }
    EXPECT_EQ(descriptions.size(), 5u);
    EXPECT_EQ(IconFinishes::descriptionOf(Finish::TitaniumGold), "Solar gold on deep obsidian.");
    EXPECT_TRUE(IconFinishes::nameOf(Finish::Kind(9)).isEmpty());
    EXPECT_TRUE(IconFinishes::keyOf(Finish::Kind(9)).isEmpty());
    EXPECT_TRUE(IconFinishes::imageSource(Finish::Kind(9)).isEmpty());
}

} // namespace vo
