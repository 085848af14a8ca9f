#pragma once
#include <memory>

namespace qm {

class ConfigController;
class GameViewController;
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

    // The game screen, which the mission engine reaches as its GameScreen; none before.
    const std::shared_ptr<GameViewController>& controladorJogo() const { return controladorJogo_; }
    void setControladorJogo(std::shared_ptr<GameViewController> controller);

    // Applies the interstitial test at once after the A/B groups changed: groups 2
    // and 4 space interstitials at least 60 seconds apart.
    void abTestUpdate();

    // Clears every scheduled notification and schedules the return reminders anew.
    void updateLocalNotifications();

    // The day-away chapter unlock of the "kABTest_unlockChapters" test. On leaving,
    // a chapter still locked is promised for a day later (with two reminders); on
    // coming back after that day, it is opened. Dates are network-corrected.
    static constexpr const char* kUnlockChapterDateKey = "sniperunlockChapterDateKey";
    void scheduleUnlockChaptersNotifications();
    bool shouldUnlockChapters() const;
    void doUnlockChapters();
    void clearUnlockChapter();
    // The first of chapters 1 to 13 still locked after the unlock pass, or -1.
    int getChapterToBeUnlocked() const;

private:
    std::shared_ptr<UserRetentionManager> userRetention_;
    std::shared_ptr<ConfigController> configController_;
    std::shared_ptr<MainMenuViewController> controladorMainMenu_;
    std::shared_ptr<GameViewController> controladorJogo_;
};

}  // namespace qm
