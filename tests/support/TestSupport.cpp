/*
 * Isolates tests from each other by replacing the process-wide clock, run loop, notification
 * centre, settings and data folder before each test and resetting them after it. It also provides
 * the temporary folder behind that data folder and a way to wait for the shared worker pool.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <system_error>

#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/WorkerPool.h"

namespace qm::test {

TempDir::TempDir() {
    // mkdtemp writes the unique name over the X's, so it needs a string it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed removal without throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void waitForQueuedPoolWork() {
    // Behind what is queued, one task a thread, none letting go before all are
    // running: then no thread is still busy with anything queued before.
    WorkerPool& pool = WorkerPool::shared();
    // With four threads, the first three holds block until the fourth runs. Calling this from a
    // pool thread would therefore wait forever.
    auto all = std::make_shared<std::latch>(pool.size());
    std::vector<std::function<void()>> holds(pool.size(), [all] { all->arrive_and_wait(); });
    for (auto& hold : pool.runEach(std::move(holds))) hold.get();
}

void VirtualTimeTest::SetUp() {
    clock = std::make_shared<VirtualClock>();
    Clock::setShared(clock);
    RunLoop::resetMain(clock);
    NotificationCenter::resetDefault();
    Random::seedShared(kSeed);
    dataDir = std::make_unique<TempDir>();
    Paths::shared().setDataDir(dataDir->path());
    Settings::reset();
}

void VirtualTimeTest::TearDown() {
    // Paths lets go of the folder before it is deleted.
    Paths::reset();
    dataDir.reset();
    Settings::reset();
    NotificationCenter::resetDefault();
    Clock::setShared(nullptr);
    RunLoop::resetMain(nullptr);
}

void VirtualTimeTest::advance(double seconds) { RunLoop::main().advance(seconds); }

}  // namespace qm::test
