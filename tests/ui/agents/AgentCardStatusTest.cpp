/*
 * Checks how a card's flags turn into its words, tones, opacity and help texts. A set of flags
 * goes through agentCardView for a built-in agent or customCardView for a user-named one, and the
 * finished view that comes back is compared field by field with literal values. The status is
 * picked by a ladder in which the first match wins, so several rows also set flags that would
 * satisfy a later step. The tests keep no state between them and can run in any order.
 */
#include "app/ui/agents/AgentCardStatus.h"

#include <gtest/gtest.h>

namespace vo {
namespace {

// One expected outcome. The status tone and the word tone are separate columns because one input
// can give two colours: a paused agent that is still wired has an Amber tone and an Ice word. The
// opacity goes with the word, at 0.16 for Green, 0.12 for Ice and 0.05 for Tertiary.
struct StatusRow {
    const char* what;
    AgentStatusInput input;
    const char* title;
    StatusTone::Kind tone;
    const char* detail;
    WordTone::Kind word;
    double fill;
    bool glowing;
};

// The flags come in one fixed order and are all bool, so a swapped pair still compiles and just
// tests another state. Leaving out path gives nullopt, which for a wired agent selects the
// sentence that names no file. Banner fields are not parameters; a test that needs them sets them
// on the returned value.
AgentStatusInput in(bool live, bool pulsing, bool verified, bool enabled, bool wired, bool prompt,
                    std::optional<std::string> path = std::nullopt) {
    AgentStatusInput i;
    i.live = live;
    i.pulsing = pulsing;
    i.verified = verified;
    i.enabled = enabled;
    i.wired = wired;
    i.promptCopied = prompt;
    i.storedPath = std::move(path);
    return i;
}

// The rows establish this order: live, verified but not enabled, wired, prompt copied, not
// connected. With verified=true, enabled=false and wired=true the ladder stops at Paused although
// the hook is there; with enabled=true the same flags pass on to Wired. Being disabled counts only
// after verification, so verified=false stays Not connected. The word tone has a shorter ladder of
// its own, live then wired then neither, and the dot glows when either live or pulsing is set.
TEST(AgentCardStatus, FirstMatchingCaseDecidesWordColourAndSentence) {
    // Held in a named string because the rows keep its c_str() pointer, which stays valid only
    // while this object lives unchanged. It has to outlast the loop below.
    const std::string live = "Claude Code has already sent a real signal to Vivad Ozuv.";
    const StatusRow rows[] = {
        {"live and pulsing", in(true, true, true, true, true, false, "~/.claude/settings.json"), "Glowing",
         StatusTone::Green, live.c_str(), WordTone::Green, 0.16, true},
        {"live, not pulsing", in(true, false, true, true, false, false), "Live", StatusTone::Green, live.c_str(),
         WordTone::Green, 0.16, true},
        {"paused while wired: amber dot, ice word",
         in(false, false, true, false, true, false, "~/.claude/settings.json"), "Paused", StatusTone::Amber,
         "Claude Code is wired, but Vivad Ozuv is paused.", WordTone::Ice, 0.12, false},
        {"paused needs no hook", in(false, false, true, false, false, false), "Paused", StatusTone::Amber,
         "Claude Code is wired, but Vivad Ozuv is paused.", WordTone::Tertiary, 0.05, false},
        {"verified and enabled but not live falls through", in(false, false, true, true, true, false), "Wired",
         StatusTone::Sky, "The hook is written to disk — this card turns Live on the first real signal.", WordTone::Ice,
         0.12, false},
        {"wired with path", in(false, false, false, true, true, false, "~/.claude/settings.json"), "Wired",
         StatusTone::Sky, "Hook written to ~/.claude/settings.json — turns Live on the first real signal.",
         WordTone::Ice, 0.12, false},
        {"wired beats a copied prompt", in(false, false, false, true, true, true), "Wired", StatusTone::Sky,
         "The hook is written to disk — this card turns Live on the first real signal.", WordTone::Ice, 0.12, false},
        {"prompt copied", in(false, false, false, true, false, true), "Prompt copied", StatusTone::Amber,
         "Paste the copied prompt into Claude Code — this card turns Live once it runs.", WordTone::Tertiary, 0.05,
         false},
        {"paused switch leaves a never-verified agent alone", in(false, false, false, false, false, false),
         "Not connected", StatusTone::Faint, "Choose Claude Code's config folder to write the hook with a backup.",
         WordTone::Tertiary, 0.05, false},
        {"pulsing alone lights the dot only", in(false, true, false, true, false, false), "Not connected",
         StatusTone::Faint, "Choose Claude Code's config folder to write the hook with a backup.", WordTone::Tertiary,
         0.05, true},
    };
    for (const auto& row : rows) {
        // The same assertions run for each row, so the trace adds the row's label to a failure and
        // tells which state broke.
        SCOPED_TRACE(row.what);
        const AgentCardView v = agentCardView(StudioAgent::claude, row.input);
        EXPECT_EQ(v.statusTitle, row.title);
        EXPECT_EQ(v.statusTone, row.tone);
        EXPECT_EQ(v.statusDetail, row.detail);
        EXPECT_EQ(v.wordTone, row.word);
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so an opacity reached by
        // arithmetic can still match the literal.
        EXPECT_DOUBLE_EQ(v.badgeFillOpacity, row.fill);
        EXPECT_EQ(v.dotGlowing, row.glowing);
        EXPECT_EQ(v.statusAccessibleName, std::string("Claude Code: ") + row.title);
    }
}

// The button looks at live first and wired second. The first input has live=true and wired=false,
// which shows that a live agent needs no wired flag to get the ghost style, the link test and the
// option to disconnect.
TEST(AgentCardStatus, PrimaryButtonAndHelpFollowLiveThenWired) {
    const AgentCardView live = agentCardView(StudioAgent::codex, in(true, false, true, true, false, false));
    EXPECT_EQ(live.primaryTitle, "Live");
    EXPECT_TRUE(live.primaryGhost);
    EXPECT_TRUE(live.primaryTestsLink);
    EXPECT_EQ(live.connectHelp, "Send a real test signal through Codex's hook");
    EXPECT_EQ(live.primaryAccessibleName, "Live Codex");
    EXPECT_TRUE(live.canDisconnect);

    // Wired but not live keeps the ghost style, but the button no longer tests the link, and the
    // help text changes to reconnecting.
    const AgentCardView wired = agentCardView(StudioAgent::codex, in(false, false, false, true, true, false));
    EXPECT_EQ(wired.primaryTitle, "Connected");
    EXPECT_TRUE(wired.primaryGhost);
    EXPECT_FALSE(wired.primaryTestsLink);
    EXPECT_EQ(wired.connectHelp, "Reconnect Codex or choose its folder again");
    EXPECT_TRUE(wired.askMuted);

    // A copied prompt changes the status word but not the button: with wired=false it still reads
    // Connect, has no ghost style and offers nothing to disconnect.
    const AgentCardView none = agentCardView(StudioAgent::cursor, in(false, false, false, true, false, true));
    EXPECT_EQ(none.primaryTitle, "Connect");
    EXPECT_FALSE(none.primaryGhost);
    EXPECT_EQ(none.connectHelp, "Open ~/.cursor or ~/.grok to write Vivad Ozuv's hook safely (backup saved first)");
    EXPECT_EQ(none.primaryAccessibleName, "Connect Grok Build");
    EXPECT_FALSE(none.canDisconnect);
    EXPECT_FALSE(none.askMuted);
}

// The card line depends on wired and storedPath together: wired with a path shows that path, wired
// without one shows no line, and a copied prompt on an unwired agent shows the paste hint. The
// tool also has two names: the ask label and its accessible name use the short "Gemini", the other
// texts "Gemini CLI".
TEST(AgentCardStatus, LinesAndAskRowNameTheToolTheirOwnWay) {
    const AgentCardView path =
        agentCardView(StudioAgent::gemini, in(false, false, false, true, true, false, "~/.gemini/settings.json"));
    EXPECT_EQ(path.lineKind, CardLineKind::Path);
    EXPECT_EQ(path.lineText, "~/.gemini/settings.json");
    EXPECT_EQ(path.askLabel, "Ask Gemini");
    EXPECT_EQ(path.askAccessibleName, "Ask Gemini to connect");
    EXPECT_EQ(path.askHelp, "Copy a prompt that lets Gemini CLI wire its own hook");
    EXPECT_EQ(path.headerHelp, "~/.gemini");
    EXPECT_EQ(path.moreActionsLabel, "More actions for Gemini CLI");

    const AgentCardView prompt = agentCardView(StudioAgent::gemini, in(false, false, false, true, false, true));
    EXPECT_EQ(prompt.lineKind, CardLineKind::Prompt);
    EXPECT_EQ(prompt.lineText, "Paste in Gemini CLI — flips Live on first run.");

    const AgentCardView wiredNoPath = agentCardView(StudioAgent::gemini, in(false, false, false, true, true, false));
    EXPECT_EQ(wiredNoPath.lineKind, CardLineKind::None);
}

// Banners keep a fixed order of restart, legacy hook, kept entry, and one whose condition is unset
// is left out instead of being blank. Comparing the whole vector checks order, text and count at
// once.
TEST(AgentCardStatus, BannersShowRestartFirst) {
    AgentStatusInput both = in(false, false, false, true, true, false);
    both.pendingRestart = true;
    both.legacyWarning = true;
    EXPECT_EQ(agentCardView(StudioAgent::hermes, both).banners,
              (std::vector<CardBannerText>{
                  {BannerKind::Restart, "Restart Hermes once to activate."},
                  {BannerKind::LegacyHook, "Legacy CLI hook also present — remove it to avoid double glows."}}));
    both.pendingRestart = false;
    // ASSERT leaves the test on a wrong size, so banners[0] is not read from an empty vector.
    ASSERT_EQ(agentCardView(StudioAgent::hermes, both).banners.size(), 1u);
    EXPECT_EQ(agentCardView(StudioAgent::hermes, both).banners[0].kind, BannerKind::LegacyHook);
    EXPECT_TRUE(agentCardView(StudioAgent::hermes, in(false, false, false, true, true, false)).banners.empty());

    // What the launch resync left as the user wrote it comes last, in the resync's own words.
    AgentStatusInput kept = in(false, false, false, true, true, false);
    kept.legacyWarning = true;
    // The note is passed through word for word. With pendingRestart unset the legacy banner moves
    // up to index 0 and the note lands at index 1.
    kept.keptNote = "Your own notify line stays.";
    const auto banners = agentCardView(StudioAgent::codex, kept).banners;
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1], (CardBannerText{BannerKind::KeptEntry, "Your own notify line stays."}));
}

