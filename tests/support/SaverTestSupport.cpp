#include "support/SaverTestSupport.h"

#include <atomic>
#include <unistd.h>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "libs/filesaver/LarkSecureUDID.h"
#include "platform/Platform.h"

namespace qm::test {

std::optional<std::string> CountingSecureStore::get(const std::string& service, const std::string& key) {
    auto it = items.find({service, key});
    if (it == items.end()) return std::nullopt;
    return it->second;
}

bool CountingSecureStore::set(const std::string& service, const std::string& key, const std::string& value) {
    if (refuseWrites) return false;
    ++writes;
    items[{service, key}] = value;
    return true;
}

bool CountingSecureStore::remove(const std::string& service, const std::string& key) {
    return items.erase({service, key}) > 0;
}

void SaverTest::SetUp() {
    static std::atomic<int> counter{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("qm-saver-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Paths::shared().setDataDir(dataDir);
    UserDefaults::reset();
    Settings::reset();

    clock = std::make_shared<VirtualClock>();
    Clock::setShared(clock);
    RunLoop::resetMain(clock);

    secureStore = std::make_shared<CountingSecureStore>();
    Platform platform;
    platform.secureStore = secureStore;
    Platform::install(platform);
    LarkSecureUDID::reset();

    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors_.push_back(line);
    });
}

void SaverTest::TearDown() {
    Log::removeSink(sink_);
    setAtomicWriteFailureForTesting(false);
    LarkSecureUDID::reset();
    Platform::reset();
    RunLoop::resetMain(nullptr);
    Clock::setShared(nullptr);
    UserDefaults::reset();
    Settings::reset();
    Paths::reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

std::vector<std::filesystem::path> SaverTest::documentsStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::shared().documents(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

}  // namespace qm::test
