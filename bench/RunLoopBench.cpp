/*
 * Times a run loop driven by a virtual clock. Each iteration builds a fresh clock and loop,
 * schedules 10,000 one-shot timers and then moves time past their due moments in a single call, so
 * no real waiting enters the measurement. Both benchmarks report timers as the items processed.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Clock.h"
#include "core/Random.h"
#include "core/RunLoop.h"

namespace {

// Schedules 10,000 one-shot timers at scattered delays, then advances the virtual clock through all of them.
void BM_RunLoopTenThousandTimers(benchmark::State& state) {
    constexpr int kTimers = 10000;
    for (auto _ : state) {
        auto clock = std::make_shared<qm::VirtualClock>();
        qm::RunLoop loop(clock);
        qm::Random random(1);
        int fired = 0;
        for (int i = 0; i < kTimers; ++i) loop.after(random.unit() * 60, [&fired] { ++fired; });
        // Delays are at most 60 as long as random.unit() does not exceed 1, so one step to 61
        // makes them due.
        loop.advance(61);
        if (fired != kTimers) state.SkipWithError("not every timer fired");
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_RunLoopTenThousandTimers)->Unit(benchmark::kMillisecond);

// 10,000 timers of which every other one is cancelled before it is due.
void BM_RunLoopCancelHalf(benchmark::State& state) {
    constexpr int kTimers = 10000;
    for (auto _ : state) {
        auto clock = std::make_shared<qm::VirtualClock>();
        qm::RunLoop loop(clock);
        qm::Random random(2);
        int fired = 0;
        for (int i = 0; i < kTimers; ++i) {
            qm::TimerId id = loop.after(random.unit() * 60, [&fired] { ++fired; });
            // Odd values of i are cancelled straight after scheduling, leaving 5,000 timers.
            if (i % 2) loop.cancel(id);
        }
        loop.advance(61);
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_RunLoopCancelHalf)->Unit(benchmark::kMillisecond);

}  // namespace
