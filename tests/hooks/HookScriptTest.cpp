#include "app/hooks/HookCatalogue.h"
#include "app/hooks/HookHelper.h"

#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// A home folder with the hook installed, opening its URLs with a fake application that records them.
class HookScript : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.home = tmp_.path() / "home";
        fs::create_directories(ctx_.home);
        binDir_ = tmp_.path() / "bin dir";
        fs::create_directories(binDir_);
        ctx_.appBinary = binDir_ / "it's vivad-ozuv";
        writeOpener(ctx_.appBinary, 0);
        ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx_));
    }

    fs::path recordFile() const { return tmp_.path() / "opened.txt"; }

    // An opener that records its arguments (their number first) and exits with `status`.
    void writeOpener(const fs::path& p, int status) {
        writeFile(p, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + recordFile().string() + ".tmp' && mv '" +
                         recordFile().string() + ".tmp' '" + recordFile().string() + "'\nexit " +
                         std::to_string(status) + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }

    struct Run {
        int exitCode = -1;
        QByteArray out;
    };

    // What becomes of the hook's standard input once `input` is written: closed, as tools do; kept open until the
    // hook has finished, as a tool that never closes it; or no standard input at all (descriptor 0 closed).
    enum class InputEnd { closed, keptOpen, none };

    // Runs the hook; `input` is what the tool writes on its standard input.
    Run run(const QStringList& args, const std::map<QString, QString>& env = {}, bool withSystemPath = true,
            const QString& shell = "/bin/sh", const QByteArray& input = {}, InputEnd end = InputEnd::closed) {
        QProcess p;
        QProcessEnvironment e;
        e.insert("HOME", QString::fromStdString(ctx_.home.string()));
        e.insert("PATH", withSystemPath ? QStringLiteral("/usr/bin:/bin") : QStringLiteral("/nonexistent"));
        for (const auto& [k, v] : env) e.insert(k, v);
        p.setProcessEnvironment(e);
        if (end == InputEnd::none) p.setChildProcessModifier([] { ::close(0); });
        p.start(shell, QStringList{QString::fromStdString(AgentHookBridge::hookScriptURL(ctx_).string())} + args);
        if (!input.isEmpty()) p.write(input);
        if (end != InputEnd::keptOpen) p.closeWriteChannel();
        // Generous: a standard input kept open costs the hook its 2 s bound.
        EXPECT_TRUE(p.waitForFinished(end == InputEnd::keptOpen ? 15000 : 5000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
    }

public:
    // The URL the fake opener received, waiting for the background opener; none when nothing arrived.
    std::optional<std::string> openedURL(int waitMs = 3000) {
        if (!test::waitUntil([&] { return fs::exists(recordFile()); }, waitMs)) return std::nullopt;
        std::string text = readFile(recordFile());
        fs::remove(recordFile());
        auto nl = text.find('\n');
        EXPECT_EQ(text.substr(0, nl), "1") << "the opener gets exactly one argument: " << text;
        std::string url = text.substr(nl + 1);
        if (!url.empty() && url.back() == '\n') url.pop_back();
        return url;
    }

protected:
    test::TempDir tmp_;
    HookBridgeContext ctx_;
    fs::path binDir_;
};

// Everything but the bundle, which names whatever runs the test; the bundle must be encoded. Split by hand:
// std::regex recurses once per character and overflows the stack on the long values some tests send.
void expectSignal(const std::string& url, const std::string& head, const std::string& term) {
    const std::size_t bundle = url.rfind("&bundle=");
    ASSERT_NE(bundle, std::string::npos) << url;
    const std::size_t termAt = url.find("&term=", bundle);
    ASSERT_NE(termAt, std::string::npos) << url;
    const std::string encoded = url.substr(bundle + 8, termAt - bundle - 8);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._~%-"),
              std::string::npos)
        << encoded;
    EXPECT_EQ(url.substr(0, bundle), head);
    EXPECT_EQ(url.substr(termAt + 6), term);
}

TEST_F(HookScript, SendsTheSignalOfEveryToolAndEvent) {
    for (StudioAgent agent : kHookAgents) {
        for (const char* event : {"done", "approval", "error"}) {
            const std::string tool(hookAgentKey(agent));
            Run r = run({QString::fromStdString(tool), event}, {{"TERM_PROGRAM", "vscode"}});
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            auto url = openedURL();
            ASSERT_TRUE(url) << tool << " " << event;
            expectSignal(*url, "vivadozuv://signal?agent=" + tool + "&event=" + event + "&src=hook", "vscode");
        }
    }
}

TEST_F(HookScript, ClearUsesTheClearHost) {
    Run r = run({"hermes", "clear"});
    EXPECT_EQ(r.exitCode, 0);
    auto url = openedURL();
    ASSERT_TRUE(url);
    expectSignal(*url, "vivadozuv://clear?agent=hermes&src=hook", "");
}

TEST_F(HookScript, RefusesWrongArgumentsQuietly) {
    const QStringList cases[] = {{},
                                 {"claude"},
                                 {"Claude", "done"},
                                 {"claude", "Done"},
                                 {"claude", "finished"},
                                 {"../claude", "done"},
                                 {"a&b", "done"},
                                 {"claude done", "done"},
                                 {"", "done"},
                                 {QString(65, 'a'), "done"}};
    for (const auto& args : cases) {
        Run r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(openedURL(300), std::nullopt) << args.join(' ').toStdString();
    }
}

TEST_F(HookScript, CodexNotificationTextIsNeverUsed) {
    const fs::path marker = tmp_.path() / "pwned";
    const QString hostile =
        QString::fromStdString(R"({"type":"agent-turn-complete","x":"$(touch )" + marker.string() + R"() `touch )" +
                               marker.string() + R"(`; touch )" + marker.string() + "\"}");
    Run r = run({"codex", "done", hostile});
    EXPECT_EQ(r.exitCode, 0);
    auto url = openedURL();
    ASSERT_TRUE(url);
    expectSignal(*url, "vivadozuv://signal?agent=codex&event=done&src=hook", "");
    EXPECT_FALSE(fs::exists(marker));
}

