// The Codex config.toml notify editor: line-based, with the output checked by Python's tomllib.
#include "EditorTestSupport.h"
#include "app/hooks/CodexNotifyEditor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;

namespace {

// The tests give the editor whole file texts and compare whole texts back, so a moved blank line
// or changed line break fails as surely as a wrong value. In the apply and remove tables, an
// updated result must also parse as TOML and come back unchanged from a second run of the same
// edit. The last two tests take the scanners alone: which lines begin a statement, and how many
// brackets a line leaves open. `N` is the line that the apply table expects to find written.
const std::string N =
    R"(notify = ["/bin/sh", "-c", "~/.vivad-ozuv/hook codex done \"$1\" >/dev/null 2>&1 || true", "--"])";

// An absent file (`nullopt`) and an empty one ("") are separate inputs. For `unchanged`,
// `expected` stays empty and the result is held against `input` instead.
struct TomlCase {
    const char* name;
    std::optional<std::string> input;
    Kind kind;
    std::string expected; // updated: the exact new text; conflict/malformed: the message
};

// The notify value as tomllib reads it from our line.
const nlohmann::json kNotifyValue = {"/bin/sh", "-c", "~/.vivad-ozuv/hook codex done \"$1\" >/dev/null 2>&1 || true",
                                     "--"};

void expectValidToml(std::string text, const char* name, bool expectNotify) {
    // The mark is cut from this copy alone, because tomllib does not accept it in a string; that
    // the editor keeps it is covered by the exact comparison in the caller.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const auto parsed = test::pythonTOML(text);
    ASSERT_EQ(parsed.exitCode, 0) << name << ": tomllib refused\n" << text << parsed.err;
    const auto doc = nlohmann::json::parse(parsed.out);
    // Looks at the root table only: a `notify` under `[t]` is another key and does not count here.
    if (expectNotify)
        EXPECT_EQ(doc["notify"], kNotifyValue) << name;
    else
        EXPECT_FALSE(doc.contains("notify")) << name;
}

} // namespace

// The tables build their texts from `N`, so a changed hook command fails here too, and needs the
// same change in `N` and in `kNotifyValue`, its parsed form.
TEST(CodexNotifyEditor, NotifyLineIsTheCanonicalOne) { EXPECT_EQ(codexNotifyLine(StudioAgent::codex), N); }

