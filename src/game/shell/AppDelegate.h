#pragma once
#include <memory>

namespace qm {

class ConfigController;
class MainMenuViewController;
class UserRetentionManager;

// The application's delegate: it creates the game's long-lived services at launch.
class AppDelegate {
public:
    static AppDelegate& sharedAppDelegate();
    static void reset();  // tests

    // The retention manager created at launch; none before.
    const std::shared_ptr<UserRetentionManager>& userRetention() const { return userRetention_; }
    void setUserRetention(std::shared_ptr<UserRetentionManager> manager) { userRetention_ = std::move(manager); }
    // The configuration client created at launch; none before.
    const std::shared_ptr<ConfigController>& configController() const { return configController_; }
    void setConfigController(std::shared_ptr<ConfigController> controller) { configController_ = std::move(controller); }
    // The title screen; none before the layout made it.
    const std::shared_ptr<MainMenuViewController>& controladorMainMenu() const { return controladorMainMenu_; }
    void setControladorMainMenu(std::shared_ptr<MainMenuViewController> controller) {
        controladorMainMenu_ = std::move(controller);
    }

    // Applies the interstitial test at once after the A/B groups changed: groups 2
    // and 4 space interstitials at least 60 seconds apart.
    void abTestUpdate();

private:
    std::shared_ptr<UserRetentionManager> userRetention_;
    std::shared_ptr<ConfigController> configController_;
    std::shared_ptr<MainMenuViewController> controladorMainMenu_;
};

}  // namespace qm
