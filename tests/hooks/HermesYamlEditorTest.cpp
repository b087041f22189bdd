// The Hermes config.yaml editor: line rules, exact output texts, and PyYAML's reading of every output.
#include "EditorTestSupport.h"
#include "app/hooks/HermesYamlEditor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;
using nlohmann::json;

namespace {

// The block as written into a file without hooks: events two spaces in, their items four, in the
// order done, approval, clear. Cases that already have a hooks line drop the first 7 characters,
// "hooks:" and its line feed, and expect the rest under the user's own line.
const std::string kExpectedHooksBlock = "hooks:\n"
                                        "  on_session_end:\n"
                                        "    - command: \"~/.vivad-ozuv/hook hermes done\"\n"
                                        "      timeout: 5\n"
                                        "  on_human_input_request:\n"
                                        "    - command: \"~/.vivad-ozuv/hook hermes approval\"\n"
                                        "      timeout: 5\n"
                                        "  on_human_input_resolved:\n"
                                        "    - command: \"~/.vivad-ozuv/hook hermes clear\"\n"
                                        "      timeout: 5\n";

struct YamlCase {
    const char* name;
    std::optional<std::string> input;
    Kind kind;
    std::string expected; // updated: the exact text; malformed: the message
};

// The text is taken by value, so cutting off the three bytes of a leading byte-order mark leaves
// the caller's string whole. If PyYAML refuses the text, the test is marked failed and a null
// document comes back, which callers can still query with contains.
json readYAML(std::string text, const char* name) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const auto parsed = test::pythonYAML(text);
    EXPECT_EQ(parsed.exitCode, 0) << name << ": PyYAML refused\n" << text << parsed.err;
    return parsed.exitCode == 0 ? json::parse(parsed.out) : json();
}

// Every event carries exactly one entry of ours, with the current command.
void expectWired(const std::string& text, const char* name) {
    // Reads the output with a real YAML parser, which catches text that looks right but nests
    // wrongly.
    const json doc = readYAML(text, name);
    const std::pair<const char*, const char*> events[] = {
        {"on_session_end", "~/.vivad-ozuv/hook hermes done"},
        {"on_human_input_request", "~/.vivad-ozuv/hook hermes approval"},
        {"on_human_input_resolved", "~/.vivad-ozuv/hook hermes clear"}};
    for (const auto& [event, command] : events) {
        // The document is const, and looking up a missing key in a const nlohmann object is
        // undefined, so contains must come first. A failed assertion leaves only this helper, not
        // the calling test.
        ASSERT_TRUE(doc.contains("hooks") && doc["hooks"].contains(event)) << name << " " << event << "\n" << text;
        int own = 0;
        for (const auto& entry : doc["hooks"][event])
            if (entry.is_object() && entry.value("command", "").find(".vivad-ozuv/hook") != std::string::npos) {
                EXPECT_EQ(entry["command"], command) << name;
                ++own;
            }
        // Zero means the event was not wired, two that an old entry was left beside the new one.
        EXPECT_EQ(own, 1) << name << " " << event;
    }
}

} // namespace

