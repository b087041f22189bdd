// Signal URLs through the store: rejection, notes, agent bookkeeping, custom agents, clearing.
#include "tests/core/StoreTestSupport.h"

using namespace vo;
using namespace vo::test;

namespace {

// Starts each test from a store that is already set up, at a lively cadence, with the bezel,
// pointer and window surfaces on but not the notch. A test that needs other preferences resets the
// store, changes initialPrefs and calls makeStore again.
class StoreIntake : public StoreFixture {
protected:
    void SetUp() override {
        initialPrefs = setUpPrefs();
        initialPrefs->cadence = SignalCadence::lively;
        initialPrefs->activeSurfaces = {AuraSurface::bezel, AuraSurface::pointer, AuraSurface::window};
        makeStore();
    }
    void url(const std::string& text) { store->handleSignalURL(text); }
};

// A URL with no query falls back twice: the missing agent becomes Hermes and the missing event
// becomes done, which shows here as the completion style.
TEST_F(StoreIntake, BareSignalDeliversADoneForHermes) {
    url("vivadozuv://signal");
    ASSERT_EQ(playback.plays.size(), 1u);
    EXPECT_EQ(playback.plays[0].options.agent, "hermes");
    EXPECT_EQ(playback.plays[0].options.motionStyle, AuraMotionStyle::completion);
    EXPECT_EQ(playback.plays[0].options.cornerRadius, 18);
    EXPECT_EQ(last().agent, StudioAgent::hermes);
    EXPECT_EQ(last().agentLabel, "Hermes");
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // Three surfaces are active but the done glow takes only the bezel, so the record must list
    // what was used and not what is turned on.
    EXPECT_EQ(last().surfaces, std::vector<AuraSurface>{AuraSurface::bezel});
}

TEST_F(StoreIntake, IgnoredURLsLeaveNoTrace) {
    // The first three have the right scheme but a host that carries no signal; the last has a
    // valid host and agent under another scheme. Passing one of the two checks must not be enough.
    for (const char* text :
         {"vivadozuv://open", "vivadozuv://studio", "vivadozuv://whatever?agent=x", "other://signal?agent=codex"}) {
        url(text);
    }
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_FALSE(store->lastSignal());
    EXPECT_FALSE(store->toast());
}

// The key is new and comes from a hook, which with a known event would register a harness. The
// empty customAgents below shows that an unknown event stops the signal from getting that far.
TEST_F(StoreIntake, UnknownEventIsRecordedAsUnavailableAndRegistersNothing) {
    url("vivadozuv://signal?agent=Brand%20New&event=banana&src=hook&session=s1");
    EXPECT_TRUE(playback.plays.empty());
    EXPECT_EQ(last().outcome, DeliveryOutcome::unavailable);
    EXPECT_EQ(lastNote(), "Unknown event 'banana' — signal ignored");
    // The toast wraps the quoted word in U+2068 and U+2069, which isolate its text direction, so a
    // right-to-left word cannot reorder the sentence around it. The stored note has the plain
    // quotes.
    EXPECT_EQ(store->toast(), "Unknown event '\u2068banana\u2069' — signal ignored");
    EXPECT_EQ(last().event, VeskEventKind::done);
    EXPECT_EQ(last().session, "s1");
    EXPECT_EQ(last().paletteName, paletteDisplayName(store->prefs().selectedPaletteID));
    EXPECT_TRUE(last().surfaces.empty());
    EXPECT_TRUE(store->prefs().customAgents.empty());
    // The record is written off the event loop, so reading the file before the writes settle could
    // miss it.
    store->settleFileWrites();
    EXPECT_TRUE(loadLastSignal(lastSignalPath(), 0));
}

TEST_F(StoreIntake, NotesTravelWithTheSignalInOrder) {
    // One unknown surface rejects the whole list: the note quotes 'bezel,foo' and the defaults are
    // used, although bezel is valid. The session decodes to " run 42/a " and loses its spaces and
    // slash, leaving run42a.
    url("vivadozuv://signal?agent=codex&palette=zzz&surfaces=bezel,foo&session=%20run%2042/a%20");
    ASSERT_EQ(playback.plays.size(), 1u);
    // The URL names the palette first, yet the surface note leads, so the order of the notes does
    // not follow the URL.
    EXPECT_EQ(lastNote(), "Unknown surface 'bezel,foo' — used your defaults Unknown palette 'zzz' — used " +
                              paletteDisplayName("codex"));
    EXPECT_EQ(last().session, "run42a");
    EXPECT_EQ(last().surfaces, std::vector<AuraSurface>{AuraSurface::bezel});
}

TEST_F(StoreIntake, TextsFromTheURLAreCleanedAndBoundedBeforeTheyAreShownOrStored) {
    // An unregistered agent key with a bidirectional override, NUL, a line break and an escape.
    url("vivadozuv://signal?agent=%E2%80%AEtxt.exe%00%0A%1B");
    // Once the override, NUL, line break and escape are dropped, txt.exe is left, and the label
    // gets a capital first letter.
    EXPECT_EQ(last().agentLabel, "Txt.exe");
    // A 15 KB unknown event word is quoted by a short prefix only.
    url("vivadozuv://signal?agent=codex&event=" + std::string(15 * 1024, 'z'));
    EXPECT_EQ(lastNote(), "Unknown event '" + std::string(40, 'z') + "…' — signal ignored");
    url("vivadozuv://signal?agent=codex&surfaces=" + std::string(15 * 1024, 's') + "%0A");
    EXPECT_LT(lastNote().size(), 300u);
    // A 32-character name whose characters carry combining marks stays small in bytes.
    std::string marks;
    // Each %CC%81 is one combining accent of two bytes, so a letter with 80 of them takes 161
    // bytes and the 32 letters 5,152. Counting characters alone would let the whole name through.
    for (int i = 0; i < 80; ++i) marks += "%CC%81";
    std::string name;
    for (int i = 0; i < 32; ++i) name += "n" + marks;
    url("vivadozuv://signal?agent=heavy&src=hook&name=" + name);
    ASSERT_EQ(store->prefs().customAgents.size(), 1u);
    EXPECT_LE(store->prefs().customAgents[0].displayName.size(), kMaxNameBytes);
    EXPECT_FALSE(store->prefs().customAgents[0].displayName.empty());
}

TEST_F(StoreIntake, PaletteNoteNamesTheRulePaletteForThisAgent) {
    // This key has no hook and no name, so it stays unregistered, and the fallback palette then
    // comes from the event: error has its own, while done ends at hermes.
    url("vivadozuv://signal?agent=unknownthing&palette=zzz&event=error");
    EXPECT_EQ(lastNote(), "Unknown palette 'zzz' — used " + paletteDisplayName("error"));
    url("vivadozuv://signal?agent=unknownthing&palette=zzz");
    EXPECT_EQ(lastNote(), "Unknown palette 'zzz' — used " + paletteDisplayName("hermes"));
    // An explicit colour replaces the palette, so the unknown name gets no note. The single ff0000
    // is upper-cased and paired with a lighter red, giving the glow two colours.
    url("vivadozuv://signal?agent=codex&palette=zzz&color=ff0000");
    EXPECT_EQ(lastNote(), "");
    EXPECT_EQ(playback.plays.back().options.colors, (std::vector<std::string>{"#FF0000", "#FF8C8C"}));
}

TEST_F(StoreIntake, HookSignalOfABuiltInAgentMarksItConnected) {
    // Copied by value before the store goes, because the preferences belong to the store.
    ProPreferences p = store->prefs();
    store.reset();
    // Claude waits in both lists and codex in one, so the test can tell removing the signalling
    // agent from emptying a whole list.
    p.pendingRestartAgentIDs = {"claude", "codex"};
    p.wiredViaAskAgentIDs = {"claude"};
    initialPrefs = p;
    makeStore();
    url("vivadozuv://signal?agent=claude&src=hook");
    EXPECT_TRUE(store->prefs().connectedAgentIDs.count("claude"));
    EXPECT_EQ(store->prefs().pendingRestartAgentIDs, std::set<std::string>{"codex"});
    EXPECT_TRUE(store->prefs().wiredViaAskAgentIDs.empty());
    // Saved too (off the event loop).
    store->settleFileWrites();
    EXPECT_TRUE(loadPreferences(dir.path()).value.connectedAgentIDs.count("claude"));
    // Not from a hook: nothing changes.
    url("vivadozuv://signal?agent=codex");
    EXPECT_FALSE(store->prefs().connectedAgentIDs.count("codex"));
}

TEST_F(StoreIntake, CustomAgentRegistration) {
    // The key decodes to My Harness. The id is its slug, in lower case with a hyphen for the
    // space, while the display name keeps the decoded form. No palette is asked for, so hermes is
    // stored.
    url("vivadozuv://signal?agent=My%20Harness&src=hook");
    ASSERT_EQ(store->prefs().customAgents.size(), 1u);
    const CustomAgent a = store->prefs().customAgents[0];
    EXPECT_EQ(a.id, "my-harness");
    EXPECT_EQ(a.displayName, "My Harness");
    EXPECT_EQ(a.paletteID, "hermes");
    EXPECT_EQ(a.customColors, (std::vector<std::string>{"#38BDF8", "#A855F7"}));
    EXPECT_EQ(a.symbolName, "terminal");
    EXPECT_FALSE(a.isLive);
    // The signal itself plays under the harness's identity.
    EXPECT_EQ(playback.plays.back().options.agent, "my-harness");
    EXPECT_EQ(last().agentLabel, "My Harness");
    // This field names built-in agents only, so for a custom harness it is empty and the label
    // carries the identity.
    EXPECT_EQ(last().agent, std::nullopt);

    // Without a hook and without a name nothing new is registered...
    url("vivadozuv://signal?agent=Build%20Bot");
    EXPECT_EQ(store->prefs().customAgents.size(), 1u);
    // ...but a name registers it under that name, with its colours.
    url("vivadozuv://signal?agent=build-bot&name=Build%20Bot&colors=f00,0f0,00f");
    ASSERT_EQ(store->prefs().customAgents.size(), 2u);
    const CustomAgent b = store->prefs().customAgents[1];
    EXPECT_EQ(b.id, "build-bot");
    EXPECT_EQ(b.displayName, "Build Bot");
    // Explicit colours set the palette to custom. Three-digit colours are widened by doubling each
    // digit, f00 to #FF0000.
    EXPECT_EQ(b.paletteID, "custom");
    EXPECT_EQ(b.customColors, (std::vector<std::string>{"#FF0000", "#00FF00", "#0000FF"}));

    // An existing harness: a hook clears promptCopied; its palette stays.
    url("vivadozuv://signal?agent=build-bot&src=hook&palette=gemini&name=Other");
    // Neither palette=gemini nor name=Other changes a harness that is already registered; they
    // count only at registration.
    EXPECT_EQ(store->prefs().customAgents[1].paletteID, "custom");
    EXPECT_EQ(store->prefs().customAgents[1].displayName, "Build Bot");

    // A requested palette names a new harness's palette.
    url("vivadozuv://signal?agent=third&src=hook&palette=claude-code");
    // The name claude-code is stored under the palette id claude. New harnesses are appended, so
    // back() is the one just registered.
    EXPECT_EQ(store->prefs().customAgents.back().paletteID, "claude");

    // A key with no slug registers nothing.
    url("vivadozuv://signal?agent=%21%21&src=hook");
    // %21%21 decodes to !!, which has no character a slug can keep. The three entries are still
    // my-harness, build-bot and third.
    EXPECT_EQ(store->prefs().customAgents.size(), 3u);

    store->settleFileWrites(); // agents registered by signals are written off the event loop
    EXPECT_EQ(loadPreferences(dir.path()).value.customAgents.size(), 3u);
}

TEST_F(StoreIntake, ABurstIsTakenInWholeAndOnlyItsLastGlowLights) {
    // A hundred hooks firing at once, handed over together: each signal goes the whole road (recorded, mirrored,
    // its harness registered), but only the last one's glow is set up and drawn.
    store.reset();
    initialPrefs->mirrorToPhone = true;
    info.companionEnabled = true;
    makeStore();
    url("vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"); // a held glow on screen before
    ASSERT_TRUE(store->isHoldingSignal());
    // Counted after the held glow, so the differences below belong to the burst alone.
    const std::size_t playsBefore = playback.plays.size(), broadcastsBefore = companion.broadcasts.size();
    // Signals 0 to 39 each name a new harness and 40 to 99 name claude, so the last glow is a
    // built-in agent's.
    constexpr int kBurst = 100, kHarnesses = 40;
    std::vector<SignalURL> burst;
    for (int i = 0; i < kBurst; ++i) {
        // Harnesses first, then a built-in agent; the colour tells the glows apart.
        const std::string agent = i < kHarnesses ? "harness-" + std::to_string(i) : "claude";
        char color[8];
        std::snprintf(color, sizeof color, "%06x", 0x100000 + i);
        burst.push_back(parseSignalURL("vivadozuv://signal?src=hook&event=done&agent=" + agent + "&session=s" +
                                       std::to_string(i) + "&color=" + color));
    }
    store->handleSignalURLs(burst);

    ASSERT_EQ(playback.plays.size(), playsBefore + 1) << "one glow set up for the whole burst";
    EXPECT_EQ(playback.plays.back().options.agent, "claude");
    // The last signal has i = 99, which is 0x63, so its colour is 100063. Another value would mean
    // that an earlier glow was lit.
    EXPECT_EQ(playback.plays.back().options.colorHex, "#100063");
    EXPECT_EQ(companion.broadcasts.size(), broadcastsBefore + kBurst) << "every signal is mirrored";
    // Sessions s0 to s99 must appear in that order, so no broadcast is dropped or overtaken.
    for (int i = 0; i < kBurst; ++i)
        EXPECT_EQ(companion.broadcasts[broadcastsBefore + std::size_t(i)].first.session, "s" + std::to_string(i));
    // The hold of the glow on screen before was replaced by the burst's glows.
    EXPECT_FALSE(store->isHoldingSignal());
    EXPECT_EQ(last().session, "s99");
    EXPECT_EQ(last().outcome, DeliveryOutcome::delivered);
    // Claude is built in, so it goes to connectedAgentIDs instead and the count stays at 40.
    EXPECT_EQ(store->prefs().customAgents.size(), std::size_t(kHarnesses));
    EXPECT_TRUE(store->prefs().connectedAgentIDs.count("claude"));

    // The glows that never lit end as replaced glows do, later; the one that lit is still playing.
    advance(0);
    EXPECT_TRUE(playback.isActive());

    // On disk: the last state, nothing lost.
    store->settleFileWrites();
    const auto saved = loadPreferences(dir.path()).value;
    EXPECT_EQ(saved.customAgents.size(), std::size_t(kHarnesses));
    EXPECT_TRUE(saved.connectedAgentIDs.count("claude"));
    const auto record = loadLastSignal(lastSignalPath(), wall);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->session, "s99");
    EXPECT_EQ(record->outcome, DeliveryOutcome::delivered);
}