// Payloads in the shapes the tools hand their hooks: Codex's JSON as the note after the event, Gemini CLI's and
// Claude Code's JSON on standard input. A "done" goes out only for a user's turn that ended well.
TEST_F(HookScript, TellsTheTurnsOutcomeFromTheToolsOwnPayload) {
    struct Case {
        const char* tool;
        const char* fixture; // under data/payloads
        bool onStdin;
        const char* sent; // the event that goes out; nullptr: nothing
    };
    const Case cases[] = {
        {"codex", "codex-user-turn.json", false, "done"},
        {"codex", "codex-title-request.json", false, nullptr},
        {"codex", "codex-user-turn-about-titles.json", false, "done"},
        {"codex", "codex-user-turn-no-message.json", false, "done"},
        {"codex", "codex-other-notification.json", false, nullptr},
        // Captured from Codex 0.177.3's terminal UI (against a fake model server): a session's first turn, and the
        // title request Codex's background title generation notifies right after it.
        {"codex", "codex-0.177-user-turn.json", false, "done"},
        {"codex", "codex-0.177-title-request.json", false, nullptr},
        {"gemini", "gemini-after-agent-answered.json", true, "done"},
        {"gemini", "gemini-after-agent-failed.json", true, "error"},
        {"gemini", "gemini-after-agent-answer-with-quotes.json", true, "done"},
        {"claude", "claude-stop.json", true, "done"},
        // Captured from Gemini CLI 0.72.0 and Claude Code 2.1.349 (against fake model servers); the failed turn
        // from Gemini's terminal UI with the model server answering 400.
        {"gemini", "gemini-0.72-after-agent-answered.json", true, "done"},
        {"gemini", "gemini-0.72-after-agent-failed.json", true, "error"},
        {"claude", "claude-2.1-stop.json", true, "done"},
    };
    for (const QString& shell : {QStringLiteral("/bin/sh"), QStringLiteral("/bin/bash")}) {
        for (const Case& c : cases) {
            const QByteArray payload =
                QByteArray::fromStdString(readFile(fs::path(VO_TEST_DATA_DIR) / "payloads" / c.fixture));
            QStringList args{c.tool, "done"};
            if (!c.onStdin) args << QString::fromUtf8(payload.trimmed());
            Run r = run(args, {}, true, shell, c.onStdin ? payload : QByteArray());
            EXPECT_EQ(r.exitCode, 0) << c.fixture;
            EXPECT_TRUE(r.out.isEmpty()) << c.fixture;
            const auto url = openedURL(c.sent ? 3000 : 500);
            if (!c.sent) {
                EXPECT_EQ(url, std::nullopt) << c.fixture;
                continue;
            }
            ASSERT_TRUE(url) << c.fixture << " " << shell.toStdString();
            expectSignal(*url, std::string("vivadozuv://signal?agent=") + c.tool + "&event=" + c.sent + "&src=hook",
                         "");
        }
    }
}

