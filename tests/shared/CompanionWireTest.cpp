/*
 * Checks the JSON form of the two kinds of message, signal packets and control frames, and the
 * texts and values derived from their fields. Most tests start from one complete sample and change
 * a single thing, so a refusal can be traced to that change. Reading tolerates unknown keys and
 * null optionals but no wrong types, and writing refuses values that reading would reject.
 * decodeFrame chooses between the two forms by the type of the kind field.
 */
#include "shared/CompanionWire.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vo;
using json = nlohmann::json;

namespace {

// Upper case is the canonical form, so this is also the expected result wherever a test passes the
// lower-case spelling.
const char* kID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The fields are filled by position, so the order has to follow the struct's declaration. The last
// two are session and persistent, left absent.
CompanionSignalPacket samplePacket() {
    return CompanionSignalPacket{kID,  "claude",      "done",   "claude",     {"#FFAA00", "#112233"},
                                 2400, 1765000000.25, "Studio", std::nullopt, std::nullopt};
}

json packetJson() { return json::parse(*samplePacket().encoded()); }

} // namespace

TEST(CompanionWire, PacketRoundTripWritesCompactJsonWithoutAbsentOptionals) {
    auto packet = samplePacket();
    const std::string text = *packet.encoded();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // No sample value contains a colon followed by a space, so finding one could only mean
    // spaced-out formatting.
    EXPECT_EQ(text.find(": "), std::string::npos);
    const json j = json::parse(text);
    EXPECT_FALSE(j.contains("session"));
    EXPECT_FALSE(j.contains("persistent"));
    EXPECT_TRUE(j["durationMs"].is_number_integer());
    EXPECT_EQ(CompanionSignalPacket::decoded(text), packet);

    packet.session = "build 7";
    // False rather than true, to show that a stored false is written and read back and not taken
    // for an absent value.
    packet.persistent = false;
    EXPECT_EQ(CompanionSignalPacket::decoded(*packet.encoded()), packet);
}

// A null optional reads like a missing one and unknown keys are skipped, but a required field that
// is missing, null or of the wrong type refuses the whole packet. Nothing is converted: "2400" is
// no duration, and neither is 2400.5.
TEST(CompanionWire, PacketReadingIsStrict) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        bool reads;
    };
    // The number 18446744073709551615 is 2^64 - 1. It fits an unsigned 64-bit integer but not the
    // signed duration, where a plain conversion would turn it into -1.
    const std::vector<Case> cases = {
        {"as written", [](json&) {}, true},
        {"session null", [](json& j) { j["session"] = nullptr; }, true},
        {"persistent null", [](json& j) { j["persistent"] = nullptr; }, true},
        {"extra key", [](json& j) { j["mood"] = "calm"; }, true},
        {"lower-case id", [](json& j) { j["id"] = "6f9619ff-8b86-d011-b42d-00c04fc964ff"; }, true},
        {"integral sentAtEpoch", [](json& j) { j["sentAtEpoch"] = 1765000000; }, true},
        {"missing id", [](json& j) { j.erase("id"); }, false},
        {"missing senderMacName", [](json& j) { j.erase("senderMacName"); }, false},
        {"null agent", [](json& j) { j["agent"] = nullptr; }, false},
        {"id not a UUID", [](json& j) { j["id"] = "6F9619FF8B86D011B42D00C04FC964FF"; }, false},
        {"id with braces", [](json& j) { j["id"] = "{6F9619FF-8B86-D011-B42D-00C04FC964F}"; }, false},
        {"duration with a fraction", [](json& j) { j["durationMs"] = 2400.5; }, false},
        {"duration as text", [](json& j) { j["durationMs"] = "2400"; }, false},
        {"duration beyond 64 bits", [](json& j) { j["durationMs"] = 18446744073709551615ull; }, false},
        {"colors not a list", [](json& j) { j["colors"] = "#FFFFFF"; }, false},
        {"a colour not a string",
         [](json& j) {
             // One wrong element refuses the whole packet; the list is not shortened to its valid
             // entries.
             j["colors"] = json::array({"#FFFFFF", 3});
         },
         false},
        {"persistent as a number", [](json& j) { j["persistent"] = 1; }, false},
        {"session as a number", [](json& j) { j["session"] = 7; }, false},
        {"sentAtEpoch as text", [](json& j) { j["sentAtEpoch"] = "now"; }, false},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that changes do not pile up.
        json j = packetJson();
        c.change(j);
        auto packet = CompanionSignalPacket::decoded(j.dump());
        EXPECT_EQ(packet.has_value(), c.reads) << c.name;
        if (packet) {
            // The lower-case case passes this as well, because reading turns the id into its
            // canonical form.
            EXPECT_EQ(packet->id, kID) << c.name;
        }
    }
}

