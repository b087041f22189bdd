// How fast the companion's frame decoder reads a stream: typical signal packets and heartbeat pings, delivered in
// 64 KiB chunks as the link reads them; frames per second are in the counter "frames".
#include "shared/CompanionFraming.h"

#include <benchmark/benchmark.h>

namespace {

std::string stream(const std::string& frame) {
    std::string out;
    while (out.size() < (1u << 20)) out += frame;
    return out;
}

void decode(benchmark::State& state, const std::string& bytes) {
    std::size_t frames = 0;
    for (auto _ : state) {
        vo::CompanionFrameDecoder decoder;
        for (std::size_t at = 0; at < bytes.size(); at += 65536)
            frames += decoder.append(std::string_view(bytes).substr(at, 65536)).size();
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_DecodeSignalPackets(benchmark::State& state) {
    vo::CompanionSignalPacket p;
    p.id = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    p.agent = "claude";
    p.event = "approval";
    p.paletteID = "claude";
    p.colors = {"#FFAA00", "#FF5500", "#FFD27F"};
    p.durationMs = 2400;
    p.sentAtEpoch = 1765000000.25;
    p.senderMacName = "Studio";
    p.session = "run-42";
    decode(state, stream(*vo::CompanionFraming::encode(p)));
}
BENCHMARK(BM_DecodeSignalPackets);

void BM_DecodePings(benchmark::State& state) {
    vo::CompanionControlFrame f;
    f.kind = vo::CompanionControlKind::ping;
    f.nonce = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    f.sentAtEpoch = 1765000000.25;
    decode(state, stream(*vo::CompanionFraming::encode(f)));
}
BENCHMARK(BM_DecodePings);

} // namespace

BENCHMARK_MAIN();
