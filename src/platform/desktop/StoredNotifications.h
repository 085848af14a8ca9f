#pragma once
#include <filesystem>

#include "platform/headless/ScheduledNotifications.h"

namespace qm {

// Local notifications that outlive the process: kept in a JSON file in the data
// folder, rewritten atomically on every change. A due one is delivered while the
// game runs (shown as an in-game banner); those that fell due while it was closed
// are handed out at the next launch through takeLaunchNotifications().
class StoredNotifications : public ScheduledNotifications {
public:
    explicit StoredNotifications(std::filesystem::path file = defaultFile(), RunLoop& loop = RunLoop::main());

    static std::filesystem::path defaultFile();  // Paths::applicationSupport()/notifications.json
    const std::filesystem::path& file() const { return file_; }

protected:
    void changed() override;

private:
    void load();
    std::filesystem::path file_;
    bool loading_ = false;
};

}  // namespace qm
