// The JSON hook editors: Claude Code, Gemini CLI and Grok Build settings, Cursor and Antigravity hooks files.
#include "EditorTestSupport.h"
#include "app/hooks/JsonHookEditors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;
using nlohmann::json;

namespace {

using Editor = std::function<HookEditResult(const std::optional<std::string>&)>;

// Each editor is bound to its agent and event table here, so a table row can hold any of them and
// runCases can call the same one twice. An apply and its remove must be bound to the same pair:
// removal looks only under the events of its own table, as the "mixed" removal row shows with our
// command under "PreToolUse", which stays.
Editor claudeApply = [](const auto& t) { return applyGroupedHooks(t, StudioAgent::claude, claudeCodeEvents()); };
Editor claudeRemove = [](const auto& t) { return removeGroupedHooks(t, StudioAgent::claude, claudeCodeEvents()); };
Editor geminiApply = [](const auto& t) { return applyGroupedHooks(t, StudioAgent::gemini, geminiCLIEvents()); };
// Grok Build's event table goes with StudioAgent::cursor, so the commands written for it read
// "hook cursor done", "hook cursor error" and "hook cursor approval", and its messages speak of
// Grok Build's hooks.json.
Editor grokApply = [](const auto& t) { return applyGroupedHooks(t, StudioAgent::cursor, grokBuildEvents()); };
Editor grokRemove = [](const auto& t) { return removeGroupedHooks(t, StudioAgent::cursor, grokBuildEvents()); };
// These editors take no event table: they handle one flat "stop" list instead of groups with a
// matcher.
Editor cursorApply = [](const auto& t) { return applyCursorHooks(t, StudioAgent::cursor); };
Editor cursorRemove = [](const auto& t) { return removeCursorHooks(t, StudioAgent::cursor); };
Editor antigravityApply = [](const auto& t) { return applyAntigravityHooks(t, StudioAgent::antigravity); };
Editor antigravityRemove = [](const auto& t) { return removeAntigravityHooks(t, StudioAgent::antigravity); };

// The expected entries are JSON fragments that get pasted into larger documents below, so each
// must stay a complete object without a trailing comma.
const std::string kClaudeDone = R"({"type":"command","command":"~/.vivad-ozuv/hook claude done","timeout":5})";
const std::string kClaudeApproval = R"({"type":"command","command":"~/.vivad-ozuv/hook claude approval","timeout":5})";
// Member order does not matter in this text, since both sides are parsed before they are compared.
// The order of array elements does.
const std::string kClaudeFresh = R"({"hooks":{
  "Notification":[{"hooks":[)" + kClaudeApproval +
                                 R"(],"matcher":"permission_prompt|elicitation_dialog"}],
  "Stop":[{"hooks":[)" + kClaudeDone +
                                 R"(]}]}})";

// One row of a table. An input of std::nullopt means there is no file, while "" is a file that
// exists and is empty; the editors accept both. For Kind::unchanged the `expected` field is not
// read, because the result is compared with the input itself, so those rows leave it empty.
struct EditCase {
    const char* name;
    Editor editor;
    std::optional<std::string> input;
    Kind kind;
    std::string expected; // updated: the expected document as JSON; malformed/conflict: the message
};

// Checks an updated result: the expected document, the output form, and an independent parser's reading.
void expectDocument(const HookEditResult& result, const std::string& expectedJSON, const char* name) {
    // A failed ASSERT leaves only this helper, so the text of a refusal is not parsed as JSON, and
    // runCases goes on with the next row.
    ASSERT_EQ(result.kind, Kind::updated) << name << "\n" << result.text;
    const json expected = json::parse(expectedJSON);
    // Comparing parsed values leaves indentation and member order free, so the rows can be written
    // in whatever layout reads best.
    EXPECT_EQ(json::parse(result.text), expected) << name << "\n" << result.text;
    // Parsing ignores white space at the end, so the final line feed has to be checked on the raw
    // text.
    EXPECT_TRUE(result.text.ends_with("}\n") || result.text.ends_with("]\n")) << name;
    EXPECT_FALSE(result.text.ends_with("\n\n")) << name;
    // A parser reads "\/" and "/" as the same character, so the comparison above cannot notice the
    // difference. Only a search of the raw text can.
    EXPECT_EQ(result.text.find("\\/"), std::string::npos) << name << ": '/' must not be escaped";
    // Python reads the same text, so the output does not pass merely because the library used by
    // this test accepts it. The exit code is asserted first because python.out is only worth
    // parsing after a successful run.
    const auto python = test::pythonJSON(result.text);
    ASSERT_EQ(python.exitCode, 0) << name << python.err;
    EXPECT_EQ(json::parse(python.out), expected) << name;
}

// Runs each row once and, if the editor changed something, feeds its output back to the same
// editor. Every updating row therefore also tests that a second connect or disconnect has no
// effect, without a row of its own.
void runCases(const std::vector<EditCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HookEditResult result = c.editor(c.input);
        switch (c.kind) {
        case Kind::updated: expectDocument(result, c.expected, c.name); break;
        // An unchanged result carries the input text back byte for byte. With no file there is no
        // text, so std::nullopt is expected to come back as "".
        case Kind::unchanged: EXPECT_EQ(result, HookEditResult::unchanged(c.input.value_or(""))); break;
        // Refusals are compared as a whole, kind and complete message, so a changed word in a
        // message shown to the user fails here.
        default: EXPECT_EQ(result, (HookEditResult{c.kind, c.expected})); break;
        }
        // This asks for the kind the editor returned, not the one the row expected, so result.text
        // is known to be a document and not a message.
        if (result.kind == Kind::updated) {
            // Applying or removing a second time changes nothing more.
            EXPECT_EQ(c.editor(result.text), HookEditResult::unchanged(result.text)) << c.name;
        }
    }
}

} // namespace

// Covers connecting Claude Code from nothing, from an odd but readable file, and from a file with
// older entries of ours between the user's.
TEST(GroupedHookEditor, AppliesClaudeCodeHooks) {
    const std::string stale = R"({
      "model": "opus", "permissions": {"allow": ["Bash-ls"], "url": "https://example.com/a/b"},
      "hooks": {
        "PreToolUse": [{"matcher": "Bash", "hooks": [{"type": "command", "command": "lint.sh"}]}],
        "Stop": [
          {"hooks": [{"type": "command", "command": "say done"},
                     {"type": "command", "command": "/usr/bin/open -g vivadozuv://signal?agent=claude",
                      "timeout": 30, "async": true}]},
          {"matcher": "x", "hooks": [{"command": "~/.vivad-ozuv/hook claude done"}]}],
        "Notification": [
          {"matcher": "other", "hooks": [{"type": "command", "command": "~/.vivad-ozuv/hook claude approval"}]},
          {"matcher": "foreign", "hooks": [{"command": "notify-send hi"}], "note": 1}]}})";
    // What belongs to the user must come through whole: the "PreToolUse" event, the "say done"
    // entry in the group shared with ours, and the "note" member of the foreign group. The URL
    // under "permissions" gives the check for unescaped slashes something to find.
    const std::string staleExpected = R"({
      "model": "opus", "permissions": {"allow": ["Bash-ls"], "url": "https://example.com/a/b"},
      "hooks": {
        "PreToolUse": [{"matcher": "Bash", "hooks": [{"type": "command", "command": "lint.sh"}]}],
        "Stop": [{"hooks": [{"type": "command", "command": "say done"},
                            {"type": "command", "command": "~/.vivad-ozuv/hook claude done", "timeout": 5,
                             "async": true}]}],
        "Notification": [
          {"matcher": "foreign", "hooks": [{"command": "notify-send hi"}], "note": 1},
          {"matcher": "permission_prompt|elicitation_dialog", "hooks": [)" +
                                      kClaudeApproval + R"(]}]}})";
    // Byte-order marks followed by blanks count as an empty file, even when the mark is doubled.
    // The row with another layout passes our hooks on one line and expects no change: the editor
    // judges by content, so a file that is already connected is not reformatted. A group whose
    // "hooks" list is empty is not filled; it stays first and our entry gets a group of its own
    // behind it.
    runCases({
        {"no file", claudeApply, std::nullopt, Kind::updated, kClaudeFresh},
        {"empty file", claudeApply, "", Kind::updated, kClaudeFresh},
        {"byte-order mark and blanks", claudeApply, "\xEF\xBB\xBF\xEF\xBB\xBF \n\t\n", Kind::updated, kClaudeFresh},
        {"byte-order mark before an object", claudeApply, "\xEF\xBB\xBF{\"a\": 1}", Kind::updated,
         R"({"a":1,"hooks":)" + json::parse(kClaudeFresh)["hooks"].dump() + "}"},
        {"stale own entries, foreign entries and groups", claudeApply, stale, Kind::updated, staleExpected},
        {"current hooks in another layout", claudeApply,
         "{\"hooks\":" + json::parse(kClaudeFresh)["hooks"].dump() + "}", Kind::unchanged, ""},
        {"empty group list gets a new group", claudeApply, R"({"hooks":{"Stop":[{"hooks":[]}]}})", Kind::updated,
         R"({"hooks":{"Stop":[{"hooks":[]},{"hooks":[)" + kClaudeDone + R"(]}],"Notification":[{"hooks":[)" +
             kClaudeApproval + R"(],"matcher":"permission_prompt|elicitation_dialog"}]}})"},
    });
}

// The tables differ in more than event names. Gemini's entries also carry a "name", and their
// timeout is 5000 where the others have 5. Grok Build has a third event, "StopFailure", which
// sends "error". The Grok row starts from "{}" to show that an empty object is filled just as a
// missing file is.
TEST(GroupedHookEditor, GeminiAndGrokBuildTables) {
    runCases({
        {"gemini fresh", geminiApply, std::nullopt, Kind::updated,
         R"({"hooks":{"AfterAgent":[{"hooks":[{"name":"vivad-ozuv","type":"command",
              "command":"~/.vivad-ozuv/hook gemini done","timeout":5000}]}],
            "Notification":[{"matcher":"ToolPermission","hooks":[{"name":"vivad-ozuv","type":"command",
              "command":"~/.vivad-ozuv/hook gemini approval","timeout":5000}]}]}})"},
        {"grok fresh", grokApply, "{}", Kind::updated,
         R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"~/.vivad-ozuv/hook cursor done","timeout":5}]}],
            "StopFailure":[{"hooks":[{"type":"command","command":"~/.vivad-ozuv/hook cursor error","timeout":5}]}],
            "Notification":[{"matcher":"permission_prompt|elicitation_dialog","hooks":[{"type":"command",
              "command":"~/.vivad-ozuv/hook cursor approval","timeout":5}]}]}})"},
    });
}