// A key written after a table header would belong to that table, so a new line goes directly
// before the first header, with one blank line below it. Without a header it goes at the end, with
// one blank line above it. A line that is already ours is replaced where it stands: the six lines
// of the multi-line array become one, and blank lines around a replaced line stay as they were.
TEST(CodexNotifyEditor, Applies) {
    const std::string conflict =
        "Codex already has its own notify hook. Vivad Ozuv will not overwrite it. Use Ask Zovaz to add the glow by "
        "hand.";
    const std::string unclosed = "Codex's config.toml has a \"notify\" value whose brackets never close, so Vivad "
                                 "Ozuv left the file exactly as it is. Nothing was changed.";
    // Line breaks are counted to choose the one for new lines: the mixed case has five LF and four
    // CRLF, so the added lines end in LF while the old ones keep theirs. In the case of quotes
    // closing a string, the five quotes after `x` are two of content and the closing three, so the
    // string is over and `[t]` is a real header. An array that never closes is malformed whoever
    // owns it, since its end, and so the extent to replace, is unknown.
    const std::vector<TomlCase> cases{
        {"no file", std::nullopt, Kind::updated, N + "\n"},
        {"empty file", "", Kind::updated, N + "\n"},
        // Without a final line break the file keeps having none.
        {"keys only", "model = \"o3\"\napproval = \"never\"", Kind::updated,
         "model = \"o3\"\napproval = \"never\"\n\n" + N},
        // One blank line always goes with the line, so that removing it gives back exactly what was there.
        {"keys then trailing blank lines", "model = \"o3\"\n\n\n", Kind::updated, "model = \"o3\"\n\n\n\n" + N + "\n"},
        {"header first", "[mcp.x]\ncmd = \"a\"\n", Kind::updated, N + "\n\n[mcp.x]\ncmd = \"a\"\n"},
        {"keys, no blank, header", "model = \"o3\"\n[tui]\nx = 1\n", Kind::updated,
         "model = \"o3\"\n" + N + "\n\n[tui]\nx = 1\n"},
        {"indented table headers", "model = \"o3\"\n  [tui]\n  x = 1\n  [mcp.a]\n  cmd = \"b\"\n", Kind::updated,
         "model = \"o3\"\n" + N + "\n\n  [tui]\n  x = 1\n  [mcp.a]\n  cmd = \"b\"\n"},
        // Every line keeps its own break; new lines take the break most lines have.
        {"blank lines far from the edit and every line break stay",
         "a = \"\"\"\nline one\n\n\nline two\n\"\"\"\r\n\r\n[t]\r\nb = 1\r\n", Kind::updated,
         "a = \"\"\"\nline one\n\n\nline two\n\"\"\"\r\n\r\n" + N + "\n\n[t]\r\nb = 1\r\n"},
        {"CRLF file", "model = 1\r\n[t]\r\nb = 1\r\n", Kind::updated, "model = 1\r\n" + N + "\r\n\r\n[t]\r\nb = 1\r\n"},
        {"current line", "model = 1\n" + N + "\n\n[t]\n", Kind::unchanged, ""},
        {"own line with other spacing",
         "a = 1\n\n\nnotify=[ \"/bin/sh\",\"-c\", \"~/.vivad-ozuv/hook codex done\" ]\n\n\n[t]\n", Kind::updated,
         "a = 1\n\n\n" + N + "\n\n\n[t]\n"},
        {"own multi-line array",
         "notify = [\n  \"/bin/sh\", # ] not the end\n  \"-c\",\n  \"~/.vivad-ozuv/hook codex done \\\"$1\\\" "
         ">/dev/null 2>&1 || true\",\n  \"--\",\n]\nb = 2\n",
         Kind::updated, N + "\nb = 2\n"},
        // A chain of the user's own already runs the hook: it is theirs and stays exactly as written.
        {"user's chain around the hook",
         "notify = [\"sh\", \"-c\", \"notify-send Codex done; ~/.vivad-ozuv/hook codex done\"]\n", Kind::unchanged, ""},
        {"foreign notify", "notify = [\"notify-send\", \"Codex\"]\n", Kind::conflict, conflict},
        {"notify inside a table is not seen", "[t]\nnotify = [\"x\"]\n", Kind::updated,
         N + "\n\n[t]\nnotify = [\"x\"]\n"},
        {"indented top-level notify is the top-level key", "a = 1\n  notify = [\"x\"]\n[t]\n", Kind::conflict,
         conflict},
        {"indented notify inside a table is not seen", "a = 1\n[t]\n  notify = [\"x\"]\n", Kind::updated,
         "a = 1\n" + N + "\n\n[t]\n  notify = [\"x\"]\n"},
        {"longer key is not notify", "notify_mode = \"x\"\n", Kind::updated, "notify_mode = \"x\"\n\n" + N + "\n"},
        {"unclosed own array", "notify = [\"~/.vivad-ozuv/hook codex done\",\n\n[t]\nx = 1\n", Kind::malformed,
         unclosed},
        {"unclosed foreign array", "notify = [\"x\",\n[t]\n", Kind::malformed, unclosed},
        // Lines inside multi-line strings and arrays are neither headers nor keys.
        {"header-like line in a basic multi-line string", "text = \"\"\"\n[link](x)\nnotify = 1\n\"\"\"\n[t]\n",
         Kind::updated, "text = \"\"\"\n[link](x)\nnotify = 1\n\"\"\"\n" + N + "\n\n[t]\n"},
        {"header-like line in a literal multi-line string", "text = '''\n[[x]]\n'''\n", Kind::updated,
         "text = '''\n[[x]]\n'''\n\n" + N + "\n"},
        {"quotes closing a multi-line string", "a = \"\"\"x\"\"\"\"\"\nb = '''y'''''\n[t]\n", Kind::updated,
         "a = \"\"\"x\"\"\"\"\"\nb = '''y'''''\n" + N + "\n\n[t]\n"},
        {"unindented lines of a multi-line array", "a = [\n[1],\n]\n[t]\n", Kind::updated,
         "a = [\n[1],\n]\n" + N + "\n\n[t]\n"},
        {"own notify as a quoted key", "\"notify\" = [\"/bin/sh\", \"-c\", \"~/.vivad-ozuv/hook codex done\"]\n[t]\n",
         Kind::updated, N + "\n[t]\n"},
        {"foreign notify as a quoted key", "a = 1\n'notify' = [\"say\"]\n", Kind::conflict, conflict},
        {"byte-order mark before the first header", "\xEF\xBB\xBF[t]\nx = 1\n", Kind::updated,
         "\xEF\xBB\xBF" + N + "\n\n[t]\nx = 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = applyCodexNotify(c.input, StudioAgent::codex);
        if (c.kind == Kind::unchanged) {
            EXPECT_EQ(result, HookEditResult::unchanged(c.input.value_or("")));
            // The user's own chain is also `unchanged` but holds another value, so the parsed
            // value is checked only where our exact line is present.
            if (result.text.find(N) != std::string::npos) expectValidToml(result.text, c.name, true);
        } else if (c.kind == Kind::updated) {
            EXPECT_EQ(result, HookEditResult::updated(c.expected));
            expectValidToml(result.text, c.name, true);
            EXPECT_EQ(applyCodexNotify(result.text, StudioAgent::codex), HookEditResult::unchanged(result.text));
        } else {
            EXPECT_EQ(result, (HookEditResult{c.kind, c.expected}));
        }
    }
}

// Removal takes the line and one neighbouring blank line: the one below if there is one, otherwise
// the one above. Between `model = 1` and `[t]`, with a blank line on each side, one blank line is
// left; at the end of the file none is. A user's chain around the hook, which applying accepts as
// it is, is a conflict here, because the hook cannot be taken out without rewriting the user's
// command.
TEST(CodexNotifyEditor, Removes) {
    const std::vector<TomlCase> cases{
        {"no file", std::nullopt, Kind::unchanged, ""},
        {"no notify", "a = 1\n", Kind::unchanged, ""},
        {"foreign notify stays", "notify = [\"x\"]\n", Kind::unchanged, ""},
        {"only the line", N + "\n", Kind::updated, ""},
        {"between keys and table", "model = 1\n\n" + N + "\n\n[t]\nx = 1\n", Kind::updated,
         "model = 1\n\n[t]\nx = 1\n"},
        {"at the end", "model = 1\n\n" + N + "\n", Kind::updated, "model = 1\n"},
        // Only the one blank line written with the line goes; the user's blank lines stay.
        {"followed by blank lines", "model = 1\n\n" + N + "\n\n\n", Kind::updated, "model = 1\n\n\n"},
        {"blank runs elsewhere stay", "s = \"\"\"\na\n\n\nb\n\"\"\"\n\n" + N + "\n\n[t]\n", Kind::updated,
         "s = \"\"\"\na\n\n\nb\n\"\"\"\n\n[t]\n"},
        {"multi-line own array", "notify = [\n\"/bin/sh\", \"-c\",\n\"~/.vivad-ozuv/hook codex done\",\n]\n\n[t]\n",
         Kind::updated, "[t]\n"},
        {"user's chain around the hook", "notify = [\"sh\", \"-c\", \"say hi; ~/.vivad-ozuv/hook codex done\"]\n",
         Kind::conflict,
         "Your own notify line in Codex's config.toml runs the Vivad Ozuv hook among other things, so Vivad Ozuv "
         "left it exactly as you wrote it. Take ~/.vivad-ozuv/hook out of it by hand to stop the glows."},
        {"unclosed own array", "notify = [\"~/.vivad-ozuv/hook codex done\",\n[t]\nx = 1\n", Kind::malformed,
         "Codex's config.toml has a \"notify\" value whose brackets never close, so Vivad Ozuv left the file "
         "exactly as it is. Nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = removeCodexNotify(c.input);
        if (c.kind == Kind::unchanged) {
            // An absent file counts as empty text here, so there is nothing to remove and no
            // error.
            EXPECT_EQ(result, HookEditResult::unchanged(c.input.value_or("")));
        } else if (c.kind == Kind::updated) {
            EXPECT_EQ(result, HookEditResult::updated(c.expected));
            expectValidToml(result.text, c.name, false);
            EXPECT_EQ(removeCodexNotify(result.text), HookEditResult::unchanged(result.text));
        } else {
            EXPECT_EQ(result, (HookEditResult{c.kind, c.expected}));
        }
    }
}

TEST(CodexNotifyEditor, StatementStartsSkipMultiLineStringsAndArrays) {
    const std::vector<std::string> lines = {
        "a = \"\"\"",         // 0: starts
        "[x]",                // 1: inside the string
        "\\\"\\\" still",     // 2: two escaped quotes: still inside
        "end \"\"\"",         // 3: inside, closes here
        "b = [",              // 4: starts
        "  '[', \"]\",",      // 5: inside the array; the brackets are in strings
        "]  # ]",             // 6: inside, closes here
        "c = { d = [1, 2] }", // 7: starts
        "[t]",                // 8: starts
        "e = '''",            // 9: starts, never closed
    };
    EXPECT_EQ(tomlStatementStarts(lines),
              (std::vector<bool>{true, false, false, false, true, false, false, true, true, true, false}));
}

// The balance is opening minus closing brackets and may be negative, so that a sum over lines can
// find where a value ends: the second to fourth rows, read as one array, give 1, then 1, then 0.
TEST(CodexNotifyEditor, BracketBalanceIgnoresStringsAndComments) {
    struct Row {
        const char* line;
        int balance;
    };
    // The last two rows differ in what a backslash does. In double quotes it escapes the quote, so
    // the first `]` is still text and only the final one counts. In single quotes it is an
    // ordinary character, so the string ends at the next quote and the `]` after it counts;
    // treating it as an escape would give 0.
    const Row rows[] = {
        {"notify = [\"a\", \"b\"]", 0},
        {"notify = [", 1},
        {"  \"x]\", 'y[' # ]]]", 0},
        {"]", -1},
        {"[[a]]", 0},
        {"\"esc \\\" ] still string\" ]", -1},
        {"'single \\' ]", -1},
    };
    for (const auto& row : rows) EXPECT_EQ(tomlBracketBalance(row.line), row.balance) << row.line;
}
