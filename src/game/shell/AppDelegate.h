#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/App.h"
#include "platform/Notifications.h"

namespace qm {

class BRMLocalNotificationAsPushModule;
class ConfigController;
class CreditsViewController;
class ProfileViewController;
class GameViewController;
class GiveGunForFree;
class MainMenuViewController;
class MultiplayerViewController;
class MultiplayerFacebookViewController;
class MultiplayerRankingViewController;
class Motion;
class UserRetentionManager;
class ViewController;
class Window;
struct Acceleration;
struct NotificationRequest;
class GameCenter;

// The application's delegate and the root of the game's object graph: it runs
// the launch sequence (analytics, the player record, the configuration client,
// tilt input, network time, remote configuration), answers every lifecycle
// event of the application (the record is saved whenever the game stops being
// active), and owns the long-lived services that have no accessor of their own.
class AppDelegate {
public:
    static AppDelegate& sharedAppDelegate();
    static void reset();  // tests

    // Lifecycle, as the platform delivers it: launch, then become-active; resign,
    // then background; foreground, then become-active; terminate at the end.
    bool applicationDidFinishLaunchingWithOptions(const Value& options = {});
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The resign sequence once more, the game screen's loop stopped, the analytics session closed.
    void applicationWillTerminate();
    // Whether the social network's session took the link.
    bool applicationOpenURLSourceApplicationAnnotation(const std::string& url, const std::string& source = {},
                                                       const Value& annotation = {});
    void applicationDidReceiveLocalNotification(const NotificationRequest& notification);
    // Notifications that fell due while the game was closed, handed in before the launch.
    void setLaunchNotifications(std::vector<NotificationRequest> notifications);
    // 24: landscape left and landscape right.
    static int applicationSupportedInterfaceOrientationsForWindow() { return 24; }
    // Hands one of the platform's lifecycle events to the operation above that answers it.
    void handleAppEvent(AppEvent event, const std::string& url = {});
    bool hasLaunched() const { return launched_; }

    // The retention manager created at launch; none before.
    const std::shared_ptr<UserRetentionManager>& userRetention() const;
    void setUserRetention(std::shared_ptr<UserRetentionManager> manager);
    // The configuration client created at launch; none before.
    const std::shared_ptr<ConfigController>& configController() const { return configController_; }
    void setConfigController(std::shared_ptr<ConfigController> controller) { configController_ = std::move(controller); }
    // The title screen, the window's root from launch on; made at launch when none was given.
    const std::shared_ptr<MainMenuViewController>& controladorMainMenu() const { return controladorMainMenu_; }
    void setControladorMainMenu(std::shared_ptr<MainMenuViewController> controller) {
        controladorMainMenu_ = std::move(controller);
    }
    // The two-player lobby and the credits, made at launch when none was given.
    const std::shared_ptr<ProfileViewController>& controladorProfile() const { return controladorProfile_; }
    void setControladorProfile(std::shared_ptr<ProfileViewController> controller) {
        controladorProfile_ = std::move(controller);
    }
    // The friends list in its own navigation stack, which the two-player entry opens; made at launch.
    const std::shared_ptr<ViewController>& controladorAmigos() const { return controladorAmigos_; }
    const std::shared_ptr<CreditsViewController>& controladorCreditos() const { return controladorCreditos_; }
    void setControladorCreditos(std::shared_ptr<CreditsViewController> controller) {
        controladorCreditos_ = std::move(controller);
    }
    // The find-match screen, one for the whole run, made on first use.
    const std::shared_ptr<MultiplayerViewController>& controladorMultiplayer();
    void setControladorMultiplayer(std::shared_ptr<MultiplayerViewController> controller);
    // The ranking screen, one for the whole run, made on first use.
    const std::shared_ptr<MultiplayerRankingViewController>& controladorRanking();
    void setControladorRanking(std::shared_ptr<MultiplayerRankingViewController> controller) {
        controladorRanking_ = std::move(controller);
    }
    // The play-with-friends screen, which the lobby's friends button presents; made at launch.
    const std::shared_ptr<MultiplayerFacebookViewController>& controladorFacebook() const { return controladorFacebook_; }
    void setControladorFacebook(std::shared_ptr<MultiplayerFacebookViewController> controller) {
        controladorFacebook_ = std::move(controller);
    }
    // The application window, which the entry point makes.
    const std::shared_ptr<Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<Window> window) { window_ = std::move(window); }
    // The one motion manager of the process (the platform's), taken at launch.
    const std::shared_ptr<Motion>& motionManager() const { return motionManager_; }
    void setMotionManager(std::shared_ptr<Motion> motion) { motionManager_ = std::move(motion); }
    // The free-gun gift manager, created at launch; none before.
    const std::shared_ptr<GiveGunForFree>& giveGunForFree() const;
    void setGiveGunForFree(std::shared_ptr<GiveGunForFree> gift);
    // The remote-configured local notifications, created at launch.
    const std::shared_ptr<BRMLocalNotificationAsPushModule>& localAsPushModule() const { return localAsPushModule_; }

