// Every signal link the application writes or reads in the command, as exact text: the links are stored in the
// tools' configuration files, copied into scripts and read aloud in prompts, so none of them may drift by a byte.
#include "app/core/CommandLine.h"
#include "app/core/ShortcutsAction.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/SetupPrompts.h"

#include <gtest/gtest.h>

using namespace vo;
using namespace vo::AgentHookEditors;
using vo::AgentHookBridge::testSignalURL;

namespace {

// Both values are filled in by the shell when the command runs; the :- form turns an unset
// variable into empty text, so the link keeps both keys. The last character closes the double
// quote opened after xdg-open.
const std::string kOrigin = "&src=hook&bundle=${__CFBundleIdentifier:-}&term=${TERM_PROGRAM:-}\"";

// Spaces go before encoding, so "Grok Build" gives grokbuild; é leaves as its two UTF-8 bytes,
// %C3%A9, and &, ?, # and = are escaped so they cannot end the agent value early. An empty name
// falls back to hermes. The approval template drops the palette it was given while the done one
// keeps it. In the colour list #fff widens to FFFFFF, letters go upper-case and nope is left out.
TEST(SignalLinkForms, WrittenLinks) {
    struct Case {
        std::string written;
        std::string expected;
    } cases[] = {
        // The trigger command and action: the name normalised, then percent-encoded.
        {triggerLink("Claude Code", VeskEventAppEnum::approval), "vivadozuv://signal?agent=claude&event=approval"},
        {triggerLink("Grok Build", VeskEventAppEnum::done), "vivadozuv://signal?agent=grokbuild&event=done"},
        {triggerLink("", VeskEventAppEnum::error), "vivadozuv://signal?agent=hermes&event=error"},
        {triggerLink("Caf\xC3\xA9 & co?#x=1", VeskEventAppEnum::done),
         "vivadozuv://signal?agent=caf%C3%A9%26co%3F%23x%3D1&event=done"},
        {triggerLink("a.b~c", VeskEventAppEnum::done), "vivadozuv://signal?agent=a.b~c&event=done"},
        // The studio's link test, one per built-in tool.
        {testSignalURL(StudioAgent::antigravity), "vivadozuv://signal?agent=antigravity&event=done"},
        {testSignalURL(StudioAgent::hermes), "vivadozuv://signal?agent=hermes&event=done"},
        {testSignalURL(StudioAgent::claude), "vivadozuv://signal?agent=claude&event=done"},
        {testSignalURL(StudioAgent::codex), "vivadozuv://signal?agent=codex&event=done"},
        {testSignalURL(StudioAgent::cursor), "vivadozuv://signal?agent=cursor&event=done"},
        {testSignalURL(StudioAgent::gemini), "vivadozuv://signal?agent=gemini&event=done"},
        {testSignalURL(StudioAgent::opencode), "vivadozuv://signal?agent=opencode&event=done"},
        // The harness prompts' shell lines: encoded values, the shell's expansions and the placeholders as written.
        {templateSignalCommand(HookAgentEvent::approval, "&palette=claude"),
         "xdg-open \"vivadozuv://signal?agent=<your-slug>&name=<your-name>&event=approval" + kOrigin},
        {templateSignalCommand(HookAgentEvent::done, "&palette=claude"),
         "xdg-open \"vivadozuv://signal?agent=<your-slug>&name=<your-name>&event=done&palette=claude" + kOrigin},
        {appearanceQuerySuffix(std::nullopt, std::vector<std::string>{"#fff", "#10ab2C", "nope"}).value_or(""),
         "&colors=%23FFFFFF,%2310AB2C"},
        {appearanceQuerySuffix(" Codex ", std::nullopt).value_or(""), "&palette=codex"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);

    // Here the slug joins the words with a hyphen, roo-code, while the name value keeps its space
    // as %20.
    const std::string named = customHarnessPrompt("Roo Code", "grok", std::nullopt);
    // The indent and the newline belong to the searched text, so anything added after the closing
    // quote fails too. Unlike the template's, this approval line carries the palette.
    for (const char* event : {"done", "approval", "error"})
        EXPECT_NE(named.find("   xdg-open \"vivadozuv://signal?agent=roo-code&event=" + std::string(event) +
                             "&name=Roo%20Code&palette=grok" + kOrigin + "\n"),
                  std::string::npos)
            << event;
    // This prompt gives a bare link, without xdg-open or the bundle and term values; the newline
    // searched for after src=hook proves nothing follows it.
    EXPECT_NE(askAgentPrompt(HookBridgeContext{}, StudioAgent::opencode)
                  .find("on the matching events:\n   vivadozuv://signal?agent=opencode&event=done&src=hook\n— on "),
              std::string::npos);
}

// Both are usage errors for different reasons: signl follows the right scheme but names no known
// request, while the http link already fails on its scheme. Each message repeats the link as given
// and ends in a newline.
TEST(SignalLinkForms, CommandRefusals) {
    struct Case {
        const char* link;
        const char* message;
    } cases[] = {
        {"vivadozuv://signl?agent=claude",
         "vivad-ozuv: Vivad Ozuv cannot read the link 'vivadozuv://signl?agent=claude': it names no signal, clear, "
         "dismiss, open or studio request\n"},
        {"http://example.com/",
         "vivad-ozuv: 'http://example.com/' is not a Vivad Ozuv link (they start with vivadozuv://)\n"},
    };
    for (const Case& c : cases) {
        const Command cmd = parseCommandLine({c.link});
        EXPECT_EQ(cmd.kind, Command::Kind::usageError) << c.link;
        EXPECT_EQ(cmd.message, c.message);
    }
}

} // namespace
