/*
 * Isolates a test from stored data: fresh defaults and settings, an in-memory secure store
 * installed in the platform, and a log sink that gathers errors until TearDown removes it.
 */
#include "support/SaverTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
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
    // A refused write changes neither the items nor the count.
    if (refuseWrites) return false;
    ++writes;
    items[{service, key}] = value;
    return true;
}

bool CountingSecureStore::remove(const std::string& service, const std::string& key) {
    return items.erase({service, key}) > 0;
}

bool putUnreadable(const std::filesystem::path& path, Unreadable kind) {
    // Cleared first, since create_directory returns false for a folder that already exists. What
    // stood here is gone even when the superuser check below returns false.
    std::filesystem::remove_all(path);
    if (kind == Unreadable::Folder) return std::filesystem::create_directory(path);
    if (::geteuid() == 0) return false;
    return atomicWriteFile(path, "unreadable") && ::chmod(path.c_str(), 0) == 0;
}

void SaverTest::SetUp() {
    VirtualTimeTest::SetUp();
    UserDefaults::reset();
    Settings::reset();
    secureStore = std::make_shared<CountingSecureStore>();
    Platform platform;
    platform.secureStore = secureStore;
    Platform::install(platform);
    LarkSecureUDID::reset();

    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors_.push_back(line);
    });
}

void SaverTest::TearDown() {
    Log::removeSink(sink_);
    // Turned off here so that a write failure a test switched on does not reach the next test.
    setAtomicWriteFailureForTesting(false);
    LarkSecureUDID::reset();
    Platform::reset();
    UserDefaults::reset();
    Settings::reset();
    VirtualTimeTest::TearDown();
}

std::vector<std::filesystem::path> SaverTest::documentsStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The order of the entries is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(Paths::shared().documents(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

}  // namespace qm::test
