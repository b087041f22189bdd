/*
 * Checks how a stored pairing and an incoming hello are turned into one of four decisions:
 * ignored, first contact, refreshed or duplicate. The helpers supply a hello and a stored record
 * that agree unless a case changes something, and the time is passed in, so no real clock matters.
 * The stored record's JSON form and its own comparison are checked at the end.
 */
#include "shared/CompanionPairingLedger.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vo;
using Kind = CompanionPairingLedger::Update::Kind;

namespace {

const double kNow = 1765000000;
const double kRefreshWindow = 3600;

CompanionControlFrame hello(std::optional<std::string> macID, std::optional<std::string> macName,
                            std::optional<std::string> version = std::nullopt) {
    CompanionControlFrame f;
    f.kind = CompanionControlKind::hello;
    f.macID = std::move(macID);
    f.macName = std::move(macName);
    f.appVersion = std::move(version);
    return f;
}

// Last seen 100 seconds ago is well inside the 3600-second window, so with the defaults the time
// alone never causes a refresh.
StoredPairing stored(std::optional<std::string> version = "1.4", double lastSeen = kNow - 100) {
    return StoredPairing{"MAC-1", "Studio", std::move(version), kNow - 5000, lastSeen};
}

} // namespace

// The rules run in order: no usable identity, then nothing stored or another identity, then a
// reason to refresh, and otherwise duplicate. The identity is the trimmed macID, or the trimmed
// macName when the ID is blank, and it is compared with regard to case.
TEST(CompanionPairingLedger, DecidesByTheFirstRuleThatApplies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        CompanionControlFrame frame;
        std::optional<StoredPairing> stored;
        double now;
        Kind expected;
    } cases[] = {
        {"no identity", hello("  ", " \n"), stored(), kNow, Kind::ignored},
        {"nothing at all", hello(std::nullopt, std::nullopt), std::nullopt, kNow, Kind::ignored},
        {"nothing stored", hello("MAC-1", "Studio"), std::nullopt, kNow, Kind::firstContact},
        {"name as identity, renamed", hello("   ", "  MAC-1 "), stored(), kNow, Kind::refreshed},
        {"another mac", hello("MAC-2", "Studio", "1.4"), stored(), kNow, Kind::firstContact},
        {"case differs", hello("mac-1", "Studio", "1.4"), stored(), kNow, Kind::firstContact},
        {"window reached", hello("MAC-1", "Studio", "1.4"), stored("1.4", kNow - kRefreshWindow), kNow,
         Kind::refreshed},
        {"just inside window", hello("MAC-1", "Studio", "1.4"), stored("1.4", kNow - kRefreshWindow + 0.001), kNow,
         Kind::duplicate},
        {"clock moved back", hello("MAC-1", "Studio", "1.4"), stored("1.4", kNow + 500), kNow, Kind::duplicate},
        {"not a number", hello("MAC-1", "Studio", "1.4"), stored("1.4"), nan, Kind::duplicate},
        {"renamed", hello("MAC-1", " Desk ", "1.4"), stored(), kNow, Kind::refreshed},
        {"blank name is no change", hello("MAC-1", "   ", "1.4"), stored(), kNow, Kind::duplicate},
        {"no version in hello", hello("MAC-1", "Studio"), stored(), kNow, Kind::duplicate},
        {"no version stored", hello("MAC-1", "Studio", "1.4"), stored(std::nullopt), kNow, Kind::refreshed},
        {"new version", hello("MAC-1", "Studio", "1.5"), stored(), kNow, Kind::refreshed},
        {"version untrimmed", hello("MAC-1", "Studio", "1.4 "), stored(), kNow, Kind::refreshed},
    };
    for (const auto& c : cases) {
        const auto update = CompanionPairingLedger::update(c.frame, c.stored, c.now, kRefreshWindow);
        EXPECT_EQ(update.kind, c.expected) << c.name;
        // The frame comes back as it was received, untrimmed: the renamed case still holds " Desk
        // " with its spaces.
        if (c.expected == Kind::firstContact || c.expected == Kind::refreshed)
            EXPECT_EQ(update.frame, c.frame) << c.name;
        else
            EXPECT_FALSE(update.frame) << c.name;
    }
}

TEST(CompanionPairingLedger, IgnoresEveryKindButHello) {
    for (auto kind : {CompanionControlKind::helloAck, CompanionControlKind::ping, CompanionControlKind::pong,
                      CompanionControlKind::ack, CompanionControlKind::bye}) {
        // With nothing stored, the same frame as a hello would be a first contact, so the kind
        // alone makes it ignored.
        auto frame = hello("MAC-1", "Studio", "9");
        frame.kind = kind;
        EXPECT_EQ(CompanionPairingLedger::update(frame, std::nullopt, kNow, kRefreshWindow),
                  CompanionPairingLedger::Update::ignored());
    }
}

TEST(CompanionPairingLedger, CanonicallyEquivalentNamesAreTheSame) {
    // The stored name has é as one code point, the hello has e followed by a combining accent.
    // Their UTF-8 bytes differ, so a plain byte comparison would report a rename.
    StoredPairing s{"MAC-1", "Caf\u00e9", "1", kNow, kNow};
    EXPECT_EQ(CompanionPairingLedger::update(hello("MAC-1", "Cafe\u0301", "1"), s, kNow, kRefreshWindow).kind,
              Kind::duplicate);
}

TEST(StoredPairing, JsonAndSameMac) {
    // The fractions .125 and .5 are exact in binary, so the times can be compared for equality
    // after the trip through JSON.
    StoredPairing p{"MAC-1", "Studio", std::nullopt, 1765000000.125, 1765000100.5};
    const std::string text = *p.encoded();
    EXPECT_EQ(text.find("appVersion"), std::string::npos);
    EXPECT_EQ(StoredPairing::decoded(text), p);
    p.appVersion.emplace("2"); // emplace, not assign: GCC 12 at -O3 misreads the assignment as an overlapping copy
    EXPECT_EQ(StoredPairing::decoded(*p.encoded()), p);
    EXPECT_FALSE(StoredPairing::decoded(R"({"macID":"a","macName":"b","firstSeen":1})"));
    EXPECT_FALSE(StoredPairing::decoded(R"({"macID":"a","macName":"b","firstSeen":"1","lastSeen":2})"));
    EXPECT_TRUE(StoredPairing::decoded(R"({"macID":"a","macName":"b","firstSeen":1,"lastSeen":2,"x":0})"));

    StoredPairing other{"MAC-1", "Studio", "9", 0, 0};
    // The versions and times differ here, yet it is the same Mac: isSameMac looks at ID and name.
    // Unlike the ledger, which treats a new name under the same ID as a refresh, it says no once
    // the name differs, even in case alone.
    EXPECT_TRUE(p.isSameMac(other));
    EXPECT_NE(p, other);
    other.macName = "studio";
    EXPECT_FALSE(p.isSameMac(other));
}