TEST(CompanionWire, UnreadableBytesGiveNothing) {
    // A number beyond a double's range would read as infinity.
    std::string huge = packetJson().dump();
    // The offset 14 is the length of the quoted key with its colon. The insertion gives
    // "sentAtEpoch":1e999,"x":1765000000.25, so the old number becomes the value of an unknown
    // key, which is allowed, and only the huge number can cause the refusal.
    huge.replace(huge.find("\"sentAtEpoch\":") + 14, 0, "1e999,\"x\":");
    EXPECT_FALSE(CompanionSignalPacket::decoded(huge)) << huge;
    EXPECT_FALSE(CompanionControlFrame::decoded(R"({"kind":"ping","sentAtEpoch":-1e999})"));

    // Covers empty input, plain text, valid JSON that is no object, an object cut short, text
    // after the object, and a byte that is not valid UTF-8. All three readers must return nothing
    // for each of them rather than throw.
    for (std::string text :
         {std::string(""), std::string("not json"), std::string("[1,2]"), std::string("\"x\""), std::string("{\"id\":"),
          std::string("{} trailing"), std::string("{\"agent\":\"\xff\"}")}) {
        EXPECT_FALSE(CompanionSignalPacket::decoded(text)) << text;
        EXPECT_FALSE(CompanionControlFrame::decoded(text)) << text;
        EXPECT_FALSE(CompanionWire::decodeFrame(text)) << text;
    }
}

TEST(CompanionWire, WritingRefusesWhatCannotBeReadBack) {
    auto packet = samplePacket();
    // JSON has no way to write NaN or infinity.
    packet.sentAtEpoch = std::nan("");
    EXPECT_FALSE(packet.encoded());
    packet = samplePacket();
    // 0xC3 starts a two-byte UTF-8 sequence whose second byte is missing.
    packet.senderMacName = "bad \xC3";
    EXPECT_FALSE(packet.encoded());
    packet = samplePacket();
    packet.id = "not-a-uuid";
    EXPECT_FALSE(packet.encoded());
    packet = samplePacket();
    // An id in lower case is valid and is raised to upper case on writing, not refused.
    packet.id = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    EXPECT_EQ(json::parse(*packet.encoded())["id"], kID);

    CompanionControlFrame frame;
    frame.sentAtEpoch = INFINITY;
    EXPECT_FALSE(frame.encoded());
    // The time is made valid again, so that the bad entry in ids is the only reason left for the
    // refusal.
    frame.sentAtEpoch = 1;
    frame.ids = std::vector<std::string>{kID, "nope"};
    EXPECT_FALSE(frame.encoded());
}

TEST(CompanionWire, ControlFrameDefaultsAndOptionals) {
    // Only kind is required: v falls back to 1, sentAtEpoch to 0, and the optionals stay empty.
    auto ping = CompanionControlFrame::decoded(R"({"kind":"ping"})");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->kind, CompanionControlKind::ping);
    EXPECT_EQ(ping->v, 1);
    EXPECT_EQ(ping->sentAtEpoch, 0);
    CompanionControlFrame expected;
    expected.kind = CompanionControlKind::ping;
    EXPECT_EQ(*ping, expected);

    // Null counts as absent even for v and sentAtEpoch, which are not optional in the struct, so
    // their defaults apply.
    auto nulls = CompanionControlFrame::decoded(R"({"kind":"pong","v":null,"sentAtEpoch":null,"nonce":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->v, 1);
    EXPECT_FALSE(nulls->nonce);

    // Every field holds a value, in declaration order, which is why the written object must have
    // exactly 13 keys. A new field has to be added here and to that count.
    CompanionControlFrame full{2,         CompanionControlKind::ack,
                               "mac",     "Studio",
                               3,         std::vector<std::string>{"notch", "bezel"},
                               "phone-1", "Ana's iPhone",
                               "1.0",     "7",
                               "N",       std::vector<std::string>{kID},
                               12.5};
    const json written = json::parse(*full.encoded());
    EXPECT_EQ(written["kind"], "ack");
    EXPECT_EQ(written.size(), 13u);
    EXPECT_EQ(CompanionControlFrame::decoded(written.dump()), full);

    // The three fields with defaults are written even when untouched, while empty optionals leave
    // no key behind.
    const json minimal = json::parse(*CompanionControlFrame{}.encoded());
    EXPECT_EQ(minimal, json::parse(R"({"v":1,"kind":"hello","sentAtEpoch":0.0})"));
}