TEST_F(StoreIntake, ABurstKeepsTheOrderOfItsSignalsAndClears) {
    // Each case is one burst handed over whole. The last two fields have defaults, so a case names
    // them only when the record should not read delivered or the engine should refuse to start.
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        std::size_t plays; // glows set up
        bool holdingAfter; // a hold stands once the burst is taken in
        bool activeAfter;  // the playback has a glow
        DeliveryOutcome lastOutcome = DeliveryOutcome::delivered;
        bool engineStarts = true;
    };
    // In the first case the record still reads delivered although the glow never lights, since a
    // clear does not rewrite it. In the third, the error glow holds nothing on its default
    // surfaces, and the unknown event after it replaces only the record. In the last, play is
    // called once and refused, so no hold is left.
    const std::vector<Case> cases{
        {"a clear after the glow it withdraws ends it before it lights",
         {"vivadozuv://signal?agent=codex&event=approval&surfaces=pointer", "vivadozuv://clear"},
         0,
         false,
         false},
        {"a glow after a clear lights",
         {"vivadozuv://clear", "vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"},
         1,
         true,
         true},
        {"muted signals after the one that plays take nothing from it",
         {"vivadozuv://signal?agent=codex&event=error", "vivadozuv://signal?agent=codex&event=banana"},
         1,
         false,
         true,
         DeliveryOutcome::unavailable},
        {"a last glow the engine cannot start is recorded unavailable and holds nothing",
         {"vivadozuv://signal?agent=codex&event=error",
          "vivadozuv://signal?agent=codex&event=approval&surfaces=pointer"},
         1,
         false,
         false,
         DeliveryOutcome::unavailable,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        // The fake is renewed between two stores, so the plays of one case are not counted in the
        // next.
        playback = FakePlayback{};
        playback.answer = c.engineStarts;
        makeStore();
        std::vector<SignalURL> burst;
        // Parsed first and handed over in one call: sent one at a time through url(), the approval
        // in the first case would light before its clear arrived.
        for (const auto& u : c.urls) burst.push_back(parseSignalURL(u));
        store->handleSignalURLs(burst);
        advance(0);
        EXPECT_EQ(playback.plays.size(), c.plays);
        EXPECT_EQ(store->isHoldingSignal(), c.holdingAfter);
        EXPECT_EQ(playback.isActive(), c.activeAfter);
        EXPECT_EQ(last().outcome, c.lastOutcome);
    }
}

