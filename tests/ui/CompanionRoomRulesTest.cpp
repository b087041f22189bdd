/*
 * Checks the rules that turn a `CompanionRoomSnapshot` into the texts, colours, symbols and
 * visible sections of the companion room. Most tests describe a situation as `Facts`, build a
 * snapshot from it with `snapshot()`, pass that to `companionRoomView()` with a fixed clock text,
 * and compare the resulting view. No store, network or window takes part. The tables matter
 * chiefly for precedence: when several facts hold at once, the link row, the Wi-Fi row and the
 * sections do not all let the same fact win.
 */
#include "app/ui/studio/CompanionRoomRules.h"

#include <gtest/gtest.h>

// The fact tables name only the facts that hold; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vo {
namespace {

// `rtt` stays optional all the way: empty means not measured yet, while 0 is a real measurement
// and must be shown as 0 ms.
PairedPhone desk(std::optional<int> rtt) {
    PairedPhone phone;
    phone.id = "desk-service";
    phone.name = "Desk iPhone";
    phone.phoneID = "P-1";
    phone.rttMs = rtt;
    return phone;
}

// One situation in short form, with defaults for a room where nothing has happened. Designated
// initialisers must follow the order of these fields, so moving a field breaks the tables that
// name it.
struct Facts {
    bool paired = false;
    std::optional<int> rtt;
    bool denied = false;
    bool granted = false;
    std::vector<std::string> found;
    bool browsing = false;
    bool mirror = false;
    std::optional<double> delivered;
};

// `paired` adds one phone and nothing else; it does not set `pairingGranted`. A row that means a
// normally paired phone therefore names both `.paired` and `.granted`.
CompanionRoomSnapshot snapshot(const Facts& f) {
    CompanionRoomSnapshot s;
    if (f.paired) s.pairedPhones.push_back(desk(f.rtt));
    s.localNetworkDenied = f.denied;
    s.pairingGranted = f.granted;
    s.discoveredPhones = f.found;
    s.isBrowsing = f.browsing;
    s.mirrorToPhone = f.mirror;
    s.lastBroadcastAt = f.delivered;
    return s;
}

// Ignores its argument, so the expected "delivered" text depends on neither the time zone nor the
// locale.
std::string fixedTime(double) { return "14:05:09"; }

// Both rows are checked against the same facts because they rank them differently. With a phone
// paired and discovery denied, the link row still reports the connection in green, while the Wi-Fi
// row turns amber and gives the reason for the denial.
TEST(CompanionRoomRules, LinkRowAndWifiRow) {
    const std::string alpha = "Alpha";
    struct Case {
        const char* name;
        Facts facts;
        const char* linkColor;
        const char* linkSymbol;
        std::string linkSummary;
        const char* linkTextColor;
        const char* wifiColor;
        std::string wifiDetail;
        bool dotGlows;
    };
    // Phone names are wrapped in U+2068 and U+2069, the Unicode isolate marks, so a right-to-left
    // name cannot reorder the text around it. They are part of the expected strings. A paired
    // phone alone does not turn the Wi-Fi row green: with nothing in `found` its colour stays
    // `textTertiary`, even with a round trip of 0 ms.
    const Case cases[] = {
        {"never paired, nothing found",
         {},
         tone::textTertiary,
         "iphone",
         "Your iPhone runs Vivad Ozuv too — pair once, then it reconnects on its own.",
         tone::textPrimary,
         tone::textTertiary,
         "", // no status rows
         false},
        // As right after "Send Test to iPhone" with mirroring off: the test granted pairing and the browser it
        // started has not answered yet. Mirroring stays off, and the row does not say otherwise.
        {"granted, mirroring off, browser not ready",
         {.granted = true},
         tone::textTertiary,
         "antenna.radiowaves.left.and.right",
         "Pairing is on — waiting for the network.",
         tone::textPrimary,
         tone::textTertiary,
         "Pairing is on — waiting for the network.",
         false},
        {"granted, mirroring on, browser not ready",
         {.granted = true, .mirror = true},
         tone::textTertiary,
         "antenna.radiowaves.left.and.right",
         "Pairing is on — waiting for the network.",
         tone::textTertiary,
         tone::textTertiary,
         "Mirroring is on — waiting for the network.",
         false},
        {"granted, browsing",
         {.granted = true, .browsing = true},
         tone::textTertiary,
         "antenna.radiowaves.left.and.right",
         "Looking for your iPhone on Wi-Fi…",
         tone::textPrimary,
         tone::textTertiary,
         "Looking for your iPhone on Wi-Fi…",
         false},
        {"granted, one found, no delivery yet",
         {.granted = true, .found = {alpha}, .browsing = true, .mirror = true},
         tone::brandGreen,
         "checkmark.circle",
         "Found on Wi-Fi: \u2068Alpha\u2069",
         tone::textPrimary,
         tone::brandGreen,
         "\u2068Alpha\u2069 · ready",
         true},
        {"granted, two found, delivered",
         {.granted = true, .found = {"Alpha", "Bravo"}, .delivered = 1.0e9},
         tone::brandGreen,
         "checkmark.circle",
         "Found on Wi-Fi: \u2068Alpha\u2069, \u2068Bravo\u2069",
         tone::textPrimary,
         tone::brandGreen,
         "\u2068Alpha\u2069, \u2068Bravo\u2069 · delivered 14:05:09",
         true},
        // The summary asks "found" first, the colour and the symbol ask "not granted" first.
        {"not granted but found",
         {.found = {alpha}},
         tone::textTertiary,
         "iphone",
         "Found on Wi-Fi: \u2068Alpha\u2069",
         tone::textPrimary,
         tone::brandGreen,
         "\u2068Alpha\u2069 · ready",
         true},
        {"paired with a round trip",
         {.paired = true, .rtt = 23, .granted = true, .found = {"Desk iPhone"}},
         tone::brandGreen,
         "checkmark.circle.fill",
         "Connected to \u2068Desk iPhone\u2069 · Wi-Fi · 23 ms",
         tone::textPrimary,
         tone::brandGreen,
         "\u2068Desk iPhone\u2069 · 23 ms · persistent link",
         true},
        {"paired, no round trip yet",
         {.paired = true, .granted = true},
         tone::brandGreen,
         "checkmark.circle.fill",
         "Connected to \u2068Desk iPhone\u2069 · Wi-Fi",
         tone::textPrimary,
         tone::textTertiary,
         "\u2068Desk iPhone\u2069 · persistent link",
         true},
        {"paired, round trip of 0 ms",
         {.paired = true, .rtt = 0, .granted = true},
         tone::brandGreen,
         "checkmark.circle.fill",
         "Connected to \u2068Desk iPhone\u2069 · Wi-Fi · 0 ms",
         tone::textPrimary,
         tone::textTertiary,
         "\u2068Desk iPhone\u2069 · 0 ms · persistent link",
         true},
        {"denied while still paired",
         {.paired = true, .rtt = 23, .denied = true, .granted = true, .found = {alpha}},
         tone::brandGreen,
         "checkmark.circle.fill",
         "Connected to \u2068Desk iPhone\u2069 · Wi-Fi · 23 ms",
         tone::textPrimary,
         tone::brandAmber,
         "Local network discovery is off: avahi-daemon is not running.",
         true},
        {"denied, granted",
         {.denied = true, .granted = true, .mirror = true},
         tone::brandAmber,
         "exclamationmark.triangle",
         "Local network discovery is off: avahi-daemon is not running.",
         tone::textPrimary,
         tone::brandAmber,
         "Local network discovery is off: avahi-daemon is not running.",
         false},
        {"denied, not granted",
         {.denied = true},
         tone::brandAmber,
         "exclamationmark.triangle",
         "Local network discovery is off: avahi-daemon is not running.",
         tone::textPrimary,
         tone::brandAmber,
         "Local network discovery is off: avahi-daemon is not running.",
         false},
    };
    for (const Case& c : cases) {
        const CompanionRoomView v = companionRoomView(snapshot(c.facts), fixedTime);
        EXPECT_EQ(v.linkColor, c.linkColor) << c.name;
        EXPECT_EQ(v.linkSymbol, c.linkSymbol) << c.name;
        EXPECT_EQ(v.linkSummary, c.linkSummary) << c.name;
        EXPECT_EQ(v.linkTextColor, c.linkTextColor) << c.name;
        // Medium weight follows the found list alone. The denied row with Alpha found has it,
        // although its summary speaks of the paired phone; a paired phone with nothing found does
        // not.
        EXPECT_EQ(v.linkSummaryMedium, !c.facts.found.empty()) << c.name;
        EXPECT_EQ(v.wifiColor, c.wifiColor) << c.name;
        EXPECT_EQ(v.wifiDetail, c.wifiDetail) << c.name;
        // Denial puts the Wi-Fi glow out even when a phone is still in the found list.
        EXPECT_EQ(v.wifiGlows, !c.facts.found.empty() && !c.facts.denied) << c.name;
        // The header dot asks something else: in the table it glows wherever a phone is paired or
        // found, including the paired row with discovery denied.
        EXPECT_EQ(v.headerDotGlowing, c.dotGlows) << c.name;
    }
}

// The pair card shows exactly while pairing is not granted. The status rows need either pairing or
// mirroring, so mirroring alone brings them up beside the pair card.
TEST(CompanionRoomRules, SectionsShown) {
    struct Case {
        const char* name;
        Facts facts;
        CloudSchemaState schema;
        bool pair, paired, localNetwork, status, schemaNotice;
    };
    // The Local Network card takes both denial and granted pairing; before pairing, a denial shows
    // no card. The schema notice depends on the schema state alone: `indexMissing` and
    // `recordTypeMissing` raise it, while `unknown`, `ready`, `transient` and `noAccount` do not.
    const Case cases[] = {
        {"before pairing", {}, CloudSchemaState::unknown, true, false, false, false, false},
        {"mirroring on, not granted", {.mirror = true}, CloudSchemaState::ready, true, false, false, true, false},
        {"granted, mirroring off", {.granted = true}, CloudSchemaState::ready, false, false, false, true, false},
        {"paired",
         {.paired = true, .granted = true, .mirror = true},
         CloudSchemaState::ready,
         false,
         true,
         false,
         true,
         false},
        {"denied and granted",
         {.denied = true, .granted = true},
         CloudSchemaState::transient,
         false,
         false,
         true,
         true,
         false},
        {"denied, not granted: no Local Network card",
         {.denied = true},
         CloudSchemaState::noAccount,
         true,
         false,
         false,
         false,
         false},
        {"index missing shows even with mirroring off",
         {},
         CloudSchemaState::indexMissing,
         true,
         false,
         false,
         false,
         true},
        {"record type missing",
         {.granted = true},
         CloudSchemaState::recordTypeMissing,
         false,
         false,
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        CompanionRoomSnapshot s = snapshot(c.facts);
        // The schema state is no part of `Facts`, so it is set on the finished snapshot.
        s.schemaState = c.schema;
        const CompanionRoomView v = companionRoomView(s, fixedTime);
        EXPECT_EQ(v.showPairCard, c.pair) << c.name;
        EXPECT_EQ(v.showPairedPhoneCard, c.paired) << c.name;
        EXPECT_EQ(v.showLocalNetworkCard, c.localNetwork) << c.name;
        EXPECT_EQ(v.showStatusRows, c.status) << c.name;
        EXPECT_EQ(v.showSchemaNotice, c.schemaNotice) << c.name;
    }
}

TEST(CompanionRoomRules, PairedPhoneCard) {
    CompanionRoomView v = companionRoomView(snapshot({.paired = true, .granted = true}), fixedTime);
    EXPECT_EQ(v.pairedTitle, "Connected to \u2068Desk iPhone\u2069 · Wi-Fi");
    EXPECT_EQ(v.pairedDetail, "Handshake complete · measuring round trip");
    // A round trip of 0 must not be taken for a missing one, which would bring back the "measuring
    // round trip" text.
    v = companionRoomView(snapshot({.paired = true, .rtt = 0, .granted = true}), fixedTime);
    EXPECT_EQ(v.pairedDetail, "Round trip 0 ms · persistent link");
    v = companionRoomView(snapshot({.paired = true, .rtt = 23, .granted = true}), fixedTime);
    EXPECT_EQ(v.pairedDetail, "Round trip 23 ms · persistent link");
}

// Only `ready` glows and only `checking` has the sky colour; the remaining states share the quiet
// grey, so their difference has to come from the status text.
TEST(CompanionRoomRules, CloudRow) {
    struct Case {
        CloudMirrorState state;
        const char* color;
        bool glows;
    };
    const Case cases[] = {
        {CloudMirrorState::checking, tone::brandSky, false},
        {CloudMirrorState::ready, tone::brandGreen, true},
        {CloudMirrorState::unavailableUnsigned, tone::textTertiary, false},
        {CloudMirrorState::noAccount, tone::textTertiary, false},
        {CloudMirrorState::error, tone::textTertiary, false},
    };
    for (const Case& c : cases) {
        // Everything else keeps its defaults: the cloud row depends on neither pairing nor
        // mirroring.
        CompanionRoomSnapshot s;
        s.cloudState = c.state;
        s.cloudStatusText = "iCloud status line";
        const CompanionRoomView v = companionRoomView(s, fixedTime);
        EXPECT_EQ(v.cloudColor, c.color) << static_cast<int>(c.state);
        EXPECT_EQ(v.cloudGlows, c.glows) << static_cast<int>(c.state);
        // The status line is passed through unchanged, whatever the state.
        EXPECT_EQ(v.cloudDetail, "iCloud status line");
    }
}

// At most two names are written out and the rest become a number: five phones give Alpha, Bravo
// and +3, since 5 - 2 = 3. The separate count covers all of them and says "iPhone" for one,
// "iPhones" for more.
TEST(CompanionRoomRules, PhoneNamesAndCount) {
    const std::vector<std::string> five = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    struct Case {
        std::size_t n;
        const char* names;
        const char* countWithMirror;
    };
    // With no phone found both texts are empty; there is no "0 iPhones found".
    const Case cases[] = {
        {0, "", ""},
        {1, "\u2068Alpha\u2069", "1 iPhone found"},
        {2, "\u2068Alpha\u2069, \u2068Bravo\u2069", "2 iPhones found"},
        {3, "\u2068Alpha\u2069, \u2068Bravo\u2069 +1", "3 iPhones found"},
        {5, "\u2068Alpha\u2069, \u2068Bravo\u2069 +3", "5 iPhones found"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> names(five.begin(), five.begin() + static_cast<long>(c.n));
        EXPECT_EQ(phoneNamesText(names), c.names) << c.n;
        // Pairing is not granted here, so the count is shown to depend on mirroring and the found
        // list only.
        EXPECT_EQ(companionRoomView(snapshot({.found = names, .mirror = true}), fixedTime).phoneCountText,
                  c.countWithMirror)
            << c.n;
        // Mirroring off: no count, whatever is found.
        EXPECT_EQ(companionRoomView(snapshot({.granted = true, .found = names}), fixedTime).phoneCountText, "") << c.n;
    }
}

TEST(CompanionRoomRules, DeliveryTimeHasSecondsAndNoDate) {
    // Counted from the Unix epoch, 1.0e9 seconds falls in 2001 at 01:46:40 UTC, so 9 more give
    // 01:46:49. Time zones shift this by whole minutes, which leaves the 49 in place wherever the
    // test runs; the hour and minute are not checked for that reason.
    const std::string text = localTimeWithSeconds(1.0e9 + 9); // a time whose seconds are 49
    EXPECT_NE(text.find("49"), std::string::npos) << text;
    EXPECT_EQ(text.find("2001"), std::string::npos) << text;
}

} // namespace
} // namespace vo