TEST(CompanionWire, ControlFrameReadingIsStrict) {
    struct Case {
        const char* text;
        bool reads;
    };
    // Kind names must match exactly, so PING is as unknown as an empty string. A single bad
    // element in ids or surfaces refuses the whole frame.
    const Case cases[] = {
        {R"({"kind":"helloAck","phoneID":"P","phoneName":"Ana","nonce":"N","extra":[1]})", true},
        {R"({"kind":"ack","ids":["6f9619ff-8b86-d011-b42d-00c04fc964ff"]})", true},
        {R"({"kind":"bye","v":2})", true},
        {R"({"kind":"ack","ids":["not-a-uuid"]})", false},
        {R"({"kind":"ack","ids":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})", false},
        {R"({"kind":"hello","agents":2.5})", false},
        {R"({"kind":"hello","agents":"2"})", false},
        {R"({"kind":"hello","surfaces":["notch",1]})", false},
        {R"({"kind":"hello","v":"1"})", false},
        {R"({"kind":"ping","sentAtEpoch":"0"})", false},
        {R"({"kind":"ping","nonce":5})", false},
        {R"({"kind":"PING"})", false},
        {R"({"kind":""})", false},
        {R"({"v":1})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CompanionControlFrame::decoded(c.text).has_value(), c.reads) << c.text;

    // Picks the entry with the lower-case id by its index, so it must stay second in the table.
    // The id comes back in upper case.
    auto ack = CompanionControlFrame::decoded(cases[1].text);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->ids->front(), kID);
}

TEST(CompanionWire, UnknownKindIsReportedByName) {
    std::string error;
    EXPECT_FALSE(CompanionControlFrame::decoded(R"({"kind":"Ping"})", error));
    EXPECT_EQ(error, "Unknown companion control kind: Ping");
    EXPECT_FALSE(CompanionWire::decodeFrame(R"({"kind":"Ping"})"));
    // Even with every packet field present, a payload with a kind string is never read as a packet.
    json j = packetJson();
    // A kind that is a string settles the choice before the packet fields are looked at, and a
    // name that is not known does not fall back to reading a packet.
    j["kind"] = "signal";
    EXPECT_FALSE(CompanionWire::decodeFrame(j.dump()));
}

TEST(CompanionWire, PayloadsAreToldApartByTheirKind) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        enum { none, signal, control } expected;
    };
    // Only a string counts as a kind. Null or a number is treated like any unknown key, so the
    // payload is then read as a packet and succeeds if the packet fields are complete.
    const std::vector<Case> cases = {
        {"packet", [](json&) {}, Case::signal},
        {"packet with kind null", [](json& j) { j["kind"] = nullptr; }, Case::signal},
        {"packet with numeric kind", [](json& j) { j["kind"] = 3; }, Case::signal},
        {"incomplete packet with numeric kind",
         [](json& j) {
             j = json{{"kind", 3}};
         },
         Case::none},
        {"control",
         [](json& j) {
             j = json{{"kind", "pong"}, {"nonce", "x"}};
         },
         Case::control},
        {"control with a bad field",
         [](json& j) {
             // The string kind makes this a control frame and the numeric nonce makes it
             // unreadable, so the result is nothing at all.
             j = json{{"kind", "pong"}, {"nonce", 1}};
         },
         Case::none},
        {"array", [](json& j) { j = json::array(); }, Case::none},
    };
    for (const auto& c : cases) {
        json j = packetJson();
        c.change(j);
        auto frame = CompanionWire::decodeFrame(j.dump());
        // A frame holds one of the two forms, so one without a packet is taken as control.
        const auto got = !frame ? Case::none : frame->signalPacket() ? Case::signal : Case::control;
        EXPECT_EQ(got, c.expected) << c.name;
        // isControlPayload needs the whole frame to be readable, not just a string kind: for the
        // control with a bad field it must say no.
        EXPECT_EQ(CompanionWire::isControlPayload(j.dump()), c.expected == Case::control) << c.name;
    }
    auto frame = CompanionWire::decodeFrame(R"({"kind":"ping"})");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->signalPacket());
    EXPECT_EQ(frame->controlFrame()->kind, CompanionControlKind::ping);
}