// Connecting must refuse a file rather than guess, because the whole document is written anew from
// what was parsed. Whatever the parser drops or rounds would be lost from the user's settings.
TEST(GroupedHookEditor, RefusesWhatItCannotEditSafely) {
    // One message serves for broken syntax and also for documents that parse but could not be
    // written back faithfully.
    const std::string invalid = "Claude Code's settings.json is not valid JSON, so Vivad Ozuv left it exactly as it "
                                "is. Nothing was overwritten. The Ask Zovaz prompt is on your clipboard so the agent "
                                "can wire itself.";
    // This message names the event at fault, so the wrong shape of one list can be told from a
    // file that is unreadable as a whole.
    const std::string stopShape =
        "Claude Code's \"Stop\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed.";
    // With {"model": "a", "model": "b"} a parser that keeps one value would silently lose the
    // other, so repeated keys are refused at any depth. An integer beyond 64 bits would turn into
    // a rounded floating-point number. A top-level array is valid JSON but has no place for a
    // "hooks" member, so it gets the same message. Null counts as a wrong shape too, not as a
    // missing list.
    runCases({
        {"top-level array", claudeApply, "[]", Kind::malformed, invalid},
        {"comment", claudeApply, "{ // mine\n \"a\": 1 }", Kind::malformed, invalid},
        {"trailing comma", claudeApply, R"({"a": 1,})", Kind::malformed, invalid},
        {"cut off", claudeApply, R"({"a": )", Kind::malformed, invalid},
        {"repeated key", claudeApply, R"({"model": "a", "model": "b"})", Kind::malformed, invalid},
        {"repeated nested key", claudeApply, R"({"hooks": {"Stop": [], "Stop": []}})", Kind::malformed, invalid},
        {"integer beyond 64 bits", claudeApply, R"({"n": 123456789012345678901234567890})", Kind::malformed, invalid},
        {"negative integer beyond 64 bits", claudeApply, R"({"n": [-99999999999999999999]})", Kind::malformed, invalid},
        {"invalid UTF-8", claudeApply, "{\"a\": \"\xFF\"}", Kind::malformed, invalid},
        {"hooks is an array", claudeApply, R"({"hooks": []})", Kind::malformed,
         "Claude Code's settings.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it "
         "untouched. Use Ask Zovaz to wire it by hand."},
        {"Stop is an object", claudeApply, R"({"hooks": {"Stop": {}}})", Kind::malformed, stopShape},
        {"Stop holds a string", claudeApply, R"({"hooks": {"Stop": ["x"]}})", Kind::malformed, stopShape},
        {"Stop is null", claudeApply, R"({"hooks": {"Stop": null}})", Kind::malformed, stopShape},
        {"a group's hooks is a string", claudeApply, R"({"hooks": {"Notification": [{"hooks": "x"}]}})",
         Kind::malformed,
         "Claude Code's \"Notification\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed."},
        {"grok names hooks.json", grokApply, "nope", Kind::malformed,
         "Grok Build's hooks.json is not valid JSON, so Vivad Ozuv left it exactly as it is. Nothing was "
         "overwritten. The Ask Zovaz prompt is on your clipboard so the agent can wire itself."},
        {"removal refuses invalid JSON", claudeRemove, "{", Kind::malformed, invalid},
        {"removal refuses a repeated key", claudeRemove, R"({"a":1,"a":1})", Kind::malformed, invalid},
    });
    // Large numbers that do fit, and floating-point numbers, are ordinary content.
    const auto fits = claudeApply(R"({"a": 18446744073709551615, "b": -9223372036854775808, "c": 1.5e300})");
    // The first number is 2^64 - 1, the largest unsigned 64-bit value, and the second is -2^63,
    // the smallest signed one. They mark the last values that are accepted.
    ASSERT_EQ(fits.kind, Kind::updated);
    // The digits are searched for in the text, since a value that had passed through a
    // floating-point number would come out as 1.8446744073709552e+19.
    EXPECT_NE(fits.text.find("18446744073709551615"), std::string::npos);
    EXPECT_NE(fits.text.find("-9223372036854775808"), std::string::npos);
}