// A held approval glow of `agent`, ready to be cleared.
class Clearing : public StoreIntake {
protected:
    void holdApproval(const std::string& agent) {
        url("vivadozuv://signal?event=approval&surfaces=pointer&agent=" + agent);
        ASSERT_TRUE(store->isHoldingSignal());
    }
};

TEST_F(Clearing, HookDismissTouchesOnlyApprovalsOfTheNamedAgent) {
    // The held key is spliced into the URL as it is, so it must already be percent-encoded. The
    // last field says whether the dismissal takes the hold down.
    struct Case {
        const char* held;
        const char* event;
        const char* dismiss;
        bool ends;
    };
    // With src=hook, a clear or dismiss ends approvals only, so a codex error stays up; the last
    // row ends one because it has no src=hook. A hook clear that names no agent still ends the
    // codex approval. Keys match across case, outer blanks and separators: " CODEX " matches
    // codex, My Harness matches my-harness and grok_build matches grok-build.
    const Case cases[] = {
        {"codex", "approval", "vivadozuv://dismiss?src=hook&agent=codex", true},
        {"claude", "approval", "vivadozuv://dismiss?src=hook&agent=codex", false},
        {"codex", "error", "vivadozuv://dismiss?src=hook&agent=codex", false},
        {"codex", "approval", "vivadozuv://clear?src=hook", true},
        {"codex", "approval", "vivadozuv://clear?src=hook&agent=%20CODEX%20", true},
        // Whatever form the key was stored under.
        {"My%20Harness", "approval", "vivadozuv://dismiss?src=hook&agent=my-harness", true},
        {"grok-build", "approval", "vivadozuv://dismiss?src=hook&agent=grok_build", true},
        {"OpenAI", "approval", "vivadozuv://dismiss?src=hook&agent=openai", true},
        // A custom harness is its own agent, whatever the engine's aliases say its name means.
        {"OpenAI", "approval", "vivadozuv://dismiss?src=hook&agent=codex", false},
        {"Anthropic", "approval", "vivadozuv://clear?src=hook&agent=claude", false},
        {"Google", "approval", "vivadozuv://dismiss?src=hook&agent=gemini", false},
        {"claude-code", "approval", "vivadozuv://dismiss?src=hook&agent=claude", false},
        {"codex", "approval", "vivadozuv://dismiss?src=hook&agent=openai", false},
        {"codex", "error", "vivadozuv://clear", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " " + c.event + " " + c.dismiss);
        // The pointer surface matters here: the same error event on its default surfaces holds
        // nothing in the burst test above.
        url(std::string("vivadozuv://signal?surfaces=pointer&agent=") + c.held + "&event=" + c.event);
        ASSERT_TRUE(store->isHoldingSignal());
        const int fadesBefore = playback.fadedDismissals;
        url(c.dismiss);
        EXPECT_EQ(!store->isHoldingSignal(), c.ends);
        EXPECT_EQ(playback.fadedDismissals - fadesBefore, c.ends ? 1 : 0);
        if (c.ends) {
            // The signature and packet id describe the hold, so they must go with it.
            EXPECT_FALSE(store->activeHoldSignature());
            EXPECT_FALSE(store->holdPacketID());
        }
        // Rows with ends false leave their glow held; ending it here lets the next row start with
        // nothing on hold.
        store->dismissHold();
    }
}

