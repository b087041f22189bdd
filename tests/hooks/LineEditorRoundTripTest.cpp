// The line editors (Codex's config.toml, Hermes' config.yaml) own only the lines they write: connecting and then
// disconnecting gives back the file byte for byte, line breaks, blank lines and a missing final line break included.
#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/HermesYamlEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;

namespace {

// The text serves as both the input and the expected result, so a row needs no second document.
struct Layout {
    const char* name;
    std::string text;
};

// Shows line breaks when a round trip differs.
std::string visible(std::string text) {
    std::string out;
    // A line feed is shown as a mark followed by a real break, so a failure prints line by line
    // and a missing or extra "\r" stands out.
    for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
    return out;
}

// The remove step gets nothing but the connected text. What was added, blank lines included, must
// therefore be recognisable from that text alone.
template <typename Apply, typename Remove>
void expectRoundTrips(const std::vector<Layout>& layouts, Apply apply, Remove remove) {
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const HookEditResult connected = apply(layout.text);
        // Both steps must report a change; otherwise two editors that did nothing would pass the
        // comparison. A failed ASSERT here leaves the helper, so later layouts are not run.
        ASSERT_EQ(connected.kind, Kind::updated) << connected.text;
        const HookEditResult disconnected = remove(connected.text);
        ASSERT_EQ(disconnected.kind, Kind::updated) << disconnected.text;
        EXPECT_EQ(visible(disconnected.text), visible(layout.text)) << "connected:\n" << visible(connected.text);
    }
}

} // namespace

TEST(LineEditorRoundTrip, CodexGivesBackTheOriginalBytes) {
    // In TOML a key below a header belongs to that table, so our line has to stand above the first
    // header. The layouts therefore vary what lies there: nothing, keys, or one or two blank
    // lines. A blank line added by connecting must go again, while the user's own must stay.
    const std::vector<Layout> layouts{
        {"empty", ""},
        {"one key without a final line break", "model = \"o3\""},
        {"one key", "model = \"o3\"\n"},
        {"keys ending in blank lines", "model = \"o3\"\n\n\n"},
        {"CRLF keys", "model = \"o3\"\r\napproval = \"never\"\r\n"},
        {"CRLF without a final line break", "model = \"o3\"\r\n[tui]\r\nx = 1"},
        {"mixed line breaks", "a = 1\nb = 2\r\n[t]\nx = 1\r\n"},
        {"header first", "[mcp.x]\ncmd = \"a\"\n"},
        {"keys right above a header", "model = \"o3\"\n[tui]\nx = 1\n"},
        {"keys, a blank line, a header", "model = \"o3\"\n\n[tui]\nx = 1\n"},
        {"keys, two blank lines, a header", "model = \"o3\"\n\n\n[tui]\nx = 1\n"},
        {"comment and blank lines before a header", "# mine\n\n\n[t]\n"},
        {"indented table headers", "model = \"o3\"\n  [tui]\n  x = 1\n"},
        {"byte-order mark and CRLF", "\xEF\xBB\xBFmodel = 1\r\n[t]\r\n"},
        {"multi-line string with blank lines", "s = \"\"\"\r\na\r\n\r\n\r\nb\r\n\"\"\"\r\n[t]\r\n"},
    };
    expectRoundTrips(
        layouts, [](const std::string& t) { return applyCodexNotify(t, StudioAgent::codex); },
        [](const std::string& t) { return removeCodexNotify(t); });
}

TEST(LineEditorRoundTrip, HermesGivesBackTheOriginalBytes) {
    // In the rows with a foreign hook the file already has a "hooks" block, so removal must leave
    // that block and its entry in place.
    const std::vector<Layout> layouts{
        {"empty", ""},
        {"one key without a final line break", "model: x"},
        {"one key", "model: x\n"},
        {"ending in blank lines", "model: x\n\n\n"},
        {"CRLF", "model: x\r\nprovider: local\r\n"},
        {"CRLF without a final line break", "model: x\r\nprovider: local"},
        {"comment at the end", "model: x\n# keep me\n"},
        {"foreign hook under one event",
         "hooks:\n  on_session_end:\n    - command: notify-send done\n      timeout: 5\nmodel: x\n"},
        {"foreign hook, CRLF",
         "hooks:\r\n  on_session_end:\r\n    - command: notify-send done\r\n      timeout: 5\r\nmodel: x\r\n"},
        {"blank lines elsewhere", "a: 1\n\n\nb: 2\n"},
    };
    expectRoundTrips(
        layouts, [](const std::string& t) { return applyHermesHooks(t); },
        [](const std::string& t) { return removeHermesHooks(t); });
}

// A new line takes the line break most of the file uses; lines the editor did not write keep theirs.
TEST(LineEditorRoundTrip, NewLinesTakeTheFilesLineBreaks) {
    // The new line goes between "a = 1" and "[t]", followed by a blank line, and both end in CRLF
    // like the rest.
    const HookEditResult codex = applyCodexNotify(std::string("a = 1\r\n[t]\r\n"), StudioAgent::codex);
    EXPECT_EQ(codex, HookEditResult::updated("a = 1\r\n" + codexNotifyLine(StudioAgent::codex) + "\r\n\r\n[t]\r\n"));
    const HookEditResult hermes = applyHermesHooks(std::string("model: x\r\n"));
    ASSERT_EQ(hermes.kind, Kind::updated);
    // If the text had no line break at all, npos would be compared with npos + 1, which wraps to
    // 0, so the check fails rather than passing on nothing.
    EXPECT_EQ(hermes.text.find("\n"), hermes.text.find("\r\n") + 1);
    for (std::size_t at = hermes.text.find('\n'); at != std::string::npos; at = hermes.text.find('\n', at + 1))
        EXPECT_EQ(hermes.text[at - 1], '\r') << visible(hermes.text);
}