// Removal is more lenient than connecting about shapes: where it finds nothing of ours in an odd
// structure it reports no change instead of an error. Text that is not valid JSON is still
// refused, as the test above shows.
TEST(GroupedHookEditor, RemovesOnlyOwnEntries) {
    // The input is real output of the apply editor, so the two are tested against each other and
    // not against a copy typed by hand.
    const std::string applied = claudeApply(R"({"theme": "dark"})").text;
    // In "mixed", the first group loses our entry but keeps "say hi" and "x". The second held only
    // "/opt/vivadozuv-hook done", which also counts as ours, so the group goes. The group that was
    // empty before and the one with "odd" stay. The empty "Notification" list is dropped, but
    // "PreToolUse" is not one of our events, so our command there is left. Removing the last event
    // takes the "hooks" object with it, which is why Grok Build ends at "{}".
    runCases({
        {"no file", claudeRemove, std::nullopt, Kind::unchanged, ""},
        {"blank file", claudeRemove, "  \n", Kind::unchanged, ""},
        {"only our hooks", claudeRemove, applied, Kind::updated, R"({"theme":"dark"})"},
        {"no own entries", claudeRemove, R"({"hooks":{"Stop":[{"hooks":[{"command":"say hi"}]}]}})", Kind::unchanged,
         ""},
        {"hooks not an object", claudeRemove, R"({"hooks": [1]})", Kind::unchanged, ""},
        {"mixed", claudeRemove, R"({"hooks":{
            "Stop":[{"hooks":[{"command":"say hi"},{"command":"~/.vivad-ozuv/hook claude done"}],"x":1},
                    {"hooks":[{"command":"/opt/vivadozuv-hook done"}]},
                    {"hooks":[]},
                    {"hooks":"odd"}],
            "Notification":[],
            "PreToolUse":[{"hooks":[{"command":"~/.vivad-ozuv/hook claude done"}]}]}})",
         Kind::updated, R"({"hooks":{
            "Stop":[{"hooks":[{"command":"say hi"}],"x":1},{"hooks":[]},{"hooks":"odd"}],
            "PreToolUse":[{"hooks":[{"command":"~/.vivad-ozuv/hook claude done"}]}]}})"},
        {"grok keys", grokRemove, grokApply(std::nullopt).text, Kind::updated, "{}"},
    });
}