// Whatever a tool hands over, the hook keeps the event it was given unless the payload clearly says otherwise:
// broken, truncated, huge or hostile JSON never stops a glow, never runs anything and never reaches the URL.
TEST_F(HookScript, PayloadsItCannotReadKeepTheEvent) {
    const fs::path marker = tmp_.path() / "pwned";
    const std::string touch = "$(touch " + marker.string() + ") `touch " + marker.string() + "`";
    std::string huge = R"({"hook_event_name":"AfterAgent","prompt":")" + std::string(200000, 'x') +
                       R"(","prompt_response":"[no response text]"})";
    const std::vector<std::pair<const char*, std::string>> stdinCases{
        {"not JSON", R"(null [no response text] "")"},
        {"unterminated string", R"({"prompt_response":"[no response text])"},
        {"a top-level array", R"(["prompt_response", "[no response text]"])"},
        {"another hook's input", R"({"hook_event_name":"BeforeAgent","prompt_response":""})"},
        {"nested key only", R"({"llm_request":{"prompt_response":""}})"},
        {"hostile text", R"({"prompt":")" + touch + R"(","prompt_response":"ok ""})"},
        // Cut at 64 KiB before the response: nothing known about the outcome.
        {"far beyond the bound", huge},
    };
    for (const auto& [name, payload] : stdinCases) {
        Run r = run({"gemini", "done"}, {}, true, "/bin/sh", QByteArray::fromStdString(payload));
        EXPECT_EQ(r.exitCode, 0) << name;
        const auto url = openedURL();
        ASSERT_TRUE(url) << name;
        expectSignal(*url, "vivadozuv://signal?agent=gemini&event=done&src=hook", "");
    }
    const std::vector<std::pair<const char*, std::string>> noteCases{
        {"plain text note", "Agent turn complete"},
        {"broken JSON", R"({"type":"agent-turn-complete","input-messages":["title of this chat)"},
        {"hostile title request", R"({"type":"agent-turn-complete","input-messages":[")" + touch +
                                      R"( title chat"],"last-assistant-message":")" + touch + R"("})"},
    };
    for (const auto& [name, note] : noteCases) {
        Run r = run({"codex", "done", QString::fromStdString(note)});
        EXPECT_EQ(r.exitCode, 0) << name;
        const auto url = openedURL(std::string(name) == "hostile title request" ? 500 : 3000);
        if (std::string(name) == "hostile title request") {
            EXPECT_EQ(url, std::nullopt) << name; // still a title request: quoted text stays data
        } else {
            ASSERT_TRUE(url) << name;
            expectSignal(*url, "vivadozuv://signal?agent=codex&event=done&src=hook", "");
        }
    }
    EXPECT_FALSE(fs::exists(marker));
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The outcome comes from the top-level keys alone, however the JSON is laid out or escaped: quotes and backslashes
// inside strings, white space around the punctuation, the same keys nested or inside strings. Payloads built to
// make the reading slow (thousands of quotes, brackets or backslashes) end within the hook's time and keep the event.
TEST_F(HookScript, ReadsTheTopLevelKeysOfAnyLayout) {
    const std::string title = R"("input-messages":["Write a short title for this chat: fix the build"])";
    struct Case {
        const char* name;
        const char* tool;
        std::string json;
        const char* sent; // nullptr: nothing
    };
    const std::vector<Case> cases{
        {"escaped backslash before the closing quote", "gemini",
         R"({"prompt":"C:\\","prompt_response":"[no response text]"})", "error"},
        {"escaped quotes that spell a key", "gemini",
         R"({"prompt":"say \"prompt_response\":\"\"","prompt_response":"Hi"})", "done"},
        {"escaped quotes inside the response", "gemini", R"({"prompt_response":"\"\""})", "done"},
        {"white space written as escapes", "gemini", R"({"prompt_response":" \n\t\r "})", "error"},
        {"an escaped backslash and n is text", "gemini", R"({"prompt_response":"\\n"})", "done"},
        {"null response", "gemini", R"({"hook_event_name":"AfterAgent","prompt_response":null})", "error"},
        {"laid out over lines", "gemini",
         "{\n  \"hook_event_name\" : \"AfterAgent\",\n  \"prompt_response\" :\n    \"[no response text]\"\n}\n",
         "error"},
        {"nested failure, answered turn", "gemini",
         R"({"x":{"prompt_response":""},"y":["prompt_response",""],"prompt_response":"Hi"})", "done"},
        {"the first of two keys counts", "gemini", R"({"prompt_response":"Hi","prompt_response":""})", "done"},
        {"thousands of escaped quotes before the failure", "gemini",
         R"({"prompt":")" + repeated(R"(\")", 5000) + R"(","prompt_response":"[no response text]"})", "error"},
        {"more quotes than are followed", "gemini",
         R"({"prompt":")" + repeated(R"(\"\")", 10000) + R"(","prompt_response":"[no response text]"})", "done"},
        {"brackets without end", "gemini", R"({"a":)" + std::string(30000, '[') + R"("prompt_response":""})", "done"},
        {"a run of backslashes too long to follow", "gemini",
         R"({"prompt":")" + std::string(30000, '\\') + R"(","prompt_response":""})", "done"},
        {"title request laid out over lines", "codex",
         "{ \"type\" : \"agent-turn-complete\",\n " + title + ",\n \"last-assistant-message\" : \"Fix the build\" }",
         nullptr},
        {"title request with escapes", "codex",
         R"({"type":"agent-turn-complete","input-messages":["Title of this \"chat\":\n\\fix"],)"
         R"("last-assistant-message":"Fix \"it\""})",
         nullptr},
        {"an answer of two lines is the user's", "codex",
         R"({"type":"agent-turn-complete",)" + title + R"(,"last-assistant-message":"Fixed.\nDetails follow"})",
         "done"},
        {"a long answer is the user's", "codex",
         R"({"type":"agent-turn-complete",)" + title + R"(,"last-assistant-message":")" + std::string(121, 'x') +
             R"("})",
         "done"},
        {"two messages are the user's", "codex",
         R"({"type":"agent-turn-complete","input-messages":["title of the chat","and more"],)"
         R"("last-assistant-message":"Ok"})",
         "done"},
        {"a nested type is not the notification's", "codex",
         R"({"x":{"type":"other"},"type":"agent-turn-complete",)" + title + R"(,"last-assistant-message":"Fixed.\n"})",
         nullptr},
    };
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shell) + ": " + c.name);
            const bool onStdin = std::string(c.tool) == "gemini";
            QStringList args{c.tool, "done"};
            if (!onStdin) args << QString::fromStdString(c.json);
            Run r = run(args, {}, true, shell, onStdin ? QByteArray::fromStdString(c.json) : QByteArray());
            EXPECT_EQ(r.exitCode, 0);
            const auto url = openedURL(c.sent ? 3000 : 500);
            if (!c.sent) {
                EXPECT_EQ(url, std::nullopt);
                continue;
            }
            ASSERT_TRUE(url);
            expectSignal(*url, std::string("vivadozuv://signal?agent=") + c.tool + "&event=" + c.sent + "&src=hook",
                         "");
        }
    }
}

