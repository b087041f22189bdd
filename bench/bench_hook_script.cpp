// Wall time of one run of the installed hook script, the way an agent tool runs it: /bin/sh with the tool and the
// event, returning once the script has handed the URL to its background opener.
#include "app/hooks/HookBridgeContext.h"
#include "app/hooks/HookHelper.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct InstalledHook {
    fs::path home;
    std::string script;

    InstalledHook() {
        char pattern[] = "/tmp/vo-bench-hook-XXXXXX";
        home = ::mkdtemp(pattern);
        vo::HookBridgeContext ctx;
        ctx.home = home;
        ctx.appBinary = "/bin/true"; // an opener that starts and ends at once
        if (!vo::AgentHookBridge::installHookHelper(ctx)) std::abort();
        script = vo::AgentHookBridge::hookScriptURL(ctx).string();
    }
    ~InstalledHook() {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
};

void runHook(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    static InstalledHook hook;
    std::vector<std::string> argvStore = {"/bin/sh", hook.script};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = {"PATH=/usr/bin:/bin", "HOME=" + hook.home.string()};
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("could not start /bin/sh");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the hook did not exit 0");
            break;
        }
    }
    // Let the detached openers of the last runs finish before the next benchmark.
    ::usleep(50 * 1000);
}

void BM_HookScript_Done(benchmark::State& state) { runHook(state, {"claude", "done"}, {"TERM_PROGRAM=vscode"}); }
void BM_HookScript_CodexWithNote(benchmark::State& state) {
    runHook(state, {"codex", "done", R"({"type":"agent-turn-complete","last-assistant-message":"Done."})"},
            {"TERM_PROGRAM=WezTerm"});
}
void BM_HookScript_EncodedEnvironment(benchmark::State& state) {
    runHook(state, {"hermes", "approval"}, {"TERM_PROGRAM=a b&c=d#\xC3\xA9"});
}

BENCHMARK(BM_HookScript_Done)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_CodexWithNote)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HookScript_EncodedEnvironment)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