// Entries here stand directly in the "stop" list and hold only a command, without the type and
// timeout of the grouped form.
TEST(CursorHookEditor, AppliesAndRemoves) {
    // The version is added as 1 only where it is missing; a 2 stays 2. Of two entries of ours, the
    // first is updated in place and keeps its "n", and the second goes. Removal leaves the version
    // behind even if connecting wrote it, so a round trip from no file ends at {"version":1} and
    // not at "{}". The empty "y" list stays because it is not our event.
    runCases({
        {"no file", cursorApply, std::nullopt, Kind::updated,
         R"({"version":1,"hooks":{"stop":[{"command":"~/.vivad-ozuv/hook cursor done"}]}})"},
        {"version and other hooks kept", cursorApply,
         R"({"version":2,"hooks":{"afterFileEdit":[{"command":"fmt"}]},"x":true})", Kind::updated,
         R"({"version":2,"x":true,"hooks":{"afterFileEdit":[{"command":"fmt"}],
             "stop":[{"command":"~/.vivad-ozuv/hook cursor done"}]}})"},
        {"stale own entries", cursorApply,
         R"({"hooks":{"stop":[{"command":"say hi"},{"command":"open vivadozuv://signal?agent=cursor","n":1},
             {"command":"~/.vivad-ozuv/hook cursor done"}]}})",
         Kind::updated,
         R"({"version":1,"hooks":{"stop":[{"command":"say hi"},{"command":"~/.vivad-ozuv/hook cursor done","n":1}]}})"},
        {"stop is an object", cursorApply, R"({"hooks":{"stop":{}}})", Kind::malformed,
         "Grok Build's \"stop\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed."},
        {"hooks is a string", cursorApply, R"({"hooks":"x"})", Kind::malformed,
         "Grok Build's hooks.json has a \"hooks\" block that is not a plain object. Vivad Ozuv left it untouched."},
        {"remove: only ours", cursorRemove, cursorApply(std::nullopt).text, Kind::updated, R"({"version":1})"},
        {"remove: foreign stays", cursorRemove,
         R"({"version":1,"hooks":{"stop":[{"command":"~/.vivad-ozuv/hook cursor done"},{"command":"x"}],"y":[]}})",
         Kind::updated, R"({"version":1,"hooks":{"stop":[{"command":"x"}],"y":[]}})"},
        {"remove: none of ours", cursorRemove, R"({"hooks":{"stop":[{"command":"x"}]}})", Kind::unchanged, ""},
        {"remove: odd stop", cursorRemove, R"({"hooks":{"stop":[1]}})", Kind::unchanged, ""},
        {"remove: invalid", cursorRemove, "[", Kind::malformed,
         "Grok Build's hooks.json is not valid JSON, so Vivad Ozuv left it exactly as it is. Nothing was "
         "overwritten. The Ask Zovaz prompt is on your clipboard so the agent can wire itself."},
    });
}

