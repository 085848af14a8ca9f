/*
 * Drives run loops on a clock that the tests move by hand, so firing times can be compared
 * exactly. record() schedules a one-shot that notes its name and time in fired, and the tests
 * compare that list. advance() moves the clock and fires what falls due on the way, while
 * clock->advance() moves time alone and leaves the firing to runPending(). Only the thread test
 * waits in real time, through runUntil().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/RunLoop.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class RunLoopTest : public test::VirtualTimeTest {
protected:
    RunLoop& loop() { return RunLoop::main(); }
    // Schedules a one-shot that records its name and the virtual time it fired at.
    TimerId record(double delay, std::string name) {
        // name is captured by copy because the callback runs after record() has returned.
        return loop().after(delay, [this, name] { fired.emplace_back(name, clock->monotonic()); });
    }
    std::vector<std::pair<std::string, double>> fired;
};

TEST_F(RunLoopTest, DelayedCallsFireInDueOrderAtTheirDueTimes) {
    record(3, "c");
    record(1, "a");
    record(2, "b");
    record(1, "a2");  // same instant as "a": scheduling order decides
    record(5, "late");
    advance(4);
    std::vector<std::pair<std::string, double>> expected{{"a", 1}, {"a2", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(fired, expected);
    EXPECT_DOUBLE_EQ(clock->monotonic(), 4);
    advance(1);  // due exactly at the end of the window
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_EQ(fired.back(), std::make_pair(std::string("late"), 5.0));
}

TEST_F(RunLoopTest, CancelledTimersNeverFire) {
    struct Case {
        const char* name;
        bool cancelFromCallback;  // else before the clock moves
    };
    for (Case c : {Case{"before", false}, Case{"from a callback at the same instant", true}}) {
        SCOPED_TRACE(c.name);
        fired.clear();
        // Captured by reference below, because the id exists only once the second timer is made.
        // The cancelling timer has to be scheduled first: both are due at 1, and scheduling order
        // decides which one fires first.
        TimerId victim = 0;
        loop().after(1, [&] {
            fired.emplace_back("first", clock->monotonic());
            if (c.cancelFromCallback) loop().cancel(victim);
        });
        victim = record(1, "victim");
        TimerId repeating = loop().every(0.25, [&] { fired.emplace_back("repeating", 0); });
        // Cancelled in both cases before time moves. Left alive, it would fire eight times by time
        // 2 and break the count below.
        loop().cancel(repeating);
        if (!c.cancelFromCallback) loop().cancel(victim);
        advance(2);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].first, "first");
        EXPECT_FALSE(loop().isScheduled(victim));
    }
}

TEST_F(RunLoopTest, WorkPendingWhenALoopGoesMayStillReachIt) {
    // Captured by a task, it cancels a timer and posts again when it is released, as a match does.
    struct Reacher {
        Reacher(RunLoop* l, TimerId t, bool* saw) : loop(l), timer(t), sawScheduled(saw) {}
        // A copy would run the destructor a second time, with the same loop and timer.
        Reacher(const Reacher&) = delete;
        RunLoop* loop;
        TimerId timer;
        bool* sawScheduled;
        ~Reacher() {
            *sawScheduled = loop->isScheduled(timer);
            loop->cancel(timer);
            loop->post([] {});
        }
    };
    // Starts as true, so the test also fails if the destructor never runs.
    bool sawScheduled = true;
    {
        RunLoop own(clock);
        const TimerId timer = own.every(1, [] {});
        auto reacher = std::make_shared<Reacher>(&own, timer, &sawScheduled);
        own.post([reacher] {});
        own.after(5, [reacher] {});
        // From here only the posted task and the five-second timer hold the Reacher. Neither ever
        // runs, so its destructor is called while own is being torn down, and isScheduled(),
        // cancel() and post() must still work at that point.
        reacher.reset();
    }
    EXPECT_FALSE(sawScheduled) << "the timers were already let go";
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilItCancelsItself) {
    std::vector<double> times;
    TimerId id = 0;
    // id is captured by reference: it gets its value only when every() returns, which is before
    // the first firing.
    id = loop().every(0.5, [&] {
        times.push_back(clock->monotonic());
        if (times.size() == 5) loop().cancel(id);
    });
    for (int i = 0; i < 6; ++i) advance(0.3);  // window edges fall between firings
    // Six steps of 0.3 reach 1.8, so 2.0 is still to come. The times are the due times, not the
    // window edges: the firing at 0.5 happens in the step that ends at 0.6 and still reads 0.5.
    EXPECT_EQ(times, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_TRUE(loop().isScheduled(id));
    // Leaves room for far more than two firings, but the fifth, at 2.5, cancels the timer from
    // inside its own callback.
    advance(10);
    EXPECT_EQ(times.size(), 5u);
    EXPECT_FALSE(loop().isScheduled(id));
}

TEST_F(RunLoopTest, TimersMadeDuringAdvanceFireWhenTheyFallInTheWindow) {
    loop().after(1, [&] {
        record(0.5, "inside");
        record(0, "now");
        record(5, "outside");
    });
    advance(2);
    // Delays count from the moment of the callback, 1, and not from the end of the window: 1 + 0
    // and 1 + 0.5 fall before 2, while 1 + 5 does not.
    std::vector<std::pair<std::string, double>> expected{{"now", 1}, {"inside", 1.5}};
    EXPECT_EQ(fired, expected);
}

TEST_F(RunLoopTest, RunPendingRunsEachSelfReschedulingTaskOncePerPass) {
    int posts = 0, immediates = 0;
    // The lambda hands the loop the very object it is stored in, so that object needs a named
    // type; with auto it could not refer to itself.
    std::function<void()> repost = [&] {
        ++posts;
        loop().post(repost);
    };
    std::function<void()> reschedule = [&] {
        ++immediates;
        loop().after(0, reschedule);
    };
    loop().post(repost);
    loop().after(0, reschedule);
    record(1, "not yet due");
    // What a task posts during a pass waits for the next pass, hence 2 and 2 after two passes. A
    // pass that went on until nothing was left would never return here.
    loop().runPending();
    loop().runPending();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(immediates, 2);
    EXPECT_TRUE(fired.empty());
    clock->advance(1);  // the clock alone moves; runPending fires what is now due
    loop().runPending();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(RunLoopTest, WorkIsDueWhileATaskIsPostedOrATimerIsDue) {
    EXPECT_FALSE(loop().hasWorkDue());
    loop().post([] {});
    EXPECT_TRUE(loop().hasWorkDue());
    // Takes the posted task out, so that the next check speaks of the timer alone.
    loop().runPending();
    record(1, "later");
    EXPECT_FALSE(loop().hasWorkDue());  // not before its time
    clock->advance(1);
    EXPECT_TRUE(loop().hasWorkDue());
    loop().runPending();
    EXPECT_FALSE(loop().hasWorkDue());
}

TEST_F(RunLoopTest, PostsFromManyThreadsAllRunOnTheMainLoop) {
    constexpr int kThreads = 4, kEach = 500;
    // Plain variables are enough: the threads only post, and the tasks that write here run on the
    // loop's own thread.
    int ran = 0;
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                loop().post([&] {
                    ++ran;
                    allOnMain = allOnMain && loop().isMainThread();
                });
        });
    // The loop runs while the threads are still posting. Once ran reaches 4 * 500 = 2000 every
    // post has been made, so the joins have little left to wait for.
    EXPECT_TRUE(loop().runUntil([&] { return ran == kThreads * kEach; }));
    for (auto& t : threads) t.join();
    EXPECT_TRUE(allOnMain);
    // A condition that never holds ends the wait at the limit given, with false as the answer.
    EXPECT_FALSE(loop().runUntil([] { return false; }, 0.01));
}

}  // namespace
}  // namespace qm