    // The game screen, which the mission engine reaches as its GameScreen; none before.
    const std::shared_ptr<GameViewController>& controladorJogo() const { return controladorJogo_; }
    void setControladorJogo(std::shared_ptr<GameViewController> controller);
    // Presents the game screen over whatever the key window shows.
    void goToGameViewController();

    // Starts one network-time query in the background.
    void syncTime();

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
    // Lowest chapter number from 1 to 13 that the unlock pass left closed; -1 if none.
    int getChapterToBeUnlocked() const;

    // The social network reported its user: the player is asked about notifications.
    void facebookGotUserInformation();
    // Remote notifications: the registration's device token, and a notification that arrived.
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token);
    void applicationDidReceiveRemoteNotification(const Value& payload);
    const std::string& deviceToken() const { return deviceToken_; }
    // Badge, sound and alert.
    static constexpr int kPushTypes = 7;
    // Tilt without a gyroscope: each accelerometer sample goes to the game logic unfiltered.
    void accelerometerDidAccelerate(const Acceleration& acceleration);

    // "nometres.plist" in Documents (nothing reads or writes it).
    static std::filesystem::path filePath();
    static bool isIphone3GSOrIphone4();

private:
    static bool systemVersionAtLeast8();
    std::string deviceToken_;
    void setUpTiltInput();
    void resetNetworkTime();
    void downloadRemoteConfiguration();
    void connectChat();  // when the record holds a Game Center identity and alias
    // The player signed in to Game Center, on whatever screen: his record and the chat take that identity.
    void gameCenterAuthenticationChanged();
    void listenToGameCenter();
    void stopListeningToGameCenter();
    // The ad networks' launch settings; the stored configuration document may override them.
    void configureAds(double minInterstitialInterval);
    // With a campaign list URL set: the cross-promotion starts, and refreshes at each activation.
    void startCrossPromotion();
    std::optional<NotificationRequest> takeLaunchNotificationOfPromotions();
    // Fresh interstitial adapters and the ads' did-become-active, once the
    // configuration download has ended (at once without a publisher host).
    void startAdsWhenConfigurationDownloadEnds();
    // The free gun, when the player stayed away long enough.
    void payDueGift();

    std::shared_ptr<ConfigController> configController_;
    std::shared_ptr<MainMenuViewController> controladorMainMenu_;
    std::shared_ptr<ProfileViewController> controladorProfile_;
    std::shared_ptr<ViewController> controladorAmigos_;
    std::shared_ptr<CreditsViewController> controladorCreditos_;
    std::shared_ptr<MultiplayerViewController> controladorMultiplayer_;
    std::shared_ptr<MultiplayerRankingViewController> controladorRanking_;
    std::shared_ptr<MultiplayerFacebookViewController> controladorFacebook_;
    std::shared_ptr<GameViewController> controladorJogo_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<Motion> motionManager_;
    bool listensToAccelerometer_ = false;
    std::shared_ptr<BRMLocalNotificationAsPushModule> localAsPushModule_;
    bool launched_ = false;
    std::weak_ptr<GameCenter> gameCenter_;  // the service listened to for sign-ins
    int gameCenterListener_ = 0;
    bool inBackground_ = false;
    bool crossPromotionStarted_ = false;
    std::vector<NotificationRequest> launchNotifications_;
};

}  // namespace qm
