#pragma once
#include <memory>

namespace qm {

class UserRetentionManager;

// The application's delegate: it creates the game's long-lived services at launch.
class AppDelegate {
public:
    static AppDelegate& sharedAppDelegate();
    static void reset();  // tests

    // The retention manager created at launch; none before.
    const std::shared_ptr<UserRetentionManager>& userRetention() const { return userRetention_; }
    void setUserRetention(std::shared_ptr<UserRetentionManager> manager) { userRetention_ = std::move(manager); }

private:
    std::shared_ptr<UserRetentionManager> userRetention_;
};

}  // namespace qm