// A signal can wait in two places. Under focusQuiet, one that arrives while the desktop is
// presenting becomes the pending signal with a focus timer; one that arrives while the screen is
// locked joins the sleep-deferred list. The lock comes after the first signal so that each place
// gets one.
TEST_F(Clearing, ClearWithoutHookDropsBothDeferredSignals) {
    store.reset();
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    desktop.presenting = true;
    url("vivadozuv://signal?agent=codex&event=error");
    ASSERT_TRUE(store->pendingSignal());
    ASSERT_TRUE(store->hasFocusTimer());
    store->screenDidLock();
    url("vivadozuv://signal?agent=claude");
    ASSERT_FALSE(store->sleepDeferredSignals().empty());
    url("vivadozuv://clear");
    EXPECT_FALSE(store->pendingSignal());
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
    EXPECT_FALSE(store->hasFocusTimer());
}

// Both waiting places are filled with approvals, of codex and of claude. Gemini matches neither,
// claude empties only the sleep list, and codex then takes the pending signal and its timer, so
// the agent is compared in both places.
TEST_F(Clearing, HookClearDropsOnlyMatchingDeferredApprovals) {
    store.reset();
    initialPrefs->cadence = SignalCadence::focusQuiet;
    makeStore();
    desktop.presenting = true;
    url("vivadozuv://signal?agent=codex&event=approval");
    ASSERT_TRUE(store->pendingSignal());
    store->systemWillSleep();
    url("vivadozuv://signal?agent=claude&event=approval");
    ASSERT_FALSE(store->sleepDeferredSignals().empty());

    url("vivadozuv://clear?src=hook&agent=gemini");
    EXPECT_TRUE(store->pendingSignal());
    EXPECT_FALSE(store->sleepDeferredSignals().empty());
    url("vivadozuv://clear?src=hook&agent=claude");
    EXPECT_TRUE(store->pendingSignal());
    EXPECT_TRUE(store->sleepDeferredSignals().empty());
    url("vivadozuv://clear?src=hook&agent=codex");
    EXPECT_FALSE(store->pendingSignal());
    EXPECT_FALSE(store->hasFocusTimer());
}

} // namespace

