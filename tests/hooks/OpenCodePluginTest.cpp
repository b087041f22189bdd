// The OpenCode plug-in: the editor that writes it, and the plug-in itself run by node with fake OpenCode events
// and a fake opener.
#include "EditorTestSupport.h"
#include "app/hooks/OpenCodePlugin.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace vo;
using namespace vo::AgentHookEditors;
using Kind = HookEditResult::Kind;
namespace fs = std::filesystem;

namespace {

// A closing newline adds no empty entry, so "a\nb\n" gives two strings and an empty text gives
// none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A folder with an executable fake opener that logs its arguments, one call per line.
struct FakeOpener {
    // Must stay the first member, because the initialisers of script and log build their paths
    // from it.
    test::TempDir dir;
    fs::path script = dir / "opener";
    fs::path log = dir / "opened.log";
    // This initialiser takes the place of the member's default, so the file gets the name a test
    // asks for. The name matters when the program is looked up on PATH, as xdg-open is.
    FakeOpener(const std::string& name = "opener") : script(dir / name) {
        test::writeFile(script, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + log.string() + "\"\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    // The script creates the log on its first call, so a missing file means the opener never ran.
    std::vector<std::string> calls() const {
        return fs::exists(log) ? lines(test::readFile(log)) : std::vector<std::string>{};
    }
};

// Generates the plug-in for the given binary path, saves it in the folder and has node run the
// harness on it with the named scenario. The binary need not exist, which is how a test reaches
// the fallback opener.
test::ProcessOutput runPlugin(const std::string& appBinary, const std::string& scenario, QStringList env,
                              const fs::path& folder) {
    // The .mjs ending makes node load the file as an ES module, whatever package settings surround
    // it.
    const fs::path plugin = folder / "vivad-ozuv-app.mjs";
    test::writeFile(plugin, openCodePluginText(StudioAgent::opencode, appBinary));
    return test::runProcess(test::kNode,
                            {QString::fromStdString(std::string(VO_TEST_DATA_DIR) + "/opencode-harness.mjs"),
                             QString::fromStdString(plugin.string()), QString::fromStdString(scenario)},
                            {}, env);
}

// Every variable that would mark OpenCode as running inside another agent tool, cleared.
QStringList cleanEnvironment() {
    // An entry with nothing after the equals sign gives the variable an empty value. The space and
    // ampersand in the bundle value have to arrive as %20 and %26, or the ampersand would start a
    // new query item.
    return {"ANTIGRAVITY_AGENT=",  "ANTIGRAVITY_CONVERSATION_ID=",
            "CLAUDECODE=",         "CLAUDE_CODE_ENTRYPOINT=",
            "CODEX_THREAD_ID=",    "CODEX_SANDBOX=",
            "CURSOR_AGENT=",       "HERMES_SESSION_ID=",
            "HERMES_DELEGATED=",   "__CFBundleIdentifier=com.example.term x&y",
            "TERM_PROGRAM=ghostty"};
}

// Builds a whole log line as FakeOpener writes it, so the leading 1 is the argument count. The
// bundle and term values match cleanEnvironment() and must change together with it.
std::string url(const std::string& event, bool subagent = false) {
    return "1|vivadozuv://signal?agent=opencode&event=" + event +
           "&src=hook&bundle=com.example.term%20x%26y&term=ghostty" + (subagent ? "&subagent=1" : "");
}

} // namespace

TEST(OpenCodePlugin, EditorWritesOnlyItsOwnFile) {
    const std::string app = "/opt/vivad-ozuv/bin/vivad-ozuv";
    const std::string plugin = openCodePluginText(StudioAgent::opencode, app);
    ASSERT_TRUE(
        plugin.starts_with("// Managed by Vivad Ozuv\n// Remove: Vivad Ozuv → Agents → OpenCode → Disconnect\n"));
    EXPECT_NE(plugin.find("const AGENT = \"opencode\";"), std::string::npos);
    EXPECT_NE(plugin.find("const APP = \"/opt/vivad-ozuv/bin/vivad-ozuv\";"), std::string::npos);
    EXPECT_EQ(plugin.find("/usr/bin/open"), std::string::npos);
    // The generated text has to pass the ownership check itself, since the editor tells its own
    // file from a foreign one by content.
    EXPECT_TRUE(isOwnHookCommand(plugin, StudioAgent::opencode));

    const std::string conflict = "OpenCode already has a plugin named vivad-ozuv-app.js that Vivad Ozuv did not write. "
                                 "It was left untouched.";
    struct Row {
        const char* name;
        std::optional<std::string> input;
        Kind kind;
    };
    // Ownership does not hang on the header alone: the URL template, a signal URL or a hook call
    // for opencode each make the file ours. The same hook call for claude does not, so that file
    // is a conflict. Blank text counts like a missing file.
    const Row rows[] = {
        {"no file", std::nullopt, Kind::updated},
        {"blank lines", "\n \n\t\n", Kind::updated},
        {"current plug-in", plugin, Kind::unchanged},
        {"older own plug-in", "// Managed by Vivad Ozuv\nexport const X = 1;\n", Kind::updated},
        {"only the URL template", "const u = `vivadozuv://signal?agent=${AGENT}&event=done`;", Kind::updated},
        {"runs our hook script", "exec('~/.vivad-ozuv/hook opencode done')", Kind::updated},
        {"another application's URL", "open('vivadozuv://signal?agent=opencode')", Kind::updated},
        {"foreign plug-in", "export const Mine = async () => ({});\n", Kind::conflict},
        {"names another tool's hook", "exec('~/.vivad-ozuv/hook claude done')", Kind::conflict},
        {"the plug-in written for another binary", openCodePluginText(StudioAgent::opencode, "/usr/bin/vivad-ozuv"),
         Kind::updated},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = applyOpenCodePlugin(row.input, StudioAgent::opencode, app);
        switch (row.kind) {
        // The result is the complete current plug-in for every such row: old content is replaced,
        // not merged.
        case Kind::updated: EXPECT_EQ(result, HookEditResult::updated(plugin)); break;
        // Dereferences the input, so a row marked unchanged must supply one.
        case Kind::unchanged: EXPECT_EQ(result, HookEditResult::unchanged(*row.input)); break;
        default: EXPECT_EQ(result, HookEditResult::conflict(conflict)); break;
        }
    }
}

TEST(OpenCodePlugin, RemovalDeletesOnlyOurOwnFile) {
    const std::string plugin = openCodePluginText(StudioAgent::opencode, "");
    EXPECT_EQ(removeHook(plugin, StudioAgent::opencode), HookEditResult::deleteFile());
    // A blank file is neither ours to delete nor a conflict, so it stays as it is; a missing file
    // gives the same outcome with empty text.
    EXPECT_EQ(removeHook(std::string("  \n"), StudioAgent::opencode), HookEditResult::unchanged("  \n"));
    EXPECT_EQ(removeHook(std::nullopt, StudioAgent::opencode), HookEditResult::unchanged(""));
    EXPECT_EQ(removeHook(std::string("export const Mine = 1;"), StudioAgent::opencode),
              HookEditResult::conflict("OpenCode's vivad-ozuv-app.js was not written by Vivad Ozuv, so it was left "
                                       "untouched."));
}

TEST(OpenCodePlugin, SignalsForOpenCodeEvents) {
    FakeOpener opener;
    // The fake opener stands where the application binary would be, so each signal the plug-in
    // sends ends up in the log.
    const auto run = runPlugin(opener.script.string(), "events", cleanEnvironment(), opener.dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Vectors compare in order and length, so a dropped, repeated or reordered signal among these
    // fourteen fails the test.
    EXPECT_EQ(opener.calls(),
              (std::vector<std::string>{url("error"), url("error"), url("done"), url("done"), url("error"), url("done"),
                                        url("done", true), url("done", true), url("done", true), url("done"),
                                        url("done"), url("approval"), url("approval"), url("done")}));
}

TEST(OpenCodePlugin, InsideAnotherAgentToolEveryDoneIsASubagent) {
    FakeOpener opener;
    QStringList env = cleanEnvironment();
    // CLAUDECODE is now listed twice, first empty and then 1, so the test needs the later entry to
    // win.
    env << "CLAUDECODE=1";
    const auto run = runPlugin(opener.script.string(), "orchestrated", env, opener.dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the done signal carries the subagent mark; an error is reported the same way as outside
    // another tool.
    EXPECT_EQ(opener.calls(), (std::vector<std::string>{url("done", true), url("error")}));
}

TEST(OpenCodePlugin, FallsBackToTheDesktopOpenerAndFindsTheLauncher) {
    // The application binary is gone: the plug-in uses xdg-open (here a fake one first on PATH).
    FakeOpener xdg("xdg-open");
    QStringList env = cleanEnvironment();
    // The old entries go first, so that each variable appears once in the list, with the empty
    // value added below.
    env.removeIf(
        [](const QString& item) { return item.startsWith("__CFBundleIdentifier") || item.startsWith("TERM_PROGRAM"); });
    env << "__CFBundleIdentifier="
        << "TERM_PROGRAM="
        << "PATH=" + QString::fromStdString(xdg.dir.path().string()) + ":/usr/bin:/bin";
    const auto run = runPlugin((xdg.dir / "missing-binary").string(), "orchestrated", env, xdg.dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto calls = xdg.calls();
    // Stops here on a wrong count, because calls[0] would be out of range on an empty log.
    ASSERT_EQ(calls.size(), 2u);
    // Without the variables, the bundle item names the launching process (encoded) and the term item is empty.
    const std::string prefix = "1|vivadozuv://signal?agent=opencode&event=done&src=hook&bundle=";
    ASSERT_TRUE(calls[0].starts_with(prefix)) << calls[0];
    const std::string rest = calls[0].substr(prefix.size());
    // Ending right after the equals sign shows two things: the term is empty, and no subagent item
    // follows it.
    EXPECT_TRUE(rest.ends_with("&term=")) << rest;
    const std::string bundle = rest.substr(0, rest.find('&'));
    // These are the characters a URL leaves unescaped, plus the percent sign of the escapes, so a
    // raw space or slash fails.
    EXPECT_EQ(bundle.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos)
        << bundle;
}