TEST(CompanionWire, DisplayTexts) {
    struct Case {
        const char* agent;
        std::optional<std::string> session;
        const char* expected;
    };
    // Known agents are found by alias without regard to case. Any other name has each word
    // capitalised and the rest lowered, also beyond ASCII, with its whitespace kept as it is. A
    // blank session is left out, but one with text is appended untrimmed, hence the two spaces
    // after the dot in the last case.
    const Case cases[] = {
        {"CLAUDE-CODE", std::nullopt, "Claude"},
        {"agy", std::nullopt, "Antigravity"},
        {"OpenAI", std::nullopt, "Codex"},
        {"opencode", std::nullopt, "OpenCode"},
        {"my tool", std::nullopt, "My Tool"},
        {"mY\tTOOL", std::nullopt, "My\tTool"},
        {"élan vital", std::nullopt, "Élan Vital"},
        {"claude", "  ", "Claude"},
        {"claude", "build 7", "Claude \u00B7 build 7"},
        {"claude", " spaced ", "Claude \u00B7  spaced "},
    };
    for (const auto& c : cases) {
        auto packet = samplePacket();
        packet.agent = c.agent;
        packet.session = c.session;
        EXPECT_EQ(packet.agentDisplayName(), c.expected) << c.agent;
    }

    // The word is matched without regard to case, and an empty or unknown one falls back to Done.
    const std::pair<const char*, const char*> events[] = {
        {"APPROVAL", "Approval"}, {"error", "Error"}, {"done", "Done"}, {"", "Done"}, {"other", "Done"}};
    for (const auto& [word, title] : events) {
        auto packet = samplePacket();
        packet.event = word;
        EXPECT_EQ(packet.eventTitle(), title) << word;
    }

    // The duration is held within 300 to 15000 milliseconds, both ends included, so -5 and 0
    // become 300 and 15001 becomes 15000.
    const std::pair<std::int64_t, std::int64_t> durations[] = {{0, 300},       {300, 300},     {2400, 2400},
                                                               {15000, 15000}, {15001, 15000}, {-5, 300}};
    for (const auto& [ms, clamped] : durations) {
        auto packet = samplePacket();
        packet.durationMs = ms;
        EXPECT_EQ(packet.clampedDurationMs(), clamped) << ms;
    }
    EXPECT_EQ(defaultCompanionEvent(), "done");
}

TEST(CompanionWire, PairingIdentityAndTrimmedNames) {
    CompanionControlFrame f;
    // A blank macID does not count as an identity, so the trimmed name takes its place. Once the
    // ID has text it wins over the name.
    f.macID = "  ";
    f.macName = " Studio ";
    EXPECT_EQ(f.pairingIdentity(), "Studio");
    f.macID = " M1\n";
    EXPECT_EQ(f.pairingIdentity(), "M1");
    f.macID.reset();
    f.macName.reset();
    EXPECT_FALSE(f.pairingIdentity());
    // A name of nothing but whitespace is reported as absent, not as an empty string.
    f.phoneName = "\t";
    EXPECT_FALSE(f.trimmedPhoneName());
    f.phoneName = " Ana's iPhone ";
    EXPECT_EQ(f.trimmedPhoneName(), "Ana's iPhone");
}

TEST(CompanionWire, UUIDCanonicalForm) {
    EXPECT_EQ(canonicalUUID("6f9619ff-8b86-d011-b42d-00c04fc964ff"), kID);
    EXPECT_EQ(canonicalUUID(kID), kID);
    // In turn: empty, one digit short, a letter that is no hex digit, an underscore for a dash,
    // and a dash moved two places. The last still has 36 characters, so checking the length alone
    // would let it pass.
    for (const char* bad : {"", "6f9619ff-8b86-d011-b42d-00c04fc964f", "6f9619ff-8b86-d011-b42d-00c04fc964fg",
                            "6f9619ff_8b86-d011-b42d-00c04fc964ff", "6f9619ff-8b86-d011-b42d00-c04fc964ff"})
        EXPECT_FALSE(canonicalUUID(bad)) << bad;
}
