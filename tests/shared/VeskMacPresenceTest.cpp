/*
 * Checks two value types: a presence record, through its age and status texts, record name and
 * JSON form, and a cloud schema state, through equality, the sync gate and the mapping from error
 * codes. The presence tests that need a whole record get it from one helper, which varies just the
 * last-seen time. Times are passed in as plain numbers, so no result depends on the real clock.
 * Where a test runs from a table, the loop prints the input, which tells the failing row apart.
 */
#include "shared/CloudSchemaState.h"
#include "shared/VeskMacPresence.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using namespace vo;
using vo::cloud::CloudError;
using vo::cloud::CloudSchemaState;
using json = nlohmann::json;

namespace {

VeskMacPresence presenceSeenAt(double epoch) {
    return VeskMacPresence{"ABC", "Studio", "1.4", "212", "macOS", 3, {"notch", "bezel"}, epoch};
}

} // namespace

TEST(VeskMacPresence, FormatsAgesAtEveryUnitBoundary) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0 s"},
                 {59.9, "59 s"},
                 {60, "1 min"},
                 {3599, "59 min"},
                 {3600, "1 h"},
                 {86399, "23 h"},
                 {86400, "1 d"},
                 {1000000, "11 d"},
                 {-5, "0 s"},
                 {nan, "0 s"},
                 {-std::numeric_limits<double>::infinity(), "0 s"}};
    for (const auto& c : cases) EXPECT_EQ(VeskMacPresence::formatPresenceAge(c.seconds), c.text) << c.seconds;
}

// The window is open at its end: 419 s is still live, 420 s is not. The minutes in the text are
// cut down too, so 419 s reads as 6 min and 420 s as 7.
TEST(VeskMacPresence, LivenessAndStatusTextTurnAtTheLiveWindow) {
    const double seen = 1765000000;
    const struct {
        double age;
        bool live;
        const char* text;
    } cases[] = {
        {419, true, "Live 6 min ago \u00b7 away from Wi-Fi"},
        {420, false, "Last seen 7 min ago \u2014 waiting for Wi-Fi."},
        {-30, true, "Live 0 s ago \u00b7 away from Wi-Fi"},
        {90000, false, "Last seen 1 d ago \u2014 waiting for Wi-Fi."},
    };
    // A negative age means the record was stamped later than the reader's clock; it counts as live
    // with an age of 0 s.
    for (const auto& c : cases) {
        const auto p = presenceSeenAt(seen);
        EXPECT_EQ(p.presenceIsLive(seen + c.age), c.live) << c.age;
        EXPECT_EQ(p.presenceStatusText(seen + c.age), c.text) << c.age;
    }
    // With NaN as the current time the age text falls back to 0 s, yet the record must not count
    // as live.
    const auto p = presenceSeenAt(seen);
    EXPECT_EQ(p.presenceStatusText(std::numeric_limits<double>::quiet_NaN()),
              "Last seen 0 s ago \u2014 waiting for Wi-Fi.");
}

TEST(VeskMacPresence, RecordNameKeepsTheIdentifierAsItIs) {
    auto p = presenceSeenAt(0);
    EXPECT_EQ(p.presenceRecordName(), "mac-ABC");
    // Outer spaces must survive into the record name, so nothing may trim the identifier on the
    // way.
    p.macID = " ABC ";
    EXPECT_EQ(p.presenceRecordName(), "mac- ABC ");
    EXPECT_EQ(p.joinedSurfaces(), "notch,bezel");
    p.surfaces.clear();
    EXPECT_EQ(p.joinedSurfaces(), "");
}

TEST(VeskMacPresence, JsonNeedsAllEightKeysAndIgnoresOthers) {
    // A fraction of .5 is exact in binary, so the equality after the round trip can compare the
    // times exactly.
    const auto p = presenceSeenAt(1765000000.5);
    const std::string text = *p.encoded();
    json j = json::parse(text);
    EXPECT_EQ(j.size(), 8u);
    EXPECT_EQ(j["surfaces"], json::array({"notch", "bezel"}));
    EXPECT_EQ(VeskMacPresence::decoded(text), p);

    json extra = j;
    extra["future"] = 1;
    EXPECT_EQ(VeskMacPresence::decoded(extra.dump()), p);

    for (const char* key :
         {"macID", "macName", "appVersion", "build", "platform", "agents", "surfaces", "lastSeenEpoch"}) {
        // Each pass starts from a fresh copy, so exactly one key is absent and no other gap can
        // cause the rejection.
        json missing = j;
        missing.erase(key);
        EXPECT_FALSE(VeskMacPresence::decoded(missing.dump())) << key;
    }
    // Types are strict as well: a number given as text, one non-string among the surfaces, or an
    // array at the top level fails the whole decode.
    json wrong = j;
    wrong["agents"] = "3";
    EXPECT_FALSE(VeskMacPresence::decoded(wrong.dump()));
    wrong = j;
    wrong["surfaces"] = json::array({"notch", 4});
    EXPECT_FALSE(VeskMacPresence::decoded(wrong.dump()));
    EXPECT_FALSE(VeskMacPresence::decoded("[]"));
}

TEST(CloudSchemaState, EqualityComparesTheRecordTypeOfSchemaProblems) {
    EXPECT_EQ(CloudSchemaState::recordTypeMissing("VeskSignal"), CloudSchemaState::recordTypeMissing("VeskSignal"));
    EXPECT_NE(CloudSchemaState::recordTypeMissing("VeskSignal"),
              CloudSchemaState::recordTypeMissing("VeskMacPresence"));
    // The same record type under a different kind of problem must still compare unequal.
    EXPECT_NE(CloudSchemaState::recordTypeMissing("VeskSignal"), CloudSchemaState::indexMissing("VeskSignal"));
    EXPECT_EQ(CloudSchemaState::ready(), CloudSchemaState::ready());

    // Syncing stays allowed while the state is unknown or transient; a missing account, record
    // type or index blocks it.
    EXPECT_TRUE(CloudSchemaState::unknown().canSync());
    EXPECT_TRUE(CloudSchemaState::ready().canSync());
    EXPECT_TRUE(CloudSchemaState::transient().canSync());
    EXPECT_FALSE(CloudSchemaState::noAccount().canSync());
    EXPECT_FALSE(CloudSchemaState::recordTypeMissing("VeskSignal").canSync());
    EXPECT_FALSE(CloudSchemaState::indexMissing("VeskSignal").canSync());
}

// An error without a code, and the codes 14 and 4, end up as transient, which keeps syncing
// possible. The record type passed in must reappear in the states for codes 11 and 12.
TEST(CloudSchemaState, ClassifiesFailuresByTheirCode) {
    const struct {
        std::optional<int> code;
        CloudSchemaState expected;
    } cases[] = {
        {std::nullopt, CloudSchemaState::transient()},
        {9, CloudSchemaState::noAccount()},
        {36, CloudSchemaState::noAccount()},
        {11, CloudSchemaState::recordTypeMissing("VeskMacPresence")},
        {12, CloudSchemaState::indexMissing("VeskMacPresence")},
        {14, CloudSchemaState::transient()},
        {4, CloudSchemaState::transient()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyCloudError(CloudError{c.code, {}}, "VeskMacPresence"), c.expected) << c.code.value_or(-1);
}
