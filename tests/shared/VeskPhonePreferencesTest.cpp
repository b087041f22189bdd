/*
 * Pins down how phone preferences are read from and written to JSON, and the decisions made from
 * them: which events persist and which surfaces are on. Reading is lenient about absent, null and
 * unknown keys but strict about types, while writing puts out the full set of keys in a fixed
 * order. The tests work on values alone and need no store or files.
 */
#include "shared/VeskPhonePreferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vo;
using json = nlohmann::json;

// Absent or null keys take their defaults, unknown keys are skipped, and " Weird " is kept
// untrimmed. One wrong type rejects everything, so a valid persistDone next to a bad
// edgeGlowEnabled is not rescued, and 1 does not pass for true.
TEST(VeskPhonePreferences, DecodesLenientlyButFailsWholeOnAWrongType) {
    VeskPhonePreferences onlyDone;
    onlyDone.persistDone = true;
    VeskPhonePreferences otherEvent;
    otherEvent.selectedTestEvent = " Weird ";
    VeskPhonePreferences tipSeen;
    tipSeen.hasSeenIslandTip = true;
    const struct {
        const char* text;
        std::optional<VeskPhonePreferences> expected;
    } cases[] = {
        {"{}", VeskPhonePreferences{}},
        {R"({"persistDone":true})", onlyDone},
        {R"({"dynamicIslandEnabled":null})", VeskPhonePreferences{}},
        {R"({"selectedTestEvent":" Weird ","unknown":[1,2]})", otherEvent},
        {R"({"hasSeenIslandTip":true,"selectedTestEvent":null})", tipSeen},
        {R"({"edgeGlowEnabled":"yes","persistDone":true})", std::nullopt},
        {R"({"selectedTestEvent":4})", std::nullopt},
        {R"({"hapticsEnabled":1})", std::nullopt},
        {"[]", std::nullopt},
        {"true", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VeskPhonePreferences::decoded(c.text), c.expected) << c.text;
}

TEST(VeskPhonePreferences, EncodesAllElevenKeysInDeclarationOrderAndRoundTrips) {
    VeskPhonePreferences p;
    p.persistDone = true;
    p.dynamicIslandEnabled = false;
    p.selectedTestEvent = "error";
    p.hasCompletedOnboarding = true;
    const std::string text = *p.encoded();
    // The order is checked on the raw text because a parsed json object sorts its keys. rfind with
    // position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(R"({"persistDone":true,"persistApproval":true,)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("dynamicIslandEnabled":false,"selectedTestEvent":"error","deskModeEnabled":false)"),
              std::string::npos)
        << text;
    EXPECT_EQ(json::parse(text).size(), 11u);
    EXPECT_EQ(VeskPhonePreferences::decoded(text), p);
}

TEST(VeskPhonePreferences, ShouldPersistAndSurfaceMode) {
    VeskPhonePreferences p;
    p.persistApproval = true;
    p.persistError = false;
    p.persistDone = true;
    // Event names match after trimming and without regard to case; "clear" has no switch here and
    // does not persist by default.
    EXPECT_TRUE(p.shouldPersist("  Approval \n"));
    EXPECT_FALSE(p.shouldPersist("ERROR"));
    EXPECT_TRUE(p.shouldPersist("done"));
    EXPECT_FALSE(p.shouldPersist("clear"));
    // An explicit second argument beats the stored switches both ways: false overrides
    // persistApproval, and true makes "clear" persist.
    EXPECT_FALSE(p.shouldPersist("approval", false));
    EXPECT_TRUE(p.shouldPersist("clear", true));

    using Mode = VeskPhonePreferences::SurfaceMode;
    // Two switches give four modes. The steps walk through them from the default, changing one
    // switch at a time, so each change of mode has a single cause.
    VeskPhonePreferences q;
    EXPECT_EQ(q.surfaceMode(), Mode::both);
    q.dynamicIslandEnabled = false;
    EXPECT_EQ(q.surfaceMode(), Mode::edgeOnly);
    q.edgeGlowEnabled = false;
    EXPECT_EQ(q.surfaceMode(), Mode::off);
    EXPECT_TRUE(q.allSurfacesOff());
    q.dynamicIslandEnabled = true;
    EXPECT_EQ(q.surfaceMode(), Mode::islandOnly);
    EXPECT_FALSE(q.allSurfacesOff());
}
