#include "support/TestSupport.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "core/Settings.h"

namespace qm::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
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
    Paths::reset();
    dataDir.reset();
    Settings::reset();
    NotificationCenter::resetDefault();
    Clock::setShared(nullptr);
    RunLoop::resetMain(nullptr);
}

void VirtualTimeTest::advance(double seconds) { RunLoop::main().advance(seconds); }

}  // namespace qm::test