// Gemini CLI's input is read once, at most 64 KiB and for at most 2 seconds, by whichever reader the system
// offers: bash's own read (the script hands itself to bash from another shell), else timeout and head. A tool
// that keeps its end open, or gives no input at all, never holds the hook up for good.
TEST_F(HookScript, ReadsTheToolsInputOnceWithinBounds) {
    // A PATH without bash: the other shell reads with timeout and head. Another with a bash that leaves a mark,
    // to see that the script hands itself to bash.
    const fs::path noBash = tmp_.path() / "no-bash";
    const fs::path markedBash = tmp_.path() / "marked-bash";
    fs::create_directories(noBash);
    fs::create_directories(markedBash);
    for (const char* tool : {"timeout", "head", "awk", "mv", "setsid", "cat"}) {
        for (const fs::path& dir : {noBash, markedBash}) {
            std::error_code ec;
            const fs::path target =
                fs::exists(fs::path("/usr/bin") / tool) ? fs::path("/usr/bin") / tool : fs::path("/bin") / tool;
            fs::create_symlink(target, dir / tool, ec);
        }
    }
    const fs::path bashMark = tmp_.path() / "bash ran";
    writeFile(markedBash / "bash", "#!/bin/sh\n: > '" + bashMark.string() + "'\nexec /bin/bash \"$@\"\n");
    fs::permissions(markedBash / "bash", fs::perms::owner_all);

    struct Reader {
        const char* name;
        QString shell;
        fs::path path;
        bool handsToBash;
    };
    const Reader readers[] = {
        {"sh, handing itself to bash", "/bin/sh", markedBash, true},
        {"bash", "/bin/bash", markedBash, false},
        {"sh with timeout and head", "/bin/sh", noBash, false},
    };
    const std::string failed = readFile(fs::path(VO_TEST_DATA_DIR) / "payloads" / "gemini-after-agent-failed.json");
    const std::string answered = readFile(fs::path(VO_TEST_DATA_DIR) / "payloads" / "gemini-after-agent-answered.json");
    // The failure beyond the bound is not seen; one inside it is, however much follows.
    const std::string failedThenPadding = failed + std::string(300000, ' ');
    const std::string paddingThenFailed =
        R"({"prompt":")" + std::string(70000, 'x') + R"(","prompt_response":"[no response text]"})";
    struct Case {
        const char* name;
        std::string input;
        InputEnd end;
        const char* sent;
    };
    const Case cases[] = {
        {"a failed turn", failed, InputEnd::closed, "error"},
        {"an answered turn", answered, InputEnd::closed, "done"},
        {"empty input", "", InputEnd::closed, "done"},
        {"no standard input", "", InputEnd::none, "done"},
        {"input never closed, nothing written", "", InputEnd::keptOpen, "done"},
        // What came before the bound ran out is not taken for the whole account.
        {"a failed turn, input never closed", failed, InputEnd::keptOpen, "done"},
        {"a failed turn followed by 300 KB", failedThenPadding, InputEnd::closed, "error"},
        {"the response beyond 64 KiB", paddingThenFailed, InputEnd::closed, "done"},
    };
    for (const Reader& reader : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.name);
            fs::remove(bashMark);
            Run r = run({"gemini", "done"}, {{"PATH", QString::fromStdString(reader.path.string())}}, true,
                        reader.shell, QByteArray::fromStdString(c.input), c.end);
            EXPECT_EQ(r.exitCode, 0);
            const auto url = openedURL();
            ASSERT_TRUE(url);
            expectSignal(*url, std::string("vivadozuv://signal?agent=gemini&event=") + c.sent + "&src=hook", "");
            // Only a shell that is not bash hands the script over.
            EXPECT_EQ(fs::exists(bashMark), reader.handsToBash);
        }
    }
}

