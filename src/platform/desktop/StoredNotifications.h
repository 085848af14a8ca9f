#pragma once
#include <filesystem>
#include <memory>

#include "platform/headless/ScheduledNotifications.h"

namespace qm {

// Local notifications that outlive the process: kept in a JSON file in the data
// folder, rewritten atomically after every change (once per turn of the main
// loop, so rebuilding a dozen reminders writes the file once, and at the latest
// when this goes). A due one is delivered while the
// game runs (shown as an in-game banner); those that fell due while it was closed
// are handed out at the next launch through takeLaunchNotifications().
class StoredNotifications : public ScheduledNotifications {
public:
    explicit StoredNotifications(std::filesystem::path file = defaultFile(), RunLoop& loop = RunLoop::main());
    ~StoredNotifications() override;

    static std::filesystem::path defaultFile();  // Paths::applicationSupport()/notifications.json
    const std::filesystem::path& file() const { return file_; }

protected:
    void changed() override;

private:
    void load();
    void write();
    std::filesystem::path file_;
    RunLoop& loop_;
    bool loading_ = false;
    bool writePending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted writes hold it weakly
};

}  // namespace qm