TEST(HermesYamlEditor, Applies) {
    // The refusal used for an inline hooks value that is neither "{}" nor "~" alone.
    const std::string malformedHooks = "Hermes' config.yaml declares \"hooks:\" on one line, which Vivad Ozuv cannot "
                                       "extend safely. Nothing was changed.";
    // An empty value, "{}" or "~", is opened up into a block. Anything else on the hooks line is
    // refused, even "{} # x", because the comment counts as part of the value. Events already
    // present keep their place and missing ones follow after them in the block's order, using the
    // user's indentation: children at 4 put their items at 6. An older own command is rewritten
    // where it stands and keeps its timeout of 30, while a second own entry is dropped. A refusal
    // in one event discards the edits to the others.
    const std::vector<YamlCase> cases{
        {"no file", std::nullopt, Kind::updated, kExpectedHooksBlock},
        {"empty file", "", Kind::updated, kExpectedHooksBlock},
        // The file keeps lacking a final line break, and its own blank lines stay its own: one blank line always
        // goes in front of the block, so that removing the block gives back exactly what was there.
        {"one line without final line feed", "model: x", Kind::updated,
         "model: x\n\n" + kExpectedHooksBlock.substr(0, kExpectedHooksBlock.size() - 1)},
        {"last line already blank", "model: x\n\n", Kind::updated, "model: x\n\n\n" + kExpectedHooksBlock},
        {"hooks as the last line", "model: x\nhooks:\n", Kind::updated, "model: x\n" + kExpectedHooksBlock},
        {"inline {}", "hooks: {}\nmodel: x\n", Kind::updated, kExpectedHooksBlock + "model: x\n"},
        {"inline ~", "hooks: ~\n", Kind::updated, kExpectedHooksBlock},
        {"comment after hooks stays", "hooks: # mine\n", Kind::updated,
         "hooks: # mine\n" + kExpectedHooksBlock.substr(std::string("hooks:\n").size())},
        {"inline []", "hooks: []\n", Kind::malformed, malformedHooks},
        {"inline {} with a comment", "hooks: {} # x\n", Kind::malformed, malformedHooks},
        {"flow mapping", "hooks: {on_session_end: []}\n", Kind::malformed, malformedHooks},
        {"children at indentation 4",
         "hooks:\n    on_session_end:\n      - command: \"~/.vivad-ozuv/hook hermes done\"\n        timeout: 5\n",
         Kind::updated,
         "hooks:\n    on_session_end:\n      - command: \"~/.vivad-ozuv/hook hermes done\"\n        timeout: 5\n"
         "    on_human_input_request:\n      - command: \"~/.vivad-ozuv/hook hermes approval\"\n        timeout: 5\n"
         "    on_human_input_resolved:\n      - command: \"~/.vivad-ozuv/hook hermes clear\"\n        timeout: 5\n"},
        {"event with ~", "hooks:\n  on_human_input_request: ~\nother: 1\n", Kind::updated,
         "hooks:\n  on_human_input_request:\n    - command: \"~/.vivad-ozuv/hook hermes approval\"\n      timeout: 5\n"
         "  on_session_end:\n    - command: \"~/.vivad-ozuv/hook hermes done\"\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: \"~/.vivad-ozuv/hook hermes clear\"\n      timeout: 5\n"
         "other: 1\n"},
        {"event with a plain word", "hooks:\n  on_human_input_request: yes\n", Kind::malformed,
         "Hermes' \"on_human_input_request:\" is not a list, so Vivad Ozuv left config.yaml untouched."},
        {"event holding a mapping", "hooks:\n  on_session_end:\n    command: \"say hi\"\n", Kind::malformed,
         "Hermes' \"on_session_end:\" is not a list, so Vivad Ozuv left config.yaml untouched."},
        {"refusal in the third event discards the rest", "hooks:\n  on_human_input_resolved: nope\n", Kind::malformed,
         "Hermes' \"on_human_input_resolved:\" is not a list, so Vivad Ozuv left config.yaml untouched."},
        {"items at the key's own indentation, foreign item and comment kept",
         "# top\nhooks:\n  on_session_end:\n  - command: \"say hi\"\n    timeout: 9\n  # after the item\n\n"
         "  on_human_input_request:\n    - command: ~/.vivad-ozuv/hook hermes approval\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: '~/.vivad-ozuv/hook hermes clear'\n      timeout: 5\n",
         Kind::updated,
         "# top\nhooks:\n  on_session_end:\n  - command: \"say hi\"\n    timeout: 9\n"
         "  - command: \"~/.vivad-ozuv/hook hermes done\"\n    timeout: 5\n  # after the item\n\n"
         "  on_human_input_request:\n    - command: ~/.vivad-ozuv/hook hermes approval\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: '~/.vivad-ozuv/hook hermes clear'\n      timeout: 5\n"},
        {"older own command rewritten in place, two own entries become one",
         "hooks:\n  on_session_end:\n    - command: 'open -g \"vivadozuv://signal?agent=hermes&event=done\"'\n"
         "      timeout: 30\n    - command: \"~/.vivad-ozuv/hook hermes done\"\n      timeout: 5\n"
         "  on_human_input_request:\n    - command: \"~/.vivad-ozuv/hook hermes approval\"\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: \"~/.vivad-ozuv/hook hermes clear\"\n      timeout: 5\n",
         Kind::updated,
         "hooks:\n  on_session_end:\n    - command: \"~/.vivad-ozuv/hook hermes done\"\n      timeout: 30\n"
         "  on_human_input_request:\n    - command: \"~/.vivad-ozuv/hook hermes approval\"\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: \"~/.vivad-ozuv/hook hermes clear\"\n      timeout: 5\n"},
        {"current hooks with CRLF",
         "model: x\r\n" +
             [] {
                 // Turns each line feed of the block into CR LF. The hooks must be recognised as
                 // current in such a file, or each run would add them again.
                 std::string crlf;
                 for (char c : kExpectedHooksBlock) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                 return crlf;
             }(),
         Kind::unchanged, ""},
        // Keys written in quotes are the same keys: no second hooks block beside the user's.
        {"quoted hooks key", "\"hooks\":\n  on_tool_call:\n    - command: audit\n", Kind::updated,
         "\"hooks\":\n  on_tool_call:\n    - command: audit\n" + kExpectedHooksBlock.substr(7)},
        {"single-quoted event key", "hooks:\n  'on_session_end': []\n", Kind::updated,
         "hooks:\n  on_session_end:\n    - command: \"~/.vivad-ozuv/hook hermes done\"\n      timeout: 5\n" +
             kExpectedHooksBlock.substr(kExpectedHooksBlock.find("  on_human_input_request"))},
        {"byte-order mark", "\xEF\xBB\xBFhooks:\n  on_tool_call:\n    - command: audit\n", Kind::updated,
         "\xEF\xBB\xBFhooks:\n  on_tool_call:\n    - command: audit\n" + kExpectedHooksBlock.substr(7)},
        // Nothing goes after the end of the document.
        {"document end marker", "model: x\n...\n", Kind::updated, "model: x\n\n" + kExpectedHooksBlock + "...\n"},
        {"document end marker with a comment", "---\nmodel: x\n... # end\n# trailer\n", Kind::updated,
         "---\nmodel: x\n\n" + kExpectedHooksBlock + "... # end\n# trailer\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = applyHermesHooks(c.input);
        if (c.kind == Kind::unchanged) {
            // A missing file and an empty one both give empty text here.
            EXPECT_EQ(result, HookEditResult::unchanged(c.input.value_or("")));
        } else if (c.kind == Kind::updated) {
            // The whole text is compared, so a moved comment or a lost blank line fails even where
            // the YAML means the same.
            EXPECT_EQ(result, HookEditResult::updated(c.expected));
            expectWired(result.text, c.name);
            // Applying to its own output must be a no-op; this catches an editor that cannot
            // recognise the entries it wrote.
            EXPECT_EQ(applyHermesHooks(result.text), HookEditResult::unchanged(result.text));
        } else {
            EXPECT_EQ(result, HookEditResult::malformed(c.expected));
        }
    }
}

TEST(HermesYamlEditor, Removes) {
    // Removal takes out an own item, then the event if nothing is left in it, then the hooks line
    // if no event is left. Blank lines where the block stood shrink to one: one before and two
    // after "later: 1" become a single one. Blank runs elsewhere stay, such as those inside the
    // "notes" text, where they are content. Only items under hooks count, so the same command
    // under "tools" survives. None of these inputs is refused, so each case is either unchanged or
    // updated.
    const std::vector<YamlCase> cases{
        {"no file", std::nullopt, Kind::unchanged, ""},
        {"no own lines, blank runs kept", "a: 1\n\n\n\nb: 2\n\n", Kind::unchanged, ""},
        {"only our block", kExpectedHooksBlock, Kind::updated, ""},
        {"our block between other keys", "model: x\n\n" + kExpectedHooksBlock + "\n\nlater: 1\n", Kind::updated,
         "model: x\n\nlater: 1\n"},
        {"foreign entry keeps its event and the hooks line",
         "hooks:\n  on_session_end:\n    - command: \"say hi\"\n      timeout: 9\n"
         "    - command: \"~/.vivad-ozuv/hook hermes done\"\n      timeout: 5\n"
         "  on_human_input_request:\n    - command: \"~/.vivad-ozuv/hook hermes approval\"\n      timeout: 5\n"
         "  on_human_input_resolved:\n    - command: \"~/.vivad-ozuv/hook hermes clear\"\n      timeout: 5\n",
         Kind::updated, "hooks:\n  on_session_end:\n    - command: \"say hi\"\n      timeout: 9\n"},
        {"item written as a lone dash at the end of the file",
         "a: 1\nhooks:\n  on_session_end:\n    -\n      command: \"~/.vivad-ozuv/hook hermes done\"", Kind::updated,
         "a: 1"},
        {"blank lines inside a block scalar elsewhere stay",
         "notes: |\n  one\n\n\n  two\nhooks:\n  on_session_end:\n    - command: \"~/.vivad-ozuv/hook hermes done\"\n"
         "      timeout: 5\n\n\nend: 1\n",
         Kind::updated, "notes: |\n  one\n\n\n  two\n\nend: 1\n"},
        {"a command line outside the hooks block is not ours to remove",
         "tools:\n  - command: \"~/.vivad-ozuv/hook hermes done\"\nhooks:\n  on_session_end:\n"
         "    - command: \"~/.vivad-ozuv/hook hermes done\"\n",
         Kind::updated, "tools:\n  - command: \"~/.vivad-ozuv/hook hermes done\"\n"},
        {"own lines only outside the hooks block", "tools:\n  - command: \"~/.vivad-ozuv/hook hermes done\"\n",
         Kind::unchanged, ""},
        {"quoted keys, byte-order mark and document end",
         "\xEF\xBB\xBF'hooks':\n  \"on_session_end\":\n"
         "    - \"command\": \"~/.vivad-ozuv/hook hermes done\"\nmodel: x\n...\n",
         Kind::updated, "\xEF\xBB\xBFmodel: x\n...\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = removeHermesHooks(c.input);
        if (c.kind == Kind::unchanged) {
            EXPECT_EQ(result, HookEditResult::unchanged(c.input.value_or("")));
        } else {
            EXPECT_EQ(result, HookEditResult::updated(c.expected));
            // Removal must leave valid YAML too. An empty result reads as null, and the hooks key
            // may be gone altogether, so both are checked before going through the events.
            const json doc = readYAML(result.text, c.name);
            if (doc.is_object() && doc.contains("hooks") && doc["hooks"].is_object()) {
                for (const auto& [event, entries] : doc["hooks"].items()) {
                    for (const auto& entry : entries) {
                        // An empty default stands in for an entry without a command, which then
                        // passes as not ours.
                        EXPECT_EQ(entry.value("command", "").find(".vivad-ozuv/hook"), std::string::npos) << event;
                    }
                }
            }
            // Text already rid of our entries has to come back as unchanged, blank lines included.
            EXPECT_EQ(removeHermesHooks(result.text), HookEditResult::unchanged(result.text));
        }
    }
}

// The sample has a comment, a blank line and a nested list, each of which a parse and rewrite
// could lose. Applying puts a blank line and the block after it, and removal must take both away
// to reach the same bytes.
TEST(HermesYamlEditor, ApplyThenRemoveGivesTheUserTextBack) {
    const std::string user = "# Hermes settings\nmodel: gpt\n\ntools:\n  - shell\n";
    const auto applied = applyHermesHooks(user);
    // A refusal would carry a message instead of the file's text, and removal would then run on
    // that message.
    ASSERT_EQ(applied.kind, Kind::updated);
    EXPECT_EQ(removeHermesHooks(applied.text), HookEditResult::updated(user));
}

TEST(HermesYamlEditor, LineRules) {
    // Indentation before the key is allowed. After the colon the line may end or go on with a
    // space or "#", but "hooks:{}" does not count, and neither does a space before the colon.
    EXPECT_TRUE(isYAMLKeyLine("hooks:", "hooks"));
    EXPECT_TRUE(isYAMLKeyLine("  hooks: {}", "hooks"));
    EXPECT_TRUE(isYAMLKeyLine("hooks:# c", "hooks"));
    EXPECT_FALSE(isYAMLKeyLine("hooks:{}", "hooks"));
    EXPECT_FALSE(isYAMLKeyLine("hooksx:", "hooks"));
    EXPECT_FALSE(isYAMLKeyLine("hooks :", "hooks"));
    // The value keeps its trailing comment. The result "{} # c" is therefore not equal to "{}",
    // which is why such a line is refused when hooks are applied.
    EXPECT_EQ(yamlInlineValue("hooks: {} # c", "hooks"), "{} # c");
    // A comment alone is no value, so "hooks: # mine" is treated as an open block and its line is
    // kept.
    EXPECT_EQ(yamlInlineValue("hooks:   # c", "hooks"), std::nullopt);

    struct Row {
        const char* line;
        const char* value;
    };
    // Quoting decides how the command is read. In double quotes a backslash escape is undone, in
    // single quotes two quotes mean one, and "#" is plain text in both. Without quotes "#" starts
    // a comment only after a space, so "plain#hash # comment" gives "plain#hash". Two spaces after
    // the dash, or the key "commands", give an empty result, and a lone quote is returned as it
    // stands.
    const Row rows[] = {
        {"- command: \"a \\\"b\\\" \\\\ c\" # note", "a \"b\" \\ c"},
        {"command: 'it''s # not a comment'", "it's # not a comment"},
        {"  - command: plain#hash # comment", "plain#hash"},
        {"-  command: x", ""},
        {"commands: x", ""},
        {"command: \"", "\""},
    };
    for (const auto& row : rows) EXPECT_EQ(yamlCommandValue(row.line), row.value) << row.line;
}