namespace {

// Thousands of URLs assembled from the grammar's pieces (and hostile values), with time passing and the machine
// sleeping, locking and waking in between: the store must keep its promises after each one.
TEST_F(StoreIntake, SoakOfGeneratedURLsKeepsTheStoreConsistent) {
    const std::vector<std::string> hosts{"signal", "", "clear", "dismiss", "open", "SIGNAL", "nope"};
    const std::vector<std::string> agents{
        "",      "codex",        "Claude",      "grok-build",         "My%20Harness",           "%21%21",
        "x%00y", "%F0%9F%98%80", "claude-code", std::string(80, 'a'), "%E2%80%AEtxt.exe%1B%0A", "OpenAI"};
    const std::vector<std::string> events{
        "", "done", "waiting", "FAILED", "banana", "%20input%20", std::string(2000, 'e') + "%00"};
    const std::vector<std::string> surfaces{"", "bezel", "pointer,window", "notch,notch", "foo", ",", "window"};
    // Two extras are drawn for each URL and may be the same one, so keys can repeat; &agent=second
    // even repeats the agent already given.
    const std::vector<std::string> extras{"",
                                          "&src=hook",
                                          "&palette=zzz",
                                          "&palette=claude-code",
                                          "&colors=f00,0f0,00f,fff,000,123,456",
                                          "&color=abc",
                                          "&duration=nan",
                                          "&duration=1e308",
                                          "&duration=-0",
                                          "&session=%20run%2042/a",
                                          "&subagent=yes",
                                          "&name=%07Bell%09Bot",
                                          "&bundle=com.mitchellh.ghostty&term=ghostty",
                                          "&agent=second&event=error",
                                          "&%%%=&&=x",
                                          "&name=n%CC%81%CC%81%CC%81%CC%81%CC%81%CC%81%CC%81%CC%81%E2%80%8F"};
    // A xorshift generator with a fixed seed, so that a failing round can be run again. The seed
    // must not be zero, because shifting and xoring zero gives zero for ever. Adding or moving a
    // call to next changes the rounds that follow.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&](std::size_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::size_t>(state % n);
    };
    auto clean = [](const std::string& text, std::size_t maxBytes) {
        return withoutControlCharacters(text) == text && text.size() <= maxBytes;
    };
    for (int i = 0; i < 800; ++i) {
        std::string text = "vivadozuv://" + hosts[next(hosts.size())] + "?agent=" + agents[next(agents.size())] +
                           "&event=" + events[next(events.size())] + "&surfaces=" + surfaces[next(surfaces.size())] +
                           extras[next(extras.size())] + extras[next(extras.size())];
        SCOPED_TRACE(text);
        // Five of the twelve values change the machine's state or end the latest glow; the other
        // seven leave the round to the URL alone.
        switch (next(12)) {
        case 0: store->systemWillSleep(); break;
        case 1: store->screenDidLock(); break;
        case 2: store->systemDidWake(); break;
        case 3: store->screenDidUnlock(); break;
        case 4: playback.completeLatest(); break;
        default: break;
        }
        url(text);
        // Moves time on by 0 to 3.9 seconds, so a signal can arrive while an earlier glow is still
        // running.
        advance(0.1 * static_cast<double>(next(40)));

        // The promises: a hold is on screen exactly while the store says so; holds carry a signature; deferred
        // signals are never empty of surfaces and stay few; once awake and unlocked they wait only behind a glow
        // on screen; the custom agents stay unique and valid.
        if (store->isHoldingSignal()) {
            EXPECT_TRUE(store->activeHoldSignature());
        }
        for (const auto& held : store->sleepDeferredSignals()) {
            EXPECT_FALSE(held.surfaces.empty());
        }
        EXPECT_LE(store->sleepDeferredSignals().size(), HeldSignals<PendingSignal>::kDefaultLimit);
        if (store->pendingSignal()) {
            EXPECT_FALSE(store->pendingSignal()->surfaces.empty());
        }
        if (!store->isSystemAsleepOrLocked() && !store->sleepDeferredSignals().empty()) {
            EXPECT_TRUE(playback.active || store->pendingSignal());
        }
        // What the studio and the record file show is clean and small, whatever the URL held.
        if (const auto& last = store->lastSignal()) {
            if (last->session) {
                EXPECT_LE(last->session->size(), 32u);
            }
            EXPECT_TRUE(clean(last->agentLabel, 256)) << last->agentLabel;
            if (last->warningNote) {
                EXPECT_TRUE(clean(*last->warningNote, 1024)) << *last->warningNote;
            }
        }
        std::set<std::string> ids;
        for (const auto& agent : store->prefs().customAgents) {
            EXPECT_FALSE(agent.id.empty());
            // insert reports false for an id it already has, which catches duplicates.
            EXPECT_TRUE(ids.insert(agent.id).second);
            EXPECT_TRUE(clean(agent.displayName, kMaxNameBytes)) << agent.displayName;
        }
        // Nothing the store holds is lost: the file on disk says what the store says.
        if (i % 100 == 99) {
            const ProPreferences onDisk = loadPreferences(dir.path()).value;
            EXPECT_EQ(onDisk.customAgents.size(), store->prefs().customAgents.size());
            EXPECT_EQ(onDisk.isEnabled, store->prefs().isEnabled);
        }
    }
    // Durations must end up between 300 and 15,000 ms even for nan, 1e308 and -0, and surfaces
    // must be set and filled before a glow reaches the engine.
    for (const auto& call : playback.plays) {
        EXPECT_FALSE(call.options.colors.empty());
        EXPECT_GE(call.options.durationMs, 300);
        EXPECT_LE(call.options.durationMs, 15000);
        ASSERT_TRUE(call.options.surfaces);
        EXPECT_FALSE(call.options.surfaces->empty());
    }
    // The loop above would also pass with no plays, so this makes sure that glows were set up.
    EXPECT_FALSE(playback.plays.empty());
}

} // namespace
