// The Hermes allowlist editors and the file-level update.
#include "EditorTestSupport.h"
#include "app/hooks/HermesAllowlist.h"
#include "app/hooks/HermesProfiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kDone = "~/.vivad-ozuv/hook hermes done";
const std::string kApproval = "~/.vivad-ozuv/hook hermes approval";
const std::string kClear = "~/.vivad-ozuv/hook hermes clear";
// The object form pairs each command with its event. One case cuts off the outer brackets to place
// these three entries inside a longer array.
const std::string kEntries = R"([{"command":"~/.vivad-ozuv/hook hermes done","event":"on_session_end"},
  {"command":"~/.vivad-ozuv/hook hermes approval","event":"on_human_input_request"},
  {"command":"~/.vivad-ozuv/hook hermes clear","event":"on_human_input_resolved"}])";
const std::string kRefusal = "Hermes' shell-hooks-allowlist.json is not a shape Vivad Ozuv can edit safely, so it "
                             "was left exactly as it is. Nothing was overwritten.";

// One input serves two independent checks: adding to it and removing from it. An expected text is
// read only when its kind is updated; for the other kinds it stays empty.
struct AllowCase {
    const char* name;
    std::optional<std::string> input;
    Kind addKind;
    std::string addExpected; // updated: expected JSON document
    Kind removeKind;
    std::string removeExpected;
};

void check(const char* name, const HookEditResult& result, const std::optional<std::string>& input, Kind kind,
           const std::string& expected) {
    switch (kind) {
    case Kind::updated:
        ASSERT_EQ(result.kind, Kind::updated) << name << result.text;
        // Both sides are parsed first, so spacing and key order inside objects do not matter,
        // while the order of array elements does.
        EXPECT_EQ(json::parse(result.text), json::parse(expected)) << name << "\n" << result.text;
        // Exactly one line feed must end the file: none fails the first half, two fail the second.
        EXPECT_TRUE(result.text.ends_with("\n") && !result.text.ends_with("\n\n")) << name;
        // A second, independent parser must accept the text as well, so the result does not rest
        // on one library's reading.
        EXPECT_EQ(test::pythonJSON(result.text).exitCode, 0) << name;
        break;
    // An unchanged result has to carry the input text as it was, or empty text when there was no
    // file.
    case Kind::unchanged: EXPECT_EQ(result, HookEditResult::unchanged(input.value_or(""))) << name; break;
    default: EXPECT_EQ(result, HookEditResult::malformed(kRefusal)) << name; break;
    }
}

} // namespace

TEST(HermesAllowlist, AddsAndRemovesApprovals) {
    // The list's form decides what is added: strings go into a list of strings, command and event
    // objects into a list of objects or a new "approvals" list. New items take the place of the
    // first own one and later own ones go, so ls, own, pwd, own becomes ls, done, approval, clear,
    // pwd. Adding refuses a list it cannot extend, such as "approvals" holding a string, whereas
    // removal reports the same input as unchanged. Text that is not JSON, or that repeats a key,
    // is refused by both.
    const std::vector<AllowCase> cases{
        {"no file", std::nullopt, Kind::updated, R"({"approvals":)" + kEntries + "}", Kind::unchanged, ""},
        {"marks and blanks only", "\xEF\xBB\xBF\xEF\xBB\xBF \n ", Kind::updated, R"({"approvals":)" + kEntries + "}",
         Kind::unchanged, ""},
        {"array: foreign then own", R"(["ls", "~/.vivad-ozuv/hook hermes done", "pwd"])", Kind::updated,
         R"(["ls", ")" + kDone + R"(", ")" + kApproval + R"(", ")" + kClear + R"(", "pwd"])", Kind::updated,
         R"(["ls", "pwd"])"},
        {"array with a number", R"(["ls", 3])", Kind::malformed, "", Kind::malformed, ""},
        {"entries already present, extra keys kept",
         R"({"approvals":[{"command":")" + kDone + R"(","event":"on_session_end","by":"me"},
            {"command":")" +
             kApproval + R"(","event":"on_human_input_request"},
            {"command":")" +
             kClear + R"(","event":"on_human_input_resolved"}],"version":2})",
         Kind::unchanged, "", Kind::updated, R"({"approvals":[],"version":2})"},
        {"outdated own entry among foreign entries",
         R"({"approvals":[{"command":"ls"},{"command":"open vivadozuv://signal?agent=hermes"},{"command":"pwd"},
            {"command":"~/.vivad-ozuv/hook hermes old"}]})",
         Kind::updated,
         R"({"approvals":[{"command":"ls"}, )" + kEntries.substr(1, kEntries.size() - 2) + R"(, {"command":"pwd"}]})",
         Kind::updated, R"({"approvals":[{"command":"ls"},{"command":"pwd"}]})"},
        {"allowed strings", R"({"allowed":["a","b"],"x":1})", Kind::updated,
         R"({"allowed":["a","b",")" + kDone + R"(",")" + kApproval + R"(",")" + kClear + R"("],"x":1})",
         Kind::unchanged, ""},
        {"approvals wins over commands", R"({"commands":["a"],"approvals":[]})", Kind::updated,
         R"({"commands":["a"],"approvals":)" + kEntries + "}", Kind::unchanged, ""},
        {"approved holding objects", R"({"approved":[{"command":"a"}]})", Kind::malformed, "", Kind::unchanged, ""},
        {"approvals is a string", R"({"approvals":"x"})", Kind::malformed, "", Kind::unchanged, ""},
        {"no list key", R"({"version":1})", Kind::updated, R"({"version":1,"approvals":)" + kEntries + "}",
         Kind::unchanged, ""},
        {"approvals in string form", R"({"approvals":["~/.vivad-ozuv/hook hermes done"]})", Kind::updated,
         R"({"approvals":[")" + kDone + R"(",")" + kApproval + R"(",")" + kClear + R"("]})", Kind::updated,
         R"({"approvals":[]})"},
        {"not JSON", "{nope", Kind::malformed, "", Kind::malformed, ""},
        {"top-level string", R"("x")", Kind::malformed, "", Kind::malformed, ""},
        {"repeated key", R"({"approvals":[],"approvals":[]})", Kind::malformed, "", Kind::malformed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto added = addAllowlistApprovals(c.input, hermesAllowlistCommands());
        check(c.name, added, c.input, c.addKind, c.addExpected);
        // Adding a second time must change nothing, or every later run would rewrite the file.
        if (added.kind == Kind::updated) {
            EXPECT_EQ(addAllowlistApprovals(added.text, hermesAllowlistCommands()),
                      HookEditResult::unchanged(added.text));
        }
        // Removal starts from the original input, not from the text just added to, so its expected
        // value shows only what the user's file held.
        check(c.name, removeAllowlistApprovals(c.input), c.input, c.removeKind, c.removeExpected);
    }
    // Entry keys are sorted ("command" before "event") in the written form.
    const auto fresh = addAllowlistApprovals(std::nullopt, hermesAllowlistCommands()).text;
    // This looks at the raw text because the parsed comparison above cannot see key order.
    EXPECT_LT(fresh.find("\"command\""), fresh.find("\"event\""));
}