TEST_F(HookScript, HostileEnvironmentValuesStayEncoded) {
    // dash is /bin/sh here; bash in a UTF-8 locale stands for systems whose /bin/sh is bash.
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        if (!fs::exists(shell)) continue;
        SCOPED_TRACE(shell);
        Run r = run({"claude", "approval"},
                    {{"TERM_PROGRAM", "a b&event=error#x%y/\xC3\xA9$(id)\t"}, {"LC_ALL", "C.UTF-8"}}, true, shell);
        EXPECT_EQ(r.exitCode, 0);
        auto url = openedURL();
        ASSERT_TRUE(url);
        expectSignal(*url, "vivadozuv://signal?agent=claude&event=approval&src=hook",
                     "a%20b%26event%3Derror%23x%25y%2F%C3%A9%24%28id%29%09");
        // A tool word with a letter outside a-z in this locale is refused.
        r = run({"cl\xC3\xA4ude", "done"}, {{"LC_ALL", "C.UTF-8"}}, true, shell);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(openedURL(300), std::nullopt);
    }
}

TEST_F(HookScript, LongValuesAreCutAtFourKiBAndEncodedWhole) {
    const std::string e = "\xC3\xA9"; // é: two bytes
    struct Case {
        std::string value;
        std::string encoded;
    };
    const Case cases[] = {
        {std::string(10000, '&'), repeated("%26", 4096)},
        {std::string(5000, 'x'), std::string(4096, 'x')},
        {repeated(e, 5000), repeated("%C3%A9", 2048)},
        // The character that straddles the limit is dropped whole, never cut in two.
        {"a" + repeated(e, 3000), "a" + repeated("%C3%A9", 2047)},
        {std::string(4095, 'y') + "\xE2\x82\xAC", std::string(4095, 'y')},
        {repeated("\xE2\x82\xAC", 1365) + "z", repeated("%E2%82%AC", 1365) + "z"},
    };
    // A PATH without awk: the script finds it where Debian keeps it.
    const fs::path bin = tmp_.path() / "only-mv";
    fs::create_directories(bin);
    fs::create_symlink("/bin/mv", bin / "mv");
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        for (const bool systemPath : {true, false}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(shell) + (systemPath ? "" : " without awk in PATH") + ", " +
                             std::to_string(c.value.size()) + " bytes");
                std::map<QString, QString> env = {
                    {"TERM_PROGRAM", QString::fromUtf8(c.value.data(), qsizetype(c.value.size()))}};
                if (!systemPath) env["PATH"] = QString::fromStdString(bin.string());
                Run r = run({"claude", "done"}, env, true, shell);
                EXPECT_EQ(r.exitCode, 0);
                auto url = openedURL();
                ASSERT_TRUE(url);
                expectSignal(*url, "vivadozuv://signal?agent=claude&event=done&src=hook", c.encoded);
            }
        }
    }
}

