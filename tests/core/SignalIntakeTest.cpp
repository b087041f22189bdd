/*
 * Checks how an incoming link becomes a SignalURL: the scheme and host pick its kind, and the
 * query fills either the signal or the clear request. Each test varies one group of query items
 * and leaves the rest at their defaults. Bad input does not fail the parse as a whole. A field
 * falls back to a default or stays empty, and for events, surfaces and palettes the refused text
 * is kept in a separate field. The last test covers the key that lets a clear request and a signal
 * name the same agent in different spellings.
 */
#include "app/core/SignalIntake.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace vo;

namespace {

using Surfaces = std::vector<AuraSurface>;
using Colors = std::vector<std::string>;

TEST(SignalIntake, HostsAndSchemes) {
    struct Case {
        const char* url;
        SignalURL::Kind kind;
    };
    // Scheme and host ignore case, and an empty host means signal. A near miss such as "signals"
    // is unknown, because the scheme is still ours, while another scheme or a malformed host is
    // foreign. A raw space is fatal in the host but tolerated in the query.
    const Case cases[] = {
        {"vivadozuv://signal", SignalURL::Kind::signal},
        {"VIVADOZUV://SIGNAL?agent=codex", SignalURL::Kind::signal},
        {"vivadozuv://?agent=Codex&event=approval", SignalURL::Kind::signal},
        {"vivadozuv:?agent=codex", SignalURL::Kind::signal},
        {"vivadozuv://clear", SignalURL::Kind::clear},
        {"vivadozuv://Dismiss?src=hook", SignalURL::Kind::clear},
        {"vivadozuv://open", SignalURL::Kind::open},
        {"VivadOzuv://OPEN?agent=codex", SignalURL::Kind::open},
        {"vivadozuv://studio", SignalURL::Kind::studio},
        {"vivadozuv://Studio/", SignalURL::Kind::studio},
        {"vivadozuv://elsewhere?agent=codex", SignalURL::Kind::unknown},
        {"vivadozuv://signals", SignalURL::Kind::unknown},
        {"https://signal?agent=codex", SignalURL::Kind::foreign},
        {"mailto:someone", SignalURL::Kind::foreign},
        {"not a url", SignalURL::Kind::foreign},
        {"vivadozuv://a b/?agent=codex", SignalURL::Kind::foreign},
        {"vivadozuv://[bad?agent=codex", SignalURL::Kind::foreign},
        {"vivadozuv://signal?agent=a b", SignalURL::Kind::signal},
        {"", SignalURL::Kind::foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(parseSignalURL(std::string(c.url)).kind, c.kind);
    }
    // A link without a host must still have its query read, not just get the right kind.
    const auto empty = parseSignalURL(std::string("vivadozuv://?agent=Codex&event=approval")).signal;
    EXPECT_EQ(empty.agentKey, "codex");
    EXPECT_EQ(empty.event, VeskEventKind::approval);
}

// agentKey is the trimmed, lower-cased text, while agent is the built-in it stands for, if there
// is one. The two can differ: "Grok-Build" keeps the key "grok-build" but resolves to cursor.
TEST(SignalIntake, AgentKeyAndBuiltInAgents) {
    struct Case {
        const char* url;
        const char* key;
        std::optional<StudioAgent> agent;
    };
    // A missing or blank agent defaults to hermes. "claude-code" is no built-in here, although the
    // palette item does accept it as an alias of claude.
    const Case cases[] = {
        {"vivadozuv://signal", "hermes", StudioAgent::hermes},
        {"vivadozuv://signal?agent=%20%20", "hermes", StudioAgent::hermes},
        {"vivadozuv://signal?agent=%20Claude%20", "claude", StudioAgent::claude},
        {"vivadozuv://signal?agent=Grok-Build", "grok-build", StudioAgent::cursor},
        {"vivadozuv://signal?agent=grok_build", "grok_build", StudioAgent::cursor},
        {"vivadozuv://signal?agent=claude-code", "claude-code", std::nullopt},
        {"vivadozuv://signal?AGENT=codex", "codex", StudioAgent::codex},
        // The first item of a name wins, even without a value.
        {"vivadozuv://signal?agent&agent=codex", "hermes", StudioAgent::hermes},
        {"vivadozuv://signal?agent=My%20Harness", "my harness", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto s = parseSignalURL(std::string(c.url)).signal;
        EXPECT_EQ(s.agentKey, c.key);
        EXPECT_EQ(s.agent, c.agent);
    }
}

// Words are trimmed and matched without regard to case, and synonyms collapse into three kinds. An
// unknown word leaves event empty instead of defaulting to done, and rejectedEventWord holds it
// trimmed, so " errors " is kept as "errors".
TEST(SignalIntake, EventWords) {
    struct Case {
        const char* value;
        std::optional<VeskEventKind> event;
        const char* rejected;
    };
    const Case cases[] = {
        {"", VeskEventKind::done, ""},
        {"%20", VeskEventKind::done, ""},
        {"finished", VeskEventKind::done, ""},
        {"waiting", VeskEventKind::approval, ""},
        {"%20Needs-Input%20", VeskEventKind::approval, ""},
        {"FAILED", VeskEventKind::error, ""},
        {"banana", std::nullopt, "banana"},
        {"%20errors%20", std::nullopt, "errors"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto s = parseSignalURL("vivadozuv://signal?event=" + std::string(c.value)).signal;
        EXPECT_EQ(s.event, c.event);
        EXPECT_EQ(s.rejectedEventWord, c.rejected);
    }
    // A missing event item behaves like an empty one.
    EXPECT_EQ(parseSignalURL(std::string("vivadozuv://signal")).signal.event, VeskEventKind::done);
}

// A valid list keeps its order, drops repeats and trims each piece. One unknown word voids the
// whole list: "bezel,foo" does not yield bezel alone, and the full text goes to
// unknownSurfaceValue. A blank value counts as not given, so both fields stay empty, but ",," is
// not blank and is reported as unknown.
TEST(SignalIntake, Surfaces) {
    struct Case {
        const char* value;
        std::optional<Surfaces> surfaces;
        std::optional<std::string> unknown;
    };
    const Case cases[] = {
        {"notch,notch,bezel", Surfaces{AuraSurface::notch, AuraSurface::bezel}, std::nullopt},
        {"%20pointer%20,%20window", Surfaces{AuraSurface::pointer, AuraSurface::window}, std::nullopt},
        {"bezel,foo", std::nullopt, std::string("bezel,foo")},
        {",,", std::nullopt, std::string(",,")},
        {"", std::nullopt, std::nullopt},
        {"%20", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto s = parseSignalURL("vivadozuv://signal?surfaces=" + std::string(c.value)).signal;
        EXPECT_EQ(s.surfaces, c.surfaces);
        EXPECT_EQ(s.unknownSurfaceValue, c.unknown);
    }
}

// colors needs at least two valid entries. With fewer it gives way to color, which supplies a
// pair: the colour itself and a lighter one.
TEST(SignalIntake, Colours) {
    struct Case {
        const char* query;
        std::optional<Colors> colors;
    };
    // In the second row, 00f expands to #0000FF. Its lighter partner lifts each 0 channel to 140
    // (8C), 55% of 255, and leaves FF alone, giving #8C8CFF. The third row lists seven colours and
    // keeps the first six, so 456 is dropped. Prefixed hex and eight digits are refused.
    const Case cases[] = {
        {"colors=ff0000", std::nullopt},
        {"colors=ff0000&color=00f", Colors{"#0000FF", "#8C8CFF"}},
        {"colors=f00,0f0,00f,fff,000,123,456",
         Colors{"#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#000000", "#112233"}},
        {"colors=%23abc,,zz,DEF", Colors{"#AABBCC", "#DDEEFF"}},
        {"color=000000", Colors{"#000000", "#8C8C8C"}},
        {"color=0x112233", std::nullopt},
        {"color=11223344", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(parseSignalURL("vivadozuv://signal?" + std::string(c.query)).signal.colors, c.colors);
    }
}

// "agent" is recognized but sets no palette, so both fields stay empty.
TEST(SignalIntake, Palettes) {
    struct Case {
        const char* query;
        std::optional<std::string> palette;
        std::optional<std::string> unknown;
    };
    // Aliases resolve to one ID, as "claude-code" does to "claude". An unknown value is trimmed
    // but keeps its case for reporting. With a usable colour beside it, the unknown palette is not
    // reported at all.
    const Case cases[] = {
        {"palette=claude-code", std::string("claude"), std::nullopt},
        {"palette=%20Codex%20", std::string("codex"), std::nullopt},
        {"palette=agent", std::nullopt, std::nullopt},
        {"palette=custom", std::string("custom"), std::nullopt},
        {"palette=approval", std::string("approval"), std::nullopt},
        {"palette=zzz", std::nullopt, std::string("zzz")},
        {"palette=%20Zzz%20", std::nullopt, std::string("Zzz")},
        {"palette=zzz&color=ff0000", std::nullopt, std::nullopt},
        {"palette=", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto s = parseSignalURL("vivadozuv://signal?" + std::string(c.query)).signal;
        EXPECT_EQ(s.palette, c.palette);
        EXPECT_EQ(s.unknownPaletteValue, c.unknown);
    }
}

// The value is in seconds and is held between 300 and 15000 ms. Numbers out of range are clamped,
// while text that is not a finite number gives no duration.
TEST(SignalIntake, Durations) {
    struct Case {
        const char* value;
        std::optional<int> ms;
    };
    // 14.9996 s is 14999.6 ms and rounds to 15000. The plus in "+4" must survive as a plus: read
    // as a space it would fail, since surrounding spaces are refused here. "1e999" overflows a
    // double and is refused, not clamped like 999.
    const Case cases[] = {
        {"0.1", 300},
        {"2.5", 2500},
        {"999", 15000},
        {"-3", 300},
        {"0", 300},
        {"14.9996", 15000},
        {"+4", 4000},
        {"1e1", 10000},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"%202", std::nullopt},
        {"2%20", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"1e999", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseSignalURL("vivadozuv://signal?duration=" + std::string(c.value)).signal.durationMs, c.ms);
    }
}

TEST(SignalIntake, SessionNameOriginAndDelegation) {
    // Decoded, the session is " run 42/a ": the slash and the inner space go too, leaving
    // "run42a". The name loses its tab, src is matched after trimming and without regard to case,
    // and a blank term counts as absent.
    auto s = parseSignalURL(std::string("vivadozuv://signal?session=%20run%2042/a%20&name=Build%09Bot&src=%20HOOK%20"
                                        "&bundle=%20com.mitchellh.ghostty%20&term=%20&subagent=%20Yes%20"))
                 .signal;
    EXPECT_EQ(s.session, "run42a");
    EXPECT_EQ(s.name, "BuildBot");
    EXPECT_TRUE(s.fromHook);
    EXPECT_EQ(s.bundleIdentifier, "com.mitchellh.ghostty");
    EXPECT_EQ(s.termProgram, std::nullopt);
    EXPECT_TRUE(s.delegated);

    // The session is cut to 32 characters.
    const std::string forty(40, 'a');
    EXPECT_EQ(parseSignalURL("vivadozuv://signal?session=" + forty).signal.session, std::string(32, 'a'));
    // Nothing usable remains of "/ /", so the session is absent, not an empty string.
    EXPECT_EQ(parseSignalURL(std::string("vivadozuv://signal?session=%2F%20%2F")).signal.session, std::nullopt);

    struct Flag {
        const char* query;
        bool delegated;
    };
    // Three item names set the same flag and one true value is enough: "subagent=0" does not veto
    // "delegated=true". "on" and an item without a value do not count as true.
    const Flag flags[] = {
        {"delegated=YES", true}, {"subagent=1", true},  {"delegate=1", true}, {"delegate=0", false},
        {"subagent=on", false},  {"subagent=0", false}, {"subagent", false},  {"subagent=0&delegated=true", true}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.query);
        EXPECT_EQ(parseSignalURL("vivadozuv://signal?" + std::string(f.query)).signal.delegated, f.delegated);
    }
}

// A clear request stores the agent as a match key, not as typed, so "Grok-Build" becomes "cursor"
// here although a signal keeps "grok-build" as its agentKey. Text with no letters or digits to
// build a slug from, such as the check mark, stands for itself, and a blank agent is the same as
// none.
TEST(SignalIntake, ClearRequests) {
    struct Case {
        const char* url;
        bool fromHook;
        std::optional<std::string> agent;
    };
    const Case cases[] = {
        {"vivadozuv://clear", false, std::nullopt},
        {"vivadozuv://dismiss?src=hook&agent=codex", true, std::string("codex")},
        {"vivadozuv://dismiss?src=hook&agent=Grok-Build", true, std::string("cursor")},
        {"vivadozuv://clear?agent=My%20Harness!", false, std::string("my-harness")},
        {"vivadozuv://clear?agent=%E2%9C%93", false, std::string("\xE2\x9C\x93")},
        {"vivadozuv://clear?agent=%20", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parsed = parseSignalURL(std::string(c.url));
        // ASSERT ends the test here, since the clear fields mean nothing for another kind.
        ASSERT_EQ(parsed.kind, SignalURL::Kind::clear);
        EXPECT_EQ(parsed.clear.fromHook, c.fromHook);
        EXPECT_EQ(parsed.clear.agent, c.agent);
    }
}

// A signal stores "my harness" while a clear request stores "my-harness". Comparing match keys is
// what lets the second find the first.
TEST(SignalIntake, AgentMatchKeysAgreeAcrossForms) {
    EXPECT_EQ(agentMatchKey("my harness"), agentMatchKey("my-harness"));
    EXPECT_EQ(agentMatchKey("Grok_Build"), agentMatchKey("cursor"));
    EXPECT_EQ(agentMatchKey(" CODEX "), agentMatchKey("codex"));
    // Without this, a function returning one constant would pass the equalities above.
    EXPECT_NE(agentMatchKey("codex"), agentMatchKey("claude"));
    // Custom harnesses are matched by their own key, never through the engine's agent aliases.
    for (const char* harness : {"OpenAI", "ChatGPT", "Anthropic", "Google", "claude-code", "gemini-cli", "xai"})
        for (const char* agent : {"codex", "claude", "gemini", "cursor"})
            EXPECT_NE(agentMatchKey(harness), agentMatchKey(agent)) << harness << " / " << agent;
}

} // namespace
