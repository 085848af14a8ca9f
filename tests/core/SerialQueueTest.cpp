/*
 * Checks a worker queue on its own and together with the main run loop: tasks keep their order,
 * sync() waits for its turn, and asyncThen() brings a result back to the main thread. That last
 * step needs someone to run the loop, so the first test pumps it with runUntil() instead of
 * blocking.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/RunLoop.h"
#include "core/SerialQueue.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using SerialQueueTest = test::VirtualTimeTest;

TEST_F(SerialQueueTest, ResultPostedFromTheWorkerRunsOnTheMainLoop) {
    SerialQueue queue("test.worker");
    std::thread::id worker, completion;
    std::optional<int> result;
    queue.asyncThen<int>([&] {
        worker = std::this_thread::get_id();
        return 42;
    }, [&](int value) {
        completion = std::this_thread::get_id();
        result = value;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(completion, std::this_thread::get_id());
    // worker was written before the result was handed over, so it can be read once result holds a
    // value.
    EXPECT_NE(worker, completion);
}

TEST_F(SerialQueueTest, RunsTasksInOrderAndDrainsBeforeItGoes) {
    std::vector<int> order;  // only the worker touches it until the queue is gone
    {
        // The queue's destructor at the end of this scope has to run all tasks still waiting;
        // order is read only after that.
        SerialQueue queue("test.order");
        for (int i = 0; i < 200; ++i) queue.async([&order, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(SerialQueueTest, SyncWaitsForTheTaskAndWorksFromInsideTheQueue) {
    SerialQueue queue("test.sync");
    std::atomic<int> step{0};
    queue.async([&] { step = 1; });
    queue.sync([&] {
        EXPECT_EQ(step.load(), 1);
        queue.sync([&] { step = 2; });  // nested: runs at once rather than deadlocking
    });
    EXPECT_EQ(step.load(), 2);
}

}  // namespace
}  // namespace qm
