#include "app/core/CommandLine.h"

#include <gtest/gtest.h>

namespace vo {

TEST(CommandLine, ReadsEachForm) {
    using K = Command::Kind;
    struct Case {
        std::vector<std::string> args;
        K kind;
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
        {{"trigger", "codex", "Done"}, K::usageError, "", ""},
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
        {{"vivadozuv://a", "vivadozuv://b"}, K::usageError, "", ""},
        {{"vivadozuv://a", "--action", "about"}, K::usageError, "", ""},
    };
    for (const auto& c : cases) {
        Command cmd = parseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(cmd.kind, c.kind) << joined;
        if (c.kind != K::usageError && c.kind != K::help) {
            EXPECT_EQ(cmd.value, c.value) << joined;
            EXPECT_EQ(cmd.event, c.event) << joined;
        } else {
            EXPECT_FALSE(cmd.message.empty()) << joined;
        }
    }
}

} // namespace vo
