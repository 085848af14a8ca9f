#include "core/WorkerPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

TEST(WorkerPool, TasksRunSideBySideAndGiveTheirResults) {
    WorkerPool pool(2);
    // Each of the two waits for the other: they finish only when both run at once.
    std::promise<void> firstRuns, secondRuns;
    auto first = pool.run([&, other = secondRuns.get_future()] {
        firstRuns.set_value();
        other.wait();
        return 1;
    });
    auto second = pool.run([&, other = firstRuns.get_future()] {
        secondRuns.set_value();
        other.wait();
        return 2;
    });
    std::vector<std::future<int>> squares;
    for (int i = 0; i < 50; ++i) squares.push_back(pool.run([i] { return i * i; }));
    EXPECT_EQ(first.get() + second.get(), 3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(squares[size_t(i)].get(), i * i);
}

TEST(WorkerPool, WorkSomeoneWaitsForGoesAheadOfWhatIsQueued) {
    WorkerPool pool(1);
    std::promise<void> gate;
    std::vector<std::string> order;  // one thread: no two tasks at once
    auto blocker = pool.run([held = gate.get_future().share()] { held.wait(); });
    auto soon1 = pool.run([&] { order.push_back("soon 1"); });
    auto soon2 = pool.run([&] { order.push_back("soon 2"); });
    auto now1 = pool.run([&] { order.push_back("now 1"); }, WorkerPool::Urgency::Now);
    auto now2 = pool.run([&] { order.push_back("now 2"); }, WorkerPool::Urgency::Now);
    // A batch goes in whole, in its order, and gives each piece's result.
    std::vector<std::function<int()>> batch;
    for (int i = 1; i <= 2; ++i) batch.push_back([&, i] { order.push_back("batch " + std::to_string(i)); return i; });
    auto batched = pool.runEach(std::move(batch), WorkerPool::Urgency::Now);
    gate.set_value();
    soon2.get();
    EXPECT_EQ(order, (std::vector<std::string>{"now 1", "now 2", "batch 1", "batch 2", "soon 1", "soon 2"}));
    ASSERT_EQ(batched.size(), 2u);
    EXPECT_EQ(batched[0].get() + 10 * batched[1].get(), 21);
}

TEST(WorkerPool, WorkStillQueuedWhenThePoolGoesIsDroppedAndTheRunningTaskFinished) {
    auto pool = std::make_unique<WorkerPool>(1);
    std::promise<std::shared_future<int>> handOver;
    std::promise<void> started;
    // The only thread waits for the queued task, which can never start: it is dropped.
    auto running = pool->run([&started, queued = handOver.get_future()]() mutable {
        started.set_value();
        std::shared_future<int> next = queued.get();
        next.wait();
        return true;
    });
    std::shared_future<int> queued = pool->run([] { return 2; }).share();
    handOver.set_value(queued);
    started.get_future().wait();
    pool.reset();
    EXPECT_TRUE(running.get());
    EXPECT_THROW(queued.get(), std::future_error);
}

}  // namespace
}  // namespace qm
