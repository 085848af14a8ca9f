// The shipped atlas descriptions (every sheet's frames, sequences and frame
// times, made at build time) read into a fresh registry on the worker pool, as
// the launch does while the window opens: the time until every file is in, and
// what one worker spends on them all.
#include <benchmark/benchmark.h>

#include "core/Paths.h"
#include "game/engine/FrameRegistry.h"

namespace {

void BM_LoadShippedAtlases(benchmark::State& state) {
    const auto folder = qm::Paths::shared().generated() / "atlases";
    for (auto _ : state) {
        qm::FrameRegistry::reset();
        qm::FrameRegistry::shared().loadAtlasFolder(folder);
        benchmark::DoNotOptimize(qm::FrameRegistry::shared().frame("tc_hurt_01"));
    }
    qm::FrameRegistry::reset();
}
BENCHMARK(BM_LoadShippedAtlases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseOneAtlasAfterAnother(benchmark::State& state) {
    const auto folder = qm::Paths::shared().generated() / "atlases";
    for (auto _ : state) {
        qm::FrameRegistry::reset();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") qm::FrameRegistry::shared().loadAtlas(entry.path());
    }
    qm::FrameRegistry::reset();
}
BENCHMARK(BM_ParseOneAtlasAfterAnother)->Unit(benchmark::kMillisecond);

}  // namespace
