/*
 * Checks how parseCommandLine turns arguments into one Command. The kind tells which form was
 * read, value and event carry its operands, and message holds the text for help and usage errors.
 * A link is checked for its scheme and kind already here, while the content of a signal is left to
 * the running instance. Parsing needs no application object, so every case is a plain list of
 * arguments.
 */
#include "app/core/CommandLine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vo {

TEST(CommandLine, ReadsEachForm) {
    using K = Command::Kind;
    struct Case {
        std::vector<std::string> args;
        K kind;
        // Passed on as typed: "Claude Code" keeps its capitals and its space, whereas event words
        // are trimmed and reduced to done, approval or error.
        std::string value;
        std::string event;
    } cases[] = {
        {{}, K::launch, "", ""},
        {{"--version"}, K::version, "", ""},
        {{"vivadozuv://signal?agent=claude&event=done"}, K::url, "vivadozuv://signal?agent=claude&event=done", ""},
        {{"-platform", "xcb", "vivadozuv://studio"}, K::url, "vivadozuv://studio", ""},
        {{"--action", "test-glow"}, K::action, "test-glow", ""},
        {{"trigger", "Claude Code", "approval"}, K::trigger, "Claude Code", "approval"},
        {{"trigger", "codex"}, K::trigger, "codex", "done"},
        // The trigger takes every event word a link takes, and passes on the event it names.
        {{"trigger", "codex", "Done"}, K::trigger, "codex", "done"},
        {{"trigger", "codex", "finished"}, K::trigger, "codex", "done"},
        {{"trigger", "codex", " waiting "}, K::trigger, "codex", "approval"},
        {{"trigger", "codex", "needs-input"}, K::trigger, "codex", "approval"},
        {{"trigger", "codex", "FAILED"}, K::trigger, "codex", "error"},
        {{"trigger", "codex", ""}, K::trigger, "codex", "done"},
        {{"trigger", "codex", "finishd"}, K::usageError, "", ""},
        {{"trigger"}, K::usageError, "", ""},
        {{"--action"}, K::usageError, "", ""},
        {{"trigger", "a", "done", "extra"}, K::usageError, "", ""},
        {{"--help"}, K::help, "", ""},
        {{"vivadozuv://studio", "-h"}, K::help, "", ""},
        {{"--platform", "offscreen", "--action", "about"}, K::action, "about", ""},
        {{"-reverse"}, K::launch, "", ""},
        {{"--action", "bogus"}, K::usageError, "", ""},
        {{"--bogus"}, K::usageError, "", ""},
        {{"-platform"}, K::usageError, "", ""},
        {{"not-a-url"}, K::usageError, "", ""},
        {{"vivadozuv://signal", "vivadozuv://clear"}, K::usageError, "", ""},
        {{"vivadozuv://signal", "--action", "about"}, K::usageError, "", ""},
        {{"--background"}, K::launch, "", ""},
        {{"-platform", "xcb", "--background"}, K::launch, "", ""},
        {{"--background", "vivadozuv://studio"}, K::usageError, "", ""},
        {{"--action", "about", "--background"}, K::usageError, "", ""},
    };
    for (const auto& c : cases) {
        Command cmd = parseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(cmd.kind, c.kind) << joined;
        // The flag is set only for a plain launch. Together with a link or an action it makes a
        // usage error, and the flag must then read false.
        EXPECT_EQ(cmd.background,
                  c.kind == K::launch && std::find(c.args.begin(), c.args.end(), "--background") != c.args.end())
            << joined;
        // For errors and help the operands are left unchecked, but there must be a message to
        // print.
        if (c.kind != K::usageError && c.kind != K::help) {
            EXPECT_EQ(cmd.value, c.value) << joined;
            EXPECT_EQ(cmd.event, c.event) << joined;
        } else {
            EXPECT_FALSE(cmd.message.empty()) << joined;
        }
    }
}

TEST(CommandLine, TheHelpNamesTheBackgroundLaunch) {
    const std::string help = parseCommandLine({"--help"}).message;
    // The newline in the search text requires that the usage line ends right after the option.
    EXPECT_NE(help.find("vivad-ozuv --background\n"), std::string::npos);
    // Includes the line break and the indentation, so reformatting the help text breaks this
    // check.
    EXPECT_NE(help.find("--background\n         starts Vivad Ozuv without opening the studio"), std::string::npos);
}

TEST(CommandLine, LinksThatAreNotOursOrCannotBeReadAreRefusedInOneLine) {
    using K = Command::Kind;
    struct Case {
        const char* link;
        // Case, a trailing slash, user information and a port do not stop a link from being
        // recognised. An unknown kind such as "signl" is refused here, although AppDelegate would
        // accept such a link as a launch by URL and route nothing.
        bool taken;
    } cases[] = {
        {"vivadozuv://signal?agent=claude&event=done", true},
        {"VivadOzuv://Signal?agent=claude", true},
        {"vivadozuv://?agent=claude", true}, // no kind reads as a signal
        {"vivadozuv:signal?agent=claude", true},
        {"vivadozuv://clear?agent=claude", true},
        {"vivadozuv://dismiss", true},
        {"vivadozuv://open", true},
        {"vivadozuv://studio/", true},
        {"vivadozuv://user@signal:1/?agent=x", true},
        // What a readable signal then asks for is the instance's to judge and record.
        {"vivadozuv://signal?event=bogus", true},
        {"vivadozuv://signl?agent=claude&event=done", false},
        {"vivadozuv://settings", false},
        {"vivadozu://signal?agent=claude", false},
        {"http://example.com/", false},
        {"mailto:someone@example.com", false},
    };
    for (const auto& c : cases) {
        const Command cmd = parseCommandLine({c.link});
        if (c.taken) {
            EXPECT_EQ(cmd.kind, K::url) << c.link << ": " << cmd.message;
            // The link is handed on unchanged, capitals included, because reading it in full is
            // left to the receiver.
            EXPECT_EQ(cmd.value, c.link);
            continue;
        }
        EXPECT_EQ(cmd.kind, K::usageError) << c.link;
        // One line that names the link, without the usage text.
        EXPECT_EQ(std::count(cmd.message.begin(), cmd.message.end(), '\n'), 1) << cmd.message;
        // The link is quoted as given, so the user can see which argument was refused.
        EXPECT_NE(cmd.message.find(c.link), std::string::npos) << cmd.message;
    }
    // A long or unprintable link is quoted short and clean.
    const Command odd = parseCommandLine({"vivadozuv://x\x1b[2J" + std::string(300, 'a')});
    EXPECT_EQ(odd.kind, K::usageError);
    // The escape character must not reach the terminal, where it would begin a control sequence.
    EXPECT_EQ(odd.message.find('\x1b'), std::string::npos);
    // The link alone has 13 + 4 + 300 = 317 characters, so a message below 240 proves that the
    // quotation was cut.
    EXPECT_LT(odd.message.size(), 240u);
}

} // namespace vo
