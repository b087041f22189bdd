// Wall time of one run of the installed hook script, the way an agent tool runs it: /bin/sh with the tool and the
// event, returning once the script has handed the URL to its background opener. Each benchmark reports the median
// run ("median_ms"). The opener is /bin/true unless VO_BENCH_HOOK_OPENER names another program, such as the
// application binary while an instance runs (bench/run-hook-benchmark.sh does that); VO_BENCH_HOOK_SCRIPT names
// another version of the script to measure instead of the shipped one.
#include "app/hooks/HookBridgeContext.h"
#include "app/hooks/HookHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct InstalledHook {
    fs::path home;
    std::string script;
    bool realOpener = false;

    InstalledHook() {
        char pattern[] = "/tmp/vo-bench-hook-XXXXXX";
        home = ::mkdtemp(pattern);
        vo::HookBridgeContext ctx;
        ctx.home = home;
        // VO_BENCH_HOOK_SCRIPT: another version of the script to compare with the shipped one.
        if (const char* source = std::getenv("VO_BENCH_HOOK_SCRIPT"); source && *source) {
            std::ifstream in(source, std::ios::binary);
            ctx.hookScriptResource = std::string(std::istreambuf_iterator<char>(in), {});
        }
        const char* opener = std::getenv("VO_BENCH_HOOK_OPENER");
        realOpener = opener && *opener;
        ctx.appBinary = realOpener ? opener : "/bin/true"; // by default an opener that ends at once
        if (!vo::AgentHookBridge::installHookHelper(ctx)) std::abort();
        script = vo::AgentHookBridge::hookScriptURL(ctx).string();
    }
    ~InstalledHook() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

// `input`: what the tool writes on the hook's standard input (then closed); without it the hook's standard input
// is /dev/null.
void runHook(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::string& input = {}) {
    static InstalledHook hook;
    std::vector<std::string> argvStore = {"/bin/sh", hook.script};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = {"PATH=/usr/bin:/bin", "HOME=" + hook.home.string()};
    // The opener finds a running instance through the caller's session.
    for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        if (const char* value = std::getenv(name)) envStore.push_back(std::string(name) + "=" + value);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<double> runs;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int fds[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (input.empty()) {
            ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        } else if (::pipe(fds) == 0) {
            ::posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
            ::posix_spawn_file_actions_addclose(&actions, fds[1]);
        }
        const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), envp.data());
        ::posix_spawn_file_actions_destroy(&actions);
        if (fds[0] >= 0) {
            ::close(fds[0]);
            if (spawned == 0) (void)!::write(fds[1], input.data(), input.size());
            ::close(fds[1]);
        }
        if (spawned != 0) {
            state.SkipWithError("could not start /bin/sh");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the hook did not exit 0");
            break;
        }
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        // A real opener hands the URL on to the instance after the script has returned; agent tools run hooks
        // seconds apart, so each run starts once the previous opener is done, as it would in use.
        if (hook.realOpener) ::usleep(150 * 1000);
    }
    if (!runs.empty()) {
        std::sort(runs.begin(), runs.end());
        state.counters["median_ms"] = runs[runs.size() / 2];
        state.counters["p90_ms"] = runs[runs.size() * 9 / 10];
    }
    // Let the detached openers of the last runs finish before the next benchmark.
    ::usleep(50 * 1000);
}

void BM_HookScript_Done(benchmark::State& state) { runHook(state, {"claude", "done"}, {"TERM_PROGRAM=vscode"}); }
void BM_HookScript_CodexWithNote(benchmark::State& state) {
    runHook(state, {"codex", "done", R"({"type":"agent-turn-complete","last-assistant-message":"Done."})"},
            {"TERM_PROGRAM=WezTerm"});
}
// Payloads the hook reads to tell the turn's outcome (the awk path).
void BM_HookScript_CodexTitleRequest(benchmark::State& state) {
    runHook(state,
            {"codex", "done",
             R"({"type":"agent-turn-complete","thread-id":"t","turn-id":"1","cwd":"/w","input-messages":["Write a )"
             R"(short title for a coding task thread that starts with this request: fix the build"],)"
             R"("last-assistant-message":"Fix The Build"})"},
            {"TERM_PROGRAM=WezTerm"});
}
void BM_HookScript_GeminiFailedTurnOnStdin(benchmark::State& state) {
    runHook(state, {"gemini", "done"}, {"TERM_PROGRAM=vscode"},
            R"({"session_id":"s","cwd":"/w","hook_event_name":"AfterAgent","prompt":"Say hello",)"
            R"("prompt_response":"[no response text]","stop_hook_active":false})");
}
void BM_HookScript_GeminiAnsweredTurnOnStdin(benchmark::State& state) {
    runHook(state, {"gemini", "done"}, {"TERM_PROGRAM=vscode"},
            R"({"session_id":"s","cwd":"/w","hook_event_name":"AfterAgent","prompt":"Say hello",)"
            R"("prompt_response":"Hello! How can I help?","stop_hook_active":false})");
}
void BM_HookScript_EncodedEnvironment(benchmark::State& state) {
    runHook(state, {"hermes", "approval"}, {"TERM_PROGRAM=a b&c=d#\xC3\xA9"});
}

// 4 KiB of two-byte characters: every byte needs encoding (the bound on a value).
void BM_HookScript_FourKiBNonASCII(benchmark::State& state) {
    std::string value;
    while (value.size() < 4096) value += "\xC3\xA9";
    runHook(state, {"claude", "done"}, {"TERM_PROGRAM=" + value});
}
// Far beyond the bound: cut to 4 KiB first.
void BM_HookScript_TenThousandAmpersands(benchmark::State& state) {
    runHook(state, {"claude", "done"}, {"TERM_PROGRAM=" + std::string(10000, '&')});
}

BENCHMARK(BM_HookScript_Done)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_CodexWithNote)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_CodexTitleRequest)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_GeminiFailedTurnOnStdin)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_GeminiAnsweredTurnOnStdin)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_EncodedEnvironment)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_FourKiBNonASCII)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_HookScript_TenThousandAmpersands)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
