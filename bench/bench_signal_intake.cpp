// How long reading one signal URL takes (a typical hook URL and a long one with every key), and writing one
// (the link `vivad-ozuv trigger` builds from a spoken name, and one whose name needs percent-encoding).
#include "app/core/ShortcutsAction.h"
#include "app/core/SignalIntake.h"

#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

void BM_ParseHookURL(benchmark::State& state) {
    const QUrl url(QStringLiteral("vivadozuv://signal?agent=claude&event=done&src=hook"
                                  "&bundle=com.mitchellh.ghostty&term=ghostty"));
    for (auto _ : state) benchmark::DoNotOptimize(vo::parseSignalURL(url));
}
BENCHMARK(BM_ParseHookURL);

void BM_ParseFullURL(benchmark::State& state) {
    const QUrl url(QStringLiteral("vivadozuv://signal?agent=My%20Harness&name=Build%20Bot&event=waiting"
                                  "&surfaces=notch,bezel,pointer,window&palette=claude-code"
                                  "&colors=f00,0f0,00f,fff,000,123,456&duration=2.5&session=run-42"
                                  "&src=hook&bundle=com.mitchellh.ghostty&term=ghostty&subagent=1"));
    for (auto _ : state) benchmark::DoNotOptimize(vo::parseSignalURL(url));
}
BENCHMARK(BM_ParseFullURL);

void BM_BuildTriggerLink(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vo::triggerLink("Claude Code", vo::VeskEventAppEnum::done));
}
BENCHMARK(BM_BuildTriggerLink);

void BM_BuildEncodedTriggerLink(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(vo::triggerLink("Build Bot #42 & friends / nightly", vo::VeskEventAppEnum::approval));
}
BENCHMARK(BM_BuildEncodedTriggerLink);

} // namespace

BENCHMARK_MAIN();
