/*
 * Checks the path from a typed agent name and an event to a signal link, and from there to the
 * dialog text that reports the outcome. The name is first normalized to an agent ID, which is then
 * percent-encoded into the link. performTrigger hands that link to a callback supplied by the
 * caller, so these tests open nothing, and the callback's bool picks the dialog.
 */
#include "app/core/ShortcutsAction.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace vo {

// Known names ignore case, and spaces, hyphens and underscores do not matter: "Grok-Build" and
// "grok_build" both give "grokbuild". A name with nothing but separators falls back to "hermes",
// while an unknown name keeps its inner tab.
TEST(ShortcutsAction, NormalizesAgentNames) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {
        {"Claude Code", "claude"},
        {"Gemini CLI", "gemini"},
        {"Grok Build", "grokbuild"},
        {"Grok-Build", "grokbuild"},
        {"grok_build", "grokbuild"},
        {"GROK BUILD", "grokbuild"},
        {"Grok", "grok"},
        {"OpenCode", "opencode"},
        {"Cursor", "cursor"},
        {"Hermes", "hermes"},
        {"Antigravity", "antigravity"},
        {"agy", "antigravity"},
        {"Codex CLI", "codex"},
        {"ChatGPT", "codex"},
        {"", "hermes"},
        {" - _ ", "hermes"},
        {"my\tagent", "my\tagent"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedAgentID(c.name), c.id) << '"' << c.name << '"';
}

TEST(ShortcutsAction, BuildsTheSignalLink) {
    EXPECT_EQ(triggerLink("Claude Code", VeskEventAppEnum::approval), "vivadozuv://signal?agent=claude&event=approval");
    EXPECT_EQ(triggerLink("hermes", VeskEventAppEnum::done), "vivadozuv://signal?agent=hermes&event=done");
    EXPECT_EQ(triggerLink("x", VeskEventAppEnum::error), "vivadozuv://signal?agent=x&event=error");
}

TEST(ShortcutsAction, AHostileNameCannotInjectQueryItems) {
    // These names carry query delimiters, a fragment mark, a control character and a literal
    // percent sign. Unescaped, the first would add event and src items of its own, and "%20" would
    // decode to a space.
    for (const char* name : {"evil&event=error&src=hook", "a#frag", "a=b", "tab\there", "ümlaut%20"}) {
        QUrl url(QString::fromStdString(triggerLink(name, VeskEventAppEnum::done)));
        ASSERT_TRUE(url.isValid()) << name;
        QUrlQuery q(url);
        EXPECT_EQ(q.queryItems().size(), 2) << name;
        EXPECT_EQ(q.queryItemValue("event"), "done") << name;
        EXPECT_FALSE(q.hasQueryItem("src")) << name;
        // Full decoding must give back the normalized ID, which proves the escaping loses nothing.
        EXPECT_EQ(q.queryItemValue("agent", QUrl::FullyDecoded).toStdString(), normalizedAgentID(name)) << name;
    }
}

TEST(ShortcutsAction, ReportsWhetherTheApplicationTookTheSignal) {
    std::string opened;
    auto ok = [&](const std::string& link) {
        opened = link;
        return true;
    };
    EXPECT_EQ(performTrigger("Claude Code", VeskEventAppEnum::approval, ok), kTriggerSentDialog);
    EXPECT_EQ(opened, "vivadozuv://signal?agent=claude&event=approval");
    EXPECT_EQ(performTrigger("claude", VeskEventAppEnum::done, [](const std::string&) { return false; }),
              kTriggerUnreachableDialog);
}

// Matching is case-sensitive and the empty string has no default, unlike the event item of a link,
// where empty means done.
TEST(ShortcutsAction, EventRawValuesAreExact) {
    EXPECT_EQ(veskEventFromRaw("approval"), VeskEventAppEnum::approval);
    EXPECT_FALSE(veskEventFromRaw("Done").has_value());
    EXPECT_FALSE(veskEventFromRaw("").has_value());
}

} // namespace vo
