// The link grammar and builder, and that the instance and the command read what the builder writes alike.
#include "app/core/CommandLine.h"
#include "app/core/SignalIntake.h"
#include "app/core/SignalLink.h"

#include <gtest/gtest.h>

using namespace vo;

namespace {

// Names ignore case but are not trimmed, so "signal " fails. Case folding must stay within ASCII:
// the second-to-last byte pair spells a dotted capital I, which must not be taken for a plain i.
// The empty name means signal.
TEST(SignalLink, HostNames) {
    struct Case {
        const char* host;
        std::optional<LinkHost> kind;
    } cases[] = {
        {"", LinkHost::signal},       {"signal", LinkHost::signal},    {"SiGnAl", LinkHost::signal},
        {"clear", LinkHost::clear},   {"dismiss", LinkHost::dismiss},  {"OPEN", LinkHost::open},
        {"studio", LinkHost::studio}, {"signl", std::nullopt},         {"settings", std::nullopt},
        {"signal ", std::nullopt},    {"s\xC4\xB0gnal", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(linkHostFromName(c.host), c.kind) << c.host;
    EXPECT_EQ(linkHostList(), "signal, clear, dismiss, open or studio");
}

// Values are escaped byte by byte as UTF-8. In a list the separating commas stay literal while a
// comma inside a piece becomes %2C, so the reader can tell them apart. verbatimItem skips
// escaping, which leaves a shell expansion intact for the shell to fill in. itemsText starts with
// "&" so it can be appended to a link. builtItems turns that "&" into "?" when the link has no
// items yet, as in the last row.
TEST(SignalLink, Builder) {
    struct Case {
        std::string built;
        std::string expected;
    } cases[] = {
        {signalLink("claude", "done").text(), "vivadozuv://signal?agent=claude&event=done"},
        {signalLink("a b&c=d#e?f/g%", "done").text(),
         "vivadozuv://signal?agent=a%20b%26c%3Dd%23e%3Ff%2Fg%25&event=done"},
        {signalLink("Caf\xC3\xA9", "done").text(), "vivadozuv://signal?agent=Caf%C3%A9&event=done"},
        {signalLink("x", "done").listItem("colors", {"#FFF", "a,b"}).text(),
         "vivadozuv://signal?agent=x&event=done&colors=%23FFF,a%2Cb"},
        {LinkBuilder(LinkHost::clear).text(), "vivadozuv://clear"},
        {LinkBuilder(LinkHost::clear).item("agent", "codex").text(), "vivadozuv://clear?agent=codex"},
        {LinkBuilder().verbatimItem("term", "${TERM_PROGRAM:-}").text(), "vivadozuv://signal?term=${TERM_PROGRAM:-}"},
        {LinkBuilder().item("palette", "grok").itemsText(), "&palette=grok"},
        {LinkBuilder().itemsText(), ""},
        {signalLink("x", "done").builtItems("&palette=grok&name=N").builtItems("").text(),
         "vivadozuv://signal?agent=x&event=done&palette=grok&name=N"},
        {LinkBuilder(LinkHost::open).builtItems("&a=1").text(), "vivadozuv://open?a=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// This check is stricter than the parser. "Signal", an empty host and a raw space in the query are
// all readable as links, but the builder writes none of them, so they are refused here. A percent
// sign must be followed by two hex digits, which rules out "%4" and "%GG".
TEST(SignalLink, BuiltLinksOnly) {
    struct Case {
        const char* link;
        bool built;
    } cases[] = {
        {"vivadozuv://signal?agent=claude&event=done", true},
        {"vivadozuv://signal?agent=caf%C3%A9&colors=%23FFF,%23000", true},
        {"vivadozuv://clear", true},
        {"vivadozuv://signal?agent=a b", false},
        {"vivadozuv://signal?agent=%4", false},
        {"vivadozuv://signal?agent=%GG", false},
        {"vivadozuv://signal?agent=x#y", false},
        {"vivadozuv://Signal?agent=x", false},
        {"vivadozuv://settings?agent=x", false},
        {"vivadozuv://?agent=x", false},
        {"http://signal?agent=x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isBuiltLink(c.link), c.built) << c.link;
}

TEST(SignalLink, InstanceAndCommandReadWhatTheBuilderWrites) {
    using K = SignalURL::Kind;
    // There are five hosts but four kinds, because clear and dismiss read as the same request.
    const std::pair<LinkHost, K> hosts[] = {{LinkHost::signal, K::signal},
                                            {LinkHost::clear, K::clear},
                                            {LinkHost::dismiss, K::clear},
                                            {LinkHost::open, K::open},
                                            {LinkHost::studio, K::studio}};
    for (const auto& [host, kind] : hosts) {
        // The spaces and "&" in the name would split or break the query if the builder left them
        // bare.
        const std::string link = LinkBuilder(host).item("agent", "Roo Code & co").text();
        EXPECT_EQ(parseSignalURL(link).kind, kind) << link;
        // The command line must take the whole link as one argument and treat it as a URL,
        // whichever host it has.
        EXPECT_EQ(parseCommandLine({link}).kind, Command::Kind::url) << link;
    }
    // The agent comes back lower-cased because it serves as a key, while the name is display text
    // and must return exactly as given, with its case, "=" and "&".
    const SignalURL read = parseSignalURL(signalLink("Roo Code & co", "approval").item("name", "Ünï=1&x").text());
    EXPECT_EQ(read.signal.agentKey, "roo code & co");
    EXPECT_EQ(read.signal.event, VeskEventKind::approval);
    EXPECT_EQ(read.signal.name, "Ünï=1&x");
    const SignalURL cleared = parseSignalURL(LinkBuilder(LinkHost::clear).item("agent", "codex").text());
    EXPECT_EQ(cleared.clear.agent, "codex");
}

} // namespace