TEST(HermesAllowlist, FileUpdateFindsTheFileFromAFolderOrAFileInside) {
    test::TempDir home;
    const fs::path hermes = home / ".hermes";
    fs::create_directories(hermes);
    test::writeFile(hermes / "config.yaml", "model: x\n");
    const fs::path allowlist = hermes / "shell-hooks-allowlist.json";

    // A folder given with or without its trailing "/", or the config file inside it: one and the same allowlist.
    for (const fs::path& location : {hermes, fs::path(hermes.string() + "/"), hermes / "config.yaml"}) {
        SCOPED_TRACE(location.string());
        // Each spelling of the location has to start without a file. Otherwise the second pass
        // would find the approvals in place and report no change.
        fs::remove(allowlist);
        // The first field says that the file was changed, the second that the update failed.
        EXPECT_EQ(updateHermesAllowlist(location, true), (HermesAllowlistUpdate{true, false}));
        ASSERT_TRUE(fs::exists(allowlist));
        // A folder mistaken for a file inside it would put the allowlist one level up, in the home
        // folder.
        EXPECT_FALSE(fs::exists(hermes.parent_path() / "shell-hooks-allowlist.json"));
        EXPECT_EQ(updateHermesAllowlist(location, true), (HermesAllowlistUpdate{false, false}));
    }

    // Removing keeps a one-time backup of the first version and leaves the list key with an empty array.
    test::writeFile(allowlist, R"(["ls","~/.vivad-ozuv/hook hermes done"])");
    // This is the first update that finds an earlier file to replace, since the loop above only
    // created the allowlist or left it alone. The backup must therefore hold exactly the text
    // written here, spacing included.
    EXPECT_EQ(updateHermesAllowlist(hermes, false), (HermesAllowlistUpdate{true, false}));
    EXPECT_EQ(json::parse(test::readFile(allowlist)), json::parse(R"(["ls"])"));
    EXPECT_EQ(test::readFile(hermes / "shell-hooks-allowlist.json.vivad-ozuv.bak"),
              R"(["ls","~/.vivad-ozuv/hook hermes done"])");

    // A refused or unreadable file is reported as failed and left byte for byte.
    for (const std::string& bad : {std::string("{nope"), std::string("[\"a\", \xFF]")}) {
        // The two inputs fail for different reasons: the first is not JSON, and the second holds
        // the byte FF, which cannot occur in UTF-8.
        test::writeFile(allowlist, bad);
        EXPECT_EQ(updateHermesAllowlist(hermes, true), (HermesAllowlistUpdate{false, true}));
        EXPECT_EQ(test::readFile(allowlist), bad);
    }

    // Nothing to remove from a missing file: nothing is written.
    fs::remove(allowlist);
    // With approvals absent already, a missing file counts as neither a change nor a failure.
    EXPECT_EQ(updateHermesAllowlist(hermes, false), (HermesAllowlistUpdate{false, false}));
    EXPECT_FALSE(fs::exists(allowlist));
}