TEST_F(HookScript, ExitsZeroSilentlyWhenTheOpenerFails) {
    writeOpener(ctx_.appBinary, 3);
    Run r = run({"claude", "done"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(openedURL());

    // No application and no xdg-open anywhere: still nothing but a quiet success.
    fs::remove(ctx_.appBinary);
    r = run({"claude", "done"}, {}, /*withSystemPath=*/false);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(HookScript, FallsBackToXdgOpenWhenTheApplicationIsGone) {
    fs::remove(ctx_.appBinary);
    const fs::path fakeBin = tmp_.path() / "path";
    fs::create_directories(fakeBin);
    writeOpener(fakeBin / "xdg-open", 0);
    Run r = run({"gemini", "error"}, {{"PATH", QString::fromStdString(fakeBin.string()) + ":/usr/bin:/bin"}});
    EXPECT_EQ(r.exitCode, 0);
    auto url = openedURL();
    ASSERT_TRUE(url);
    expectSignal(*url, "vivadozuv://signal?agent=gemini&event=error&src=hook", "");
}

TEST_F(HookScript, BundleNamesTheTerminalAboveTheAgentsTerminal) {
    // A fake terminal (a process named like a hostile terminal) runs a fake agent on a pseudo-terminal of its
    // own; the agent runs the hook. The hook must name the terminal, encoded.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const std::string hook = AgentHookBridge::hookScriptURL(ctx_).string();
    const std::string command = "/bin/sh '" + hook + "' claude done; :";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    const std::string pathEnv = "PATH=/usr/bin:/bin";
    const char* envp[] = {pathEnv.c_str(), nullptr};

    pid_t terminal = ::fork();
    ASSERT_GE(terminal, 0);
    if (terminal == 0) {
        ::prctl(PR_SET_NAME, "my term&x y", 0, 0, 0);
        pid_t agent = ::fork();
        if (agent == 0) {
            ::setsid();
            int fd = ::open(slave.c_str(), O_RDWR);
            if (fd < 0 || ::ioctl(fd, TIOCSCTTY, 0) != 0) ::_exit(120);
            ::dup2(fd, 0);
            ::execve("/bin/sh", const_cast<char* const*>(argv), const_cast<char* const*>(envp));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(agent, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
    int status = 0;
    ::waitpid(terminal, &status, 0);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto url = openedURL();
    ASSERT_TRUE(url);
    EXPECT_NE(url->find("&bundle=my%20term%26x%20y&"), std::string::npos) << *url;
}

// The terminal is a copy of the shell, started from `exe` (a file, or none: an anonymous memory file holding the
// shell); `prelude` runs first in it. It starts the agent in a session of its own on a pseudo-terminal, and the
// agent runs the hook. Returns the URL the hook sent.
std::optional<std::string> bundleTestRun(HookScript& fixture, const std::string& hook, const fs::path& exe,
                                         const std::string& prelude) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    if (master < 0) return std::nullopt;
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const std::string script =
        prelude + "setsid -c /bin/sh -c \"/bin/sh '" + hook + "' claude done; :\" < '" + slave + "'; :";
    const std::string exePath = exe.string();
    const char* argv[] = {exe.empty() ? "sh" : exePath.c_str(), "-c", script.c_str(), nullptr};
    const std::string pathEnv = "PATH=/usr/bin:/bin";
    const char* envp[] = {pathEnv.c_str(), nullptr};
    int memfd = -1;
    if (exe.empty()) {
        // The shell's bytes in a sealed memory file, as single-file programs that unpack themselves run.
        memfd = ::memfd_create("sealed-terminal", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        EXPECT_GE(memfd, 0);
        const std::string bytes = readFile("/bin/sh");
        EXPECT_EQ(::write(memfd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::fcntl(memfd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    }
    pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
        if (memfd >= 0)
            ::fexecve(memfd, const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        else
            ::execve(exePath.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        ::_exit(127);
    }
    if (memfd >= 0) ::close(memfd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return fixture.openedURL();
}

// The kernel keeps 15 characters of a command name; the hook gives the executable's whole name then, also when the
// file has been removed or replaced since the terminal started (an upgrade), and no name for a terminal that runs
// from an anonymous memory file, whose "name" is the kernel's label for that file.
TEST_F(HookScript, BundleUsesTheExecutablesNameWhenTheKernelCutItShort) {
    const fs::path terminal = tmp_.path() / "vivad-test-terminal-emulator";
    const std::string hook = AgentHookBridge::hookScriptURL(ctx_).string();
    struct Case {
        const char* name;
        bool fromMemoryFile;
        bool removeFirst;
        const char* bundle;
    };
    const Case cases[] = {
        {"a file", false, false, "vivad-test-terminal-emulator"},
        {"a file removed since it started", false, true, "vivad-test-terminal-emulator"},
        {"an anonymous memory file", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(terminal);
        fs::copy_file("/bin/sh", terminal);
        fs::permissions(terminal, fs::perms::owner_all);
        const std::string prelude = c.removeFirst ? "rm -f '" + terminal.string() + "'; " : "";
        const auto url = bundleTestRun(*this, hook, c.fromMemoryFile ? fs::path() : terminal, prelude);
        ASSERT_TRUE(url);
        EXPECT_NE(url->find(std::string("&bundle=") + c.bundle + "&"), std::string::npos) << *url;
    }
}

TEST(HookHelper, InstallsWritesOnlyWhenDifferentAndKeepsMode0755) {
    test::TempDir tmp;
    HookBridgeContext ctx;
    ctx.home = tmp.path();
    ctx.appBinary = "/opt/Vivad Ozuv/vivad-ozuv";
    const fs::path script = tmp.path() / ".vivad-ozuv" / "hook";

    // A missing folder is created.
    ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx));
    const std::string expected =
        AgentHookBridge::renderedHookScript(*AgentHookBridge::bundledHookScript(), ctx.appBinary);
    EXPECT_EQ(readFile(script), expected);
    EXPECT_NE(expected.find("vo_app='/opt/Vivad Ozuv/vivad-ozuv'"), std::string::npos);
    EXPECT_EQ(test::permissionBits(script), 0755u);

    // Same bytes, wrong mode: only the mode changes.
    ::chmod(script.c_str(), 0644);
    struct stat before {};
    ::stat(script.c_str(), &before);
    ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx));
    struct stat after {};
    ::stat(script.c_str(), &after);
    EXPECT_EQ(test::permissionBits(script), 0755u);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // Changed by hand: replaced by the shipped version.
    writeFile(script, "#!/bin/sh\necho hi\n");
    ::chmod(script.c_str(), 0600);
    ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx));
    EXPECT_EQ(readFile(script), expected);
    EXPECT_EQ(test::permissionBits(script), 0755u);

    // A moved application: the script is rewritten with the new binary.
    ctx.appBinary = "/usr/bin/vivad-ozuv";
    ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx));
    EXPECT_NE(readFile(script).find("vo_app='/usr/bin/vivad-ozuv'"), std::string::npos);
}

// The script is the application's own file: a link at its place (to the user's shell start-up file, say) is
// replaced by the script, and what it pointed to stays as it was.
TEST(HookHelper, ReplacesALinkAtItsPlaceInsteadOfWritingThroughIt) {
    test::TempDir tmp;
    HookBridgeContext ctx;
    ctx.home = tmp.path();
    ctx.appBinary = "/usr/bin/vivad-ozuv";
    const fs::path bashrc = tmp.path() / ".bashrc";
    writeFile(bashrc, "export PATH=$HOME/bin:$PATH\n");
    ::chmod(bashrc.c_str(), 0644);
    const fs::path script = tmp.path() / ".vivad-ozuv" / "hook";
    fs::create_directories(script.parent_path());
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to .bashrc");
        fs::remove(script);
        fs::create_symlink(dangling ? tmp.path() / "nowhere" / "x" : bashrc, script);
        ASSERT_TRUE(AgentHookBridge::installHookHelper(ctx));
        EXPECT_FALSE(fs::is_symlink(script));
        EXPECT_EQ(readFile(script),
                  AgentHookBridge::renderedHookScript(*AgentHookBridge::bundledHookScript(), ctx.appBinary));
        EXPECT_EQ(test::permissionBits(script), 0755u);
        EXPECT_EQ(readFile(bashrc), "export PATH=$HOME/bin:$PATH\n");
        EXPECT_EQ(test::permissionBits(bashrc), 0644u);
        EXPECT_FALSE(fs::exists(tmp.path() / "nowhere"));
    }
}

TEST(HookHelper, RefusesInASandboxOrWithoutItsSource) {
    test::TempDir tmp;
    HookBridgeContext ctx;
    ctx.home = tmp.path();
    ctx.environment = {{"FLATPAK_ID", "org.example.VivadOzuv"}};
    EXPECT_FALSE(AgentHookBridge::installHookHelper(ctx));
    EXPECT_FALSE(fs::exists(tmp.path() / ".vivad-ozuv"));
    EXPECT_TRUE(AgentHookBridge::installHookHelperAnyway(ctx));

    HookBridgeContext empty;
    empty.home = tmp.path() / "other";
    empty.hookScriptResource = std::string();
    EXPECT_FALSE(AgentHookBridge::installHookHelper(empty));

    // The home folder's place taken by a file: the folder cannot be created.
    writeFile(tmp.path() / "file-home", "x");
    HookBridgeContext blocked;
    blocked.home = tmp.path() / "file-home";
    EXPECT_FALSE(AgentHookBridge::installHookHelper(blocked));
}

TEST(HookHelper, ShellQuotingSurvivesAwkwardBinaryPaths) {
    const std::string script = AgentHookBridge::renderedHookScript("app=@VIVAD_OZUV_APP@\n", "/a b/it's $(x)");
    EXPECT_EQ(script, "app='/a b/it'\\''s $(x)'\n");
}

} // namespace
} // namespace vo
