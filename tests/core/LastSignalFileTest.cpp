/*
 * Checks how one LastSignal record is turned into JSON, read back, and kept in a file. The
 * decoding tests work on plain strings and pass in a fixed time, so a date filled in by default
 * can be recognised. The file tests go through load and save in a temporary folder: text that
 * decodes gives a record, and text that does not is renamed with ".corrupt" added. Neither load
 * nor save reports a reason for failure; callers see an empty result or an unchanged disk.
 */
#include "app/core/LastSignalFile.h"

#include "app/core/PreferencesFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace vo {
namespace {
namespace fs = std::filesystem;

// The fraction .25 is exact in binary, so comparing a defaulted date with == is sound.
constexpr double kNow = 800000000.25;

// Sets all the optional fields, so a round trip that loses one of them compares unequal. The
// surfaces repeat "window" on purpose: they are a list, and both order and repeats must survive.
LastSignal fullRecord() {
    LastSignal r;
    r.id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    r.agent = StudioAgent::cursor;
    r.agentLabel = "Grok Build";
    r.event = VeskEventKind::approval;
    r.paletteName = "Solar Gold";
    r.surfaces = {AuraSurface::window, AuraSurface::notch, AuraSurface::window};
    // More digits than a double can hold: near 8e8 neighbouring doubles lie about 1.2e-7 apart.
    // The round trip still demands equality, so the writer must print enough digits to get the
    // same double back.
    r.date = 787654321.123456789;
    r.outcome = DeliveryOutcome::noSurface;
    r.session = "sess:1.2-x";
    // The escapes are the UTF-8 bytes of a dash, which takes non-ASCII text through the file too.
    r.warningNote = "Unknown surface 'x' \xE2\x80\x94 default surfaces used.";
    return r;
}

TEST(LastSignalFile, RoundTripAndWrittenForm) {
    test::TempDir base;
    const fs::path file = lastSignalFileURL(base.path());
    const LastSignal r = fullRecord();
    // The parent folder does not exist yet, so the save has to create it.
    saveLastSignal(r, file);
    EXPECT_EQ(loadLastSignal(file, kNow), r);

    const std::string text = test::readFile(file);
    const auto j = nlohmann::json::parse(text);
    // The id is written in upper case without braces, whereas QUuid's own default text is lower
    // case with braces.
    EXPECT_EQ(j["id"], "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(j["agent"], "cursor");
    EXPECT_EQ(j["surfaces"], (nlohmann::json{"window", "notch", "window"}));
    EXPECT_EQ(j["outcome"], "noSurface");
    // Key order is checked in the raw text because nlohmann::json sorts an object's keys when
    // parsing, which would hide the order in the file.
    EXPECT_LT(text.find("\"agent\""), text.find("\"agentLabel\""));
    EXPECT_LT(text.find("\"surfaces\""), text.find("\"warningNote\""));

    // a custom harness: no agent key, and no session or note when there are none
    LastSignal custom = r;
    custom.agent.reset();
    custom.agentLabel = "Night Owl";
    custom.session.reset();
    custom.warningNote.reset();
    const auto k = nlohmann::json::parse(encodeLastSignal(custom));
    EXPECT_FALSE(k.contains("agent"));
    EXPECT_FALSE(k.contains("session"));
    EXPECT_FALSE(k.contains("warningNote"));
    EXPECT_EQ(k["agentLabel"], "Night Owl");
    // Keys left out must come back as empty optionals, not as empty strings, or this comparison
    // fails.
    EXPECT_EQ(decodeLastSignal(encodeLastSignal(custom), kNow), custom);
}

struct DecodeCase {
    const char* what;
    std::string json;
    std::function<void(const LastSignal&)> check; // null: unreadable
};

// Two kinds of bad input are told apart. Unknown words and a malformed surfaces list cost only
// that field, which takes its default. A wrong type or a bad id in the fields listed with a null
// check makes the whole record unreadable.
TEST(LastSignalFile, TolerantReading) {
    const DecodeCase cases[] = {
        {"event alone", R"({"event": "approval"})",
         [](const LastSignal& r) {
             EXPECT_FALSE(r.id.isNull());
             EXPECT_FALSE(r.agent);
             // The label has a default of its own, so a record with neither agent nor label still
             // has a name to show.
             EXPECT_EQ(r.agentLabel, "Zovaz");
             EXPECT_EQ(r.event, VeskEventKind::approval);
             EXPECT_EQ(r.paletteName, "");
             EXPECT_TRUE(r.surfaces.empty());
             EXPECT_EQ(r.date, kNow);
             EXPECT_EQ(r.outcome, DeliveryOutcome::unavailable);
             EXPECT_FALSE(r.session);
             EXPECT_FALSE(r.warningNote);
         }},
        {"unknown words", R"({"event": "finished", "outcome": "exploded", "agent": "grok"})",
         [](const LastSignal& r) {
             // "done" is also what an unrecognised event word becomes. The next case shows it:
             // "Error" differs from "error" only in its capital, yet reads as done and not as an
             // error.
             EXPECT_EQ(r.event, VeskEventKind::done);
             EXPECT_EQ(r.outcome, DeliveryOutcome::unavailable);
             EXPECT_FALSE(r.agent);
         }},
        {"event words are exact", R"({"event": "Error"})",
         [](const LastSignal& r) { EXPECT_EQ(r.event, VeskEventKind::done); }},
        {"surfaces as a string read as none", R"({"surfaces": "bezel"})",
         [](const LastSignal& r) { EXPECT_TRUE(r.surfaces.empty()); }},
        {"surfaces with a number read as none", R"({"surfaces": ["bezel", 1]})",
         [](const LastSignal& r) { EXPECT_TRUE(r.surfaces.empty()); }},
        {"surface words cleaned, order and repeats kept", R"({"surfaces": [" Notch", "x", "pointer", "notch"]})",
         [](const LastSignal& r) {
             // Four words give three surfaces: " Notch" is trimmed and lower-cased, "x" is
             // dropped, and the second notch stays. One unknown word does not empty the list,
             // while one non-string element does.
             EXPECT_EQ(r.surfaces, (SurfaceList{AuraSurface::notch, AuraSurface::pointer, AuraSurface::notch}));
         }},
        {"empty note", R"({"warningNote": ""})", [](const LastSignal& r) { EXPECT_FALSE(r.warningNote); }},
        {"integer date", R"({"date": 12})", [](const LastSignal& r) { EXPECT_EQ(r.date, 12.0); }},
        {"nulls count as absent", R"({"date": null, "agent": null, "session": null})",
         [](const LastSignal& r) {
             EXPECT_EQ(r.date, kNow);
             EXPECT_FALSE(r.agent);
             EXPECT_FALSE(r.session);
         }},
        {"lower-case id", R"({"id": "6f9619ff-8b86-d011-b42d-00c04fc964ff"})",
         [](const LastSignal& r) {
             EXPECT_EQ(r.id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
         }},
        {"date as a string", R"({"date": "2026-01-01"})", nullptr},
        {"id that is no UUID", R"({"id": "not-a-uuid"})", nullptr},
        {"id in braces", R"({"id": "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})", nullptr},
        {"id as a number", R"({"id": 7})", nullptr},
        {"label as a number", R"({"agentLabel": 7})", nullptr},
        {"outcome as a list", R"({"outcome": ["muted"]})", nullptr},
        {"note as a Boolean", R"({"warningNote": true})", nullptr},
        {"a list", "[]", nullptr},
        {"empty data", "", nullptr},
        {"truncated", R"({"event": "appro)", nullptr},
    };
    for (const auto& c : cases) {
        // The checks run inside lambdas, so without the trace a failure would not say which case
        // it belongs to.
        SCOPED_TRACE(c.what);
        const auto r = decodeLastSignal(c.json, kNow);
        if (!c.check) {
            EXPECT_FALSE(r);
            continue;
        }
        // ASSERT leaves the test here, so an empty result is not dereferenced on the next line.
        ASSERT_TRUE(r);
        c.check(*r);
    }
    // each record read without an id gets a fresh one
    EXPECT_NE(decodeLastSignal("{}", kNow)->id, decodeLastSignal("{}", kNow)->id);
}

// The steps share one folder and build on each other: the ".corrupt" copy made by the first bad
// file is the obstacle for the second, so their order matters.
TEST(LastSignalFile, LoadMovesAnUndecodableFileAside) {
    test::TempDir base;
    const fs::path file = lastSignalFileURL(base.path());

    EXPECT_FALSE(loadLastSignal(file, kNow));
    EXPECT_FALSE(fs::exists(file.parent_path())) << "a missing file is left missing";

    // This is well-formed JSON; the string date alone makes it undecodable, and that is enough to
    // move the file.
    test::writeFile(file, R"({"date": "yesterday"})");
    EXPECT_FALSE(loadLastSignal(file, kNow));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::readFile(file.string() + ".corrupt"), R"({"date": "yesterday"})");

    // an older moved-aside copy in the way: the move fails quietly and the file stays
    test::writeFile(file, "garbage");
    EXPECT_FALSE(loadLastSignal(file, kNow));
    EXPECT_EQ(test::readFile(file), "garbage");
    EXPECT_EQ(test::readFile(file.string() + ".corrupt"), R"({"date": "yesterday"})");

    // the next save replaces it
    saveLastSignal(fullRecord(), file);
    // The save overwrites the undecodable text in place, so a blocked move does not stop later
    // records from being kept.
    EXPECT_EQ(loadLastSignal(file, kNow), fullRecord());
}

TEST(LastSignalFile, SaveSwallowsFailures) {
    test::TempDir base;
    // A regular file takes the folder's name, so the folder cannot be created even when the tests
    // run as root, whom a permission bit would not stop.
    test::writeFile(base / "Vivad Ozuv", "a file where the folder should be");
    const fs::path file = lastSignalFileURL(base.path());
    // Returning normally is part of the test, since an exception from here would fail it.
    saveLastSignal(fullRecord(), file);
    EXPECT_FALSE(fs::exists(file));
}

TEST(LastSignalFile, ReferenceDate) {
    // 2001-01-01 00:00:00 UTC is 978307200 s after 1970
    const double now = referenceDateNow();
    EXPECT_GT(now, 7e8); // later than 2023
    // The real clock is read, so the bounds are wide: 3e9 s is about 95 years after 2001. A count
    // in milliseconds would be far above it.
    EXPECT_LT(now, 3e9);
}

} // namespace
} // namespace vo