TEST(HermesProfilesNotice, SingularPluralAndWhereItShows) {
    EXPECT_EQ(hermesProfilesNotice({}), "");
    EXPECT_EQ(hermesProfilesNotice({"work"}), "Profile work needs hooks.");
    EXPECT_EQ(hermesProfilesNotice({"work", "home"}), "2 profiles need hooks (work, home).");
    // Three conditions must hold together: the agent is hermes, the flag is true and the list is
    // not empty. Each refusal below changes just one of them, so a failure points at the condition
    // that was dropped.
    EXPECT_TRUE(showsHermesProfilesNotice(StudioAgent::hermes, true, {"work"}));
    EXPECT_FALSE(showsHermesProfilesNotice(StudioAgent::hermes, false, {"work"}));
    EXPECT_FALSE(showsHermesProfilesNotice(StudioAgent::hermes, true, {}));
    EXPECT_FALSE(showsHermesProfilesNotice(StudioAgent::codex, true, {"work"}));
}

// Without live, isLive leads to Paused or Wired depending on enabled, and a copied prompt counts
// only when isLive is false. That prompt state gets an Amber word at 0.12 here, where a built-in
// card stays Tertiary at 0.05.
TEST(CustomCardStatus, CasesInOrderWithTheirWordColours) {
    struct Row {
        CustomStatusInput input;
        const char* title;
        StatusTone::Kind tone;
        const char* detail;
        const char* help;
        WordTone::Kind word;
        double fill;
        bool glowing;
        bool ghost;
    };
    // The braces fill the fields in declaration order, so reordering the bools in
    // CustomStatusInput would change what the rows mean without a compile error.
    auto c = [](bool live, bool pulsing, bool isLive, bool prompt, bool enabled) {
        return CustomStatusInput{live, pulsing, isLive, prompt, enabled};
    };
    const Row rows[] = {
        {c(true, true, true, true, true), "Glowing", StatusTone::Green, "Custom harness · glows in your chosen colors.",
         "\u2068My Bot\u2069 has already sent a real signal to Vivad Ozuv.", WordTone::Green, 0.16, true, true},
        {c(true, false, true, false, true), "Live", StatusTone::Green, "Custom harness · glows in your chosen colors.",
         "\u2068My Bot\u2069 has already sent a real signal to Vivad Ozuv.", WordTone::Green, 0.16, true, true},
        // Signalled before, but its last glow found no surface: wired, and both flags give a plain word.
        {c(false, false, true, true, true), "Wired", StatusTone::Sky,
         "Custom harness · wired; turns Live when a glow paints.",
         "\u2068My Bot\u2069 is wired — turns Live when a signal paints.", WordTone::Tertiary, 0.05, false, false},
        {c(false, true, true, false, false), "Paused", StatusTone::Amber, "Custom harness · paused while Vesk is off.",
         "\u2068My Bot\u2069 is wired, but Vivad Ozuv is paused.", WordTone::Tertiary, 0.05, true, false},
        {c(false, false, false, true, true), "Prompt copied", StatusTone::Amber,
         "Paste prompt into \u2068My Bot\u2069 — flips Live on first signal.",
         "Paste the copied prompt into \u2068My Bot\u2069 — this card turns Live once it runs.", WordTone::Amber, 0.12,
         false, false},
        {c(false, false, false, false, true), "Ready", StatusTone::Faint,
         "Custom harness · paste the setup prompt to go Live.",
         "Copy the setup prompt and paste it into \u2068My Bot\u2069.", WordTone::Tertiary, 0.05, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        const CustomCardView v = customCardView("my-bot", "My Bot", row.input);
        EXPECT_EQ(v.statusTitle, row.title);
        EXPECT_EQ(v.statusTone, row.tone);
        EXPECT_EQ(v.statusDetail, row.detail);
        EXPECT_EQ(v.statusHelp, row.help);
        EXPECT_EQ(v.wordTone, row.word);
        EXPECT_DOUBLE_EQ(v.badgeFillOpacity, row.fill);
        EXPECT_EQ(v.dotGlowing, row.glowing);
        EXPECT_EQ(v.copyPromptGhost, row.ghost);
        EXPECT_EQ(v.statusAccessibleName, std::string("My Bot: ") + row.title);
        EXPECT_EQ(v.headerHelp, "Zovaz key: my-bot");
        EXPECT_EQ(v.copyPromptAccessibleName, "Copy setup prompt for My Bot");
        // U+2068 and U+2069 isolate the name's text direction, so a right-to-left name cannot
        // reorder the sentence around it. The two accessible names above carry the name bare.
        EXPECT_EQ(v.removeTitle, "Remove \u2068My Bot\u2069?");
    }
}

} // namespace
} // namespace vo
