#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/Clock.h"

namespace qm::test {

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Returns once everything queued on the shared worker pool before the call has run.
void waitForQueuedPoolWork();

// Base fixture: a virtual clock under the main run loop, an empty default notification
// centre, the shared Random seeded with kSeed, built-in settings and Paths on a fresh data
// folder; TearDown puts the real clock and default folders back.
class VirtualTimeTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 20260101;

    void SetUp() override;
    void TearDown() override;
    void advance(double seconds);  // the main run loop's advance

    std::shared_ptr<VirtualClock> clock;
    std::unique_ptr<TempDir> dataDir;
};

}  // namespace qm::test
