// The edit guard: no editor may write a configuration whose meaning changed beyond the application's own entry.
// The fixture files under data/guard are real-shaped configuration files with the shapes that line-based editing
// gets wrong; each is connected and disconnected through the real flows and judged by Python's parsers.
#include "EditorTestSupport.h"
#include "RealEditorsHome.h"
#include "app/hooks/CodexNotifyEditor.h"
#include "app/hooks/ConfigFiles.h"
#include "app/hooks/EditGuard.h"
#include "app/hooks/HermesYamlEditor.h"
#include "app/hooks/HookBridgeFlows.h"
#include "app/hooks/JsonHookEditors.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vo {
namespace {

namespace fs = std::filesystem;
using namespace AgentHookEditors;
using BridgeKind = HookBridgeResult::Kind;

using Home = test::RealEditorsHome;

enum class Format { json, toml, yaml };

std::string withoutBOM(std::string text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

// The document as Python reads it, printed as canonical JSON (every YAML document of the stream).
test::ProcessOutput judge(Format format, const std::string& text) {
    switch (format) {
    case Format::json: return test::pythonJSON(withoutBOM(text));
    case Format::toml: return test::pythonTOML(withoutBOM(text));
    case Format::yaml:
        return test::runProcess(test::kPython,
                                {"-c", "import json,sys,yaml; d=list(yaml.safe_load_all(sys.stdin.read())); "
                                       "print(json.dumps(d, sort_keys=True, separators=(',',':'), "
                                       "ensure_ascii=False, default=str))"},
                                withoutBOM(text));
    }
    return {};
}

struct GuardCase {
    const char* file; // under data/guard
    StudioAgent agent;
    Format format;
    // What connecting does: connected (and disconnecting gives the original back), or a refusal that leaves the
    // file untouched.
    BridgeKind connectResult;
    const char* refusalText = nullptr; // the refusal's message, when it is a fixed text
};

const char* kCodexConflict =
    "Codex already has its own notify hook. Vivad Ozuv will not overwrite it. Use Ask Zovaz to add the glow by hand.";

const GuardCase kGuardCases[] = {
    {"codex-multiline-basic.toml", StudioAgent::codex, Format::toml, BridgeKind::connected},
    {"codex-multiline-literal.toml", StudioAgent::codex, Format::toml, BridgeKind::connected},
    {"codex-multiline-array.toml", StudioAgent::codex, Format::toml, BridgeKind::connected},
    {"codex-inline-table.toml", StudioAgent::codex, Format::toml, BridgeKind::connected},
    {"codex-bom.toml", StudioAgent::codex, Format::toml, BridgeKind::connected},
    {"codex-quoted-foreign-notify.toml", StudioAgent::codex, Format::toml, BridgeKind::conflict, kCodexConflict},
    {"codex-single-quoted-foreign-notify.toml", StudioAgent::codex, Format::toml, BridgeKind::conflict, kCodexConflict},
    {"codex-unparseable.toml", StudioAgent::codex, Format::toml, BridgeKind::malformedFile},
    {"hermes-quoted-hooks.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-single-quoted-keys.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-bom.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-document-end.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-second-document.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-block-scalar.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-anchors.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::connected},
    {"hermes-flow-hooks.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::malformedFile},
    {"hermes-unparseable.yaml", StudioAgent::hermes, Format::yaml, BridgeKind::malformedFile},
    {"claude-bom.json", StudioAgent::claude, Format::json, BridgeKind::connected},
    {"claude-foreign-stop.json", StudioAgent::claude, Format::json, BridgeKind::connected},
    {"claude-huge-integer.json", StudioAgent::claude, Format::json, BridgeKind::malformedFile},
    {"claude-repeated-key.json", StudioAgent::claude, Format::json, BridgeKind::malformedFile},
};

fs::path configFile(const Home& home, StudioAgent agent) {
    switch (agent) {
    case StudioAgent::codex: return home.tmp.path() / ".codex" / "config.toml";
    case StudioAgent::hermes: return home.tmp.path() / ".hermes" / "config.yaml";
    default: return home.tmp.path() / ".claude" / "settings.json";
    }
}

TEST(EditGuard, FixturesRoundTripOrStayUntouched) {
    for (const auto& fixture : kGuardCases) {
        SCOPED_TRACE(fixture.file);
        const std::string original = test::readFile(fs::path(VO_TEST_DATA_DIR) / "guard" / fixture.file);
        Home home;
        const fs::path file = configFile(home, fixture.agent);
        fs::create_directories(file.parent_path());
        test::writeFile(file, original);

        const HookBridgeResult connected = home.connect(fixture.agent);
        ASSERT_EQ(connected.kind, fixture.connectResult) << connected.message;
        if (fixture.connectResult != BridgeKind::connected) {
            if (fixture.refusalText) {
                EXPECT_EQ(connected.message, fixture.refusalText);
            }
            EXPECT_EQ(test::readFile(file), original);
            EXPECT_FALSE(fs::exists(backupURLFor(file)));
            continue;
        }
        // The wired file is valid for an independent reader and carries the hook.
        const std::string wired = test::readFile(file);
        const auto wiredDocument = judge(fixture.format, wired);
        ASSERT_EQ(wiredDocument.exitCode, 0) << wired << wiredDocument.err;
        EXPECT_NE(wiredDocument.out.find(".vivad-ozuv/hook"), std::string::npos) << wiredDocument.out;
        if (original.starts_with("\xEF\xBB\xBF") && fixture.format != Format::json) {
            EXPECT_TRUE(wired.starts_with("\xEF\xBB\xBF"));
        }

        ASSERT_EQ(home.disconnect(fixture.agent).kind, BridgeKind::disconnected);
        const auto before = judge(fixture.format, original);
        const auto after = judge(fixture.format, test::readFile(file));
        ASSERT_EQ(before.exitCode, 0) << before.err;
        ASSERT_EQ(after.exitCode, 0) << test::readFile(file) << after.err;
        EXPECT_EQ(after.out, before.out);
    }
}

TEST(EditGuard, RefusesAnEditThatChangesMoreThanOurEntry) {
    const std::string label = "Codex's config.toml";
    const std::string conflict = guardRefusalMessage(label);
    struct Case {
        ConfigFormat format;
        std::optional<std::string> input;
        std::string output;
        bool passes;
    };
    const std::string own = "notify = [\"/bin/sh\", \"-c\", \"~/.vivad-ozuv/hook codex done\", \"--\"]\n";
    const Case cases[] = {
        // TOML: our notify added or replaced passes; notify inside the user's table, a changed value, a lost key
        // or a text that no longer parses does not.
        {ConfigFormat::toml, std::nullopt, own, true},
        {ConfigFormat::toml, "a = 1\n[t]\nb = 2\n", "a = 1\n" + own + "[t]\nb = 2\n", true},
        {ConfigFormat::toml, "a = 1\n[t]\nb = 2\n", "a = 1\n[t]\nb = 2\n" + own, false},
        {ConfigFormat::toml, "a = 1\n", "a = 2\n" + own, false},
        {ConfigFormat::toml, "a = 1\nb = 2\n", "a = 1\n" + own, false},
        {ConfigFormat::toml, "a = 1\n", "a = 1\n" + own + own, false},
        {ConfigFormat::toml, "d = 1979-05-27\n", "d = \"1979-05-27\"\n" + own, false},
        {ConfigFormat::toml, "x = nan\n", "x = nan\n" + own, true},
        {ConfigFormat::toml, "notify = [\"say\"]\n", own, false},
        // YAML: a second hooks key, content after the document end, a changed user entry.
        {ConfigFormat::yaml, "model: x\n",
         "model: x\nhooks:\n  on_session_end:\n    - command: ~/.vivad-ozuv/hook hermes done\n", true},
        {ConfigFormat::yaml, "\"hooks\":\n  a:\n    - command: mine\n",
         "\"hooks\":\n  a:\n    - command: mine\nhooks:\n  b:\n    - command: ~/.vivad-ozuv/hook hermes done\n", false},
        {ConfigFormat::yaml, "model: x\n...\n", "model: x\n...\nhooks: {}\n", false},
        {ConfigFormat::yaml, "hooks:\n  a:\n    - command: mine\n", "hooks:\n  a:\n    - command: yours\n", false},
        {ConfigFormat::yaml, "hooks:\n  a:\n    - command: ~/.vivad-ozuv/hook hermes done\n", "hooks:\n", true},
        // JSON: our entry and the groups it needs pass; a user's value does not.
        {ConfigFormat::json, "{\"a\": 1}",
         "{\"a\": 1, \"hooks\": {\"Stop\": [{\"hooks\": [{\"command\": \"~/.vivad-ozuv/hook claude done\"}]}]}}", true},
        {ConfigFormat::json, "{\"a\": 1}", "{\"a\": 1.5, \"hooks\": {}}", false},
        {ConfigFormat::json, "{\"hooks\": {\"Stop\": [{\"matcher\": \"x\", \"hooks\": [{\"command\": \"say\"}]}]}}",
         "{\"hooks\": {\"Stop\": [{\"matcher\": \"x\", \"hooks\": []}]}}", false},
        // Outside the hook block even a value that names our hook is the user's.
        {ConfigFormat::json, "{\"allow\": [\"Bash(~/.vivad-ozuv/hook claude done)\"]}", "{\"allow\": []}", false},
        {ConfigFormat::json, "{}",
         "{\"version\": 1, \"hooks\": {\"stop\": [{\"command\": \"~/.vivad-ozuv/hook cursor done\"}]}}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.value_or("(none)") + " → " + c.output);
        const HookEditResult result = guardedEdit(c.format, c.input, HookEditResult::updated(c.output), label);
        // Not "its own hook": the refusal says what is really wrong, and nothing is written.
        EXPECT_EQ(result, c.passes ? HookEditResult::updated(c.output) : HookEditResult::malformed(conflict));
    }
    // Results other than a new text pass as they are.
    EXPECT_EQ(guardedEdit(ConfigFormat::toml, std::string("a ="), HookEditResult::malformed("m"), label),
              HookEditResult::malformed("m"));
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A configuration too deep or too large once its aliases are expanded cannot be checked, and the user is told so,
// not that the tool has a hook of its own.
TEST(EditGuard, ConfigurationsThatCannotBeReadAreReportedAsSuch) {
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    for (char level = 'b'; level <= 'g'; ++level) {
        const std::string previous(1, char(level - 1));
        bomb += std::string(1, level) + ": &" + std::string(1, level) + " [";
        for (int i = 0; i < 10; ++i) bomb += (i ? ", *" : "*") + previous;
        bomb += "]\n";
    }
    struct Case {
        const char* name;
        HookEditResult result;
        std::string label;
    };
    const Case cases[] = {
        {"deep TOML", applyCodexNotify("x = " + nested(2000) + "\n", StudioAgent::codex), "Codex's config.toml"},
        {"deep YAML", applyHermesHooks("x: " + nested(600) + "\n"), "Hermes' config.yaml"},
        {"YAML alias bomb", applyHermesHooks(bomb), "Hermes' config.yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, HookEditResult::malformed(unreadableConfigMessage(c.label)));
        EXPECT_NE(c.result.text.find("could not read"), std::string::npos);
    }
}

TEST(EditGuard, DeeplyNestedJsonIsMalformedNotACrash) {
    // A hundred thousand levels would overflow the stack wherever the document is written or compared.
    for (const std::size_t depth : {std::size_t(513), std::size_t(100000)}) {
        const std::string text = "{\"x\": " + nested(depth - 1) + "}";
        EXPECT_EQ(parseJSONObject(text), std::nullopt) << depth;
        EXPECT_EQ(applyGroupedHooks(text, StudioAgent::claude, claudeCodeEvents()).kind,
                  HookEditResult::Kind::malformed);
        EXPECT_EQ(removeGroupedHooks(text, StudioAgent::claude, claudeCodeEvents()).kind,
                  HookEditResult::Kind::malformed);
    }
    const std::string deepest = "{\"x\": " + nested(511) + "}";
    EXPECT_NE(parseJSONObject(deepest), std::nullopt);
    EXPECT_EQ(applyGroupedHooks(deepest, StudioAgent::claude, claudeCodeEvents()).kind, HookEditResult::Kind::updated);

    // The other formats' readers stop as early: deep nesting, and aliases that stand for a huge tree.
    EXPECT_EQ(meaningWithoutOwnEntries(ConfigFormat::toml, "a = " + nested(100000) + "\n"), std::nullopt);
    EXPECT_EQ(meaningWithoutOwnEntries(ConfigFormat::yaml, "a: " + nested(100000) + "\n"), std::nullopt);
    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    for (char name = 'b'; name <= 'h'; ++name) {
        const char previous = static_cast<char>(name - 1);
        bomb += std::string(1, name) + ": &" + name + " [";
        for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", *" : "*") + previous;
        bomb += "]\n";
    }
    EXPECT_EQ(meaningWithoutOwnEntries(ConfigFormat::yaml, bomb), std::nullopt);
    EXPECT_NE(meaningWithoutOwnEntries(ConfigFormat::yaml, "a: &a [x]\nb: *a\n"), std::nullopt);

    // The launch resync meets the same file at every start: it must pass over it quietly.
    Home home;
    const fs::path file = home.tmp.path() / ".claude" / "settings.json";
    fs::create_directories(file.parent_path());
    const std::string hostile = "{\"hooks\": {\"Stop\": [{\"hooks\": [{\"command\": \"~/.vivad-ozuv/hook claude "
                                "done\"}]}]}, \"x\": " +
                                nested(100000) + "}";
    test::writeFile(file, hostile);
    AgentHookBridge::resyncConnectedHooks(home.ctx, {"claude"});
    EXPECT_EQ(test::readFile(file), hostile);
    EXPECT_EQ(home.connect(StudioAgent::claude).kind, BridgeKind::malformedFile);
}

TEST(EditGuard, LaunchResyncNeverWritesWhatTheGuardRefuses) {
    // An own notify sits above a table whose multi-line string holds lines that look like headers and keys.
    Home home;
    const fs::path file = home.tmp.path() / ".codex" / "config.toml";
    fs::create_directories(file.parent_path());
    const std::string old = "notify = [\"/bin/sh\", \"-c\", \"~/.vivad-ozuv/hook codex done\", \"--\"]\n"
                            "text = \"\"\"\n[x]\nnotify = 1\n\"\"\"\n";
    test::writeFile(file, old);
    AgentHookBridge::resyncConnectedHooks(home.ctx, {"codex"});
    const std::string resynced = test::readFile(file);
    EXPECT_EQ(resynced.find("notify = [\"/bin/sh\""), 0u);
    EXPECT_NE(resynced.find("text = \"\"\"\n[x]\nnotify = 1\n\"\"\"\n"), std::string::npos);
    EXPECT_EQ(test::pythonTOML(resynced).exitCode, 0);

    // A Hermes file that no YAML reader accepts is left exactly as it is.
    const fs::path hermes = home.tmp.path() / ".hermes" / "config.yaml";
    fs::create_directories(hermes.parent_path());
    const std::string broken = "hooks:\n  on_session_end:\n    - command: ~/.vivad-ozuv/hook hermes\nmodel: [x\n";
    test::writeFile(hermes, broken);
    AgentHookBridge::resyncConnectedHooks(home.ctx, {"hermes"});
    EXPECT_EQ(test::readFile(hermes), broken);
}

} // namespace
} // namespace vo