// Here our hooks live in a top-level block of their own, "vivad-ozuv", and other top-level keys
// are left alone.
TEST(AntigravityHookEditor, AppliesAndRemoves) {
    // The two events differ in shape: "Stop" lists its entries directly, while "PreToolUse" wraps
    // them in a group with a matcher. An edit to one form does not carry over to the other.
    const std::string fresh = R"({"vivad-ozuv":{
        "Stop":[{"type":"command","command":"~/.vivad-ozuv/hook antigravity done","timeout":5}],
        "PreToolUse":[{"matcher":"ask_question|notify_user|request_user_input",
           "hooks":[{"type":"command","command":"~/.vivad-ozuv/hook antigravity approval","timeout":5}]}]}})";
    // The stale command ends in "old", yet it is recognised as ours, gains type and timeout, and
    // keeps its "k". Even inside our block the foreign "x" and "extra" survive. With both lists
    // malformed the message names "Stop", so the order of the checks is fixed by this test. On
    // removal an emptied list goes, and the block goes only once nothing is left in it.
    runCases({
        {"no file", antigravityApply, std::nullopt, Kind::updated, fresh},
        {"other keys kept, stale entry updated", antigravityApply,
         R"({"other":{"Stop":[]},"vivad-ozuv":{"Stop":[{"command":"x"},{"command":"~/.vivad-ozuv/hook antigravity old","k":2}],"extra":1}})",
         Kind::updated,
         R"({"other":{"Stop":[]},"vivad-ozuv":{"extra":1,
             "Stop":[{"command":"x"},{"type":"command","command":"~/.vivad-ozuv/hook antigravity done","timeout":5,"k":2}],
             "PreToolUse":[{"matcher":"ask_question|notify_user|request_user_input",
               "hooks":[{"type":"command","command":"~/.vivad-ozuv/hook antigravity approval","timeout":5}]}]}})"},
        {"block is a string", antigravityApply, R"({"vivad-ozuv":"x","Stop":5})", Kind::malformed,
         "Antigravity's hooks.json has an \"vivad-ozuv\" block that is not a plain object. Vivad Ozuv left it "
         "untouched."},
        {"Stop checked before PreToolUse", antigravityApply, R"({"vivad-ozuv":{"Stop":1,"PreToolUse":1}})",
         Kind::malformed,
         "Antigravity's \"Stop\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed."},
        {"PreToolUse group unreadable", antigravityApply, R"({"vivad-ozuv":{"PreToolUse":[{"hooks":[3]}]}})",
         Kind::malformed,
         "Antigravity's \"PreToolUse\" hooks are not in the shape Vivad Ozuv can edit safely. Nothing was changed."},
        {"remove: only ours leaves an empty object", antigravityRemove, antigravityApply(std::nullopt).text,
         Kind::updated, "{}"},
        {"remove: foreign stays", antigravityRemove,
         R"({"a":1,"vivad-ozuv":{"Stop":[{"command":"x"},{"command":"~/.vivad-ozuv/hook antigravity done"}],
             "PreToolUse":[{"matcher":"m","hooks":[{"command":"~/.vivad-ozuv/hook antigravity approval"}]}]}})",
         Kind::updated, R"({"a":1,"vivad-ozuv":{"Stop":[{"command":"x"}]}})"},
        {"remove: no block", antigravityRemove, R"({"a":1})", Kind::unchanged, ""},
    });
    // The empty document is written pretty, with its final line feed.
    EXPECT_EQ(antigravityRemove(antigravityApply(std::nullopt).text).text, "{}\n");
}
