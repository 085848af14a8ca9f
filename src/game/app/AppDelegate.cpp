#include "game/app/AppDelegate.h"

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "game/app/GameViewController.h"
#include "game/app/ReturnReminders.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/RemoteConfig.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/GameLogic.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/MainMenuViewController.h"
#include "game/screens/WorldViewController.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/Edition.h"
#include "game/support/LocalNotification.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "game/time/NetworkTime.h"
#include "libs/ads/AdsController.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"
#include "platform/Motion.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr const char* kFacebookGotUserInformation = "facebookGotUserInformation";

bool inGroups(const char* test, std::initializer_list<int> groups) {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(test);
    for (int g : groups)
        if (g == group) return true;
    return false;
}

}  // namespace

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate delegate;
    return delegate;
}

void AppDelegate::reset() {
    AppDelegate& delegate = sharedAppDelegate();
    NotificationCenter::defaultCenter().removeObserver(&delegate);
    if (delegate.listensToAccelerometer_ && delegate.motionManager_) delegate.motionManager_->stopAccelerometerUpdates();
    delegate.listensToAccelerometer_ = false;
    delegate.motionManager_.reset();
    delegate.localAsPushModule_.reset();
    UserRetentionManager::setCurrent(nullptr);
    ABTestManagerSniper::setGroupsUpdatedHandler(nullptr);
    delegate.configController_.reset();
    delegate.controladorMainMenu_.reset();
    delegate.window_.reset();
    delegate.setControladorJogo(nullptr);
    delegate.launched_ = false;
}

const std::shared_ptr<UserRetentionManager>& AppDelegate::userRetention() const { return UserRetentionManager::current(); }

void AppDelegate::setUserRetention(std::shared_ptr<UserRetentionManager> manager) {
    UserRetentionManager::setCurrent(std::move(manager));
}

// ---- lifecycle ---------------------------------------------------------------

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const Value&) {
    // The crash reporter starts here first once the game has one.
    // The free-gun gift manager is made here once the shop gives guns away.
    LocalNotification::clearAllNotifications();

    // New groups reach the title's two-player button and the interstitial spacing.
    ABTestManagerSniper::setGroupsUpdatedHandler([this] {
        if (controladorMainMenu_) controladorMainMenu_->updateMultiplayerDisplay();
        abTestUpdate();
    });
    UserRetentionManager::setCurrent(UserRetentionManager::init());
    const bool newUser = userRetention()->considerNewUserOfApp();
    GameAnalytics::setFlurryID(
        Settings::shared().getString(Edition::isPaid() ? "analytics.flurry.paidKey" : "analytics.flurry.freeKey"));
    GameAnalytics::considerUserForRetention(newUser);
    GameAnalytics::startSessionWithFirstSession(newUser);

    // The player's record comes before anything below reads it.
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    ShopManager::sharedShopManager().load();

    // The title screen is made by the entry point's layout when it is a screen;
    // until then the delegate makes the controller the services call on.
    if (!controladorMainMenu_) controladorMainMenu_ = std::make_shared<MainMenuViewController>();
    if (window_) window_->makeKeyAndVisible();

    // The ad networks, banners and rewarded videos are configured here once the ad layer has them.
    AdsController::instance().setMinInterstitialIntervalInSec(record.intervalToShowInterstitial());

    controladorMainMenu_->updateMultiplayerDisplay();

    configController_ = std::make_shared<ConfigController>();
    configController_->requestDataFromServer();

    setUpTiltInput();

    resetNetworkTime();
    syncTime();

    // The chat connects here with the stored Game Center identity once the chat client exists.
    NotificationCenter::defaultCenter().addObserver(this, kFacebookGotUserInformation,
                                                    [this](const Notification&) { facebookGotUserInformation(); });

    localAsPushModule_ = std::make_shared<BRMLocalNotificationAsPushModule>();
    RemoteConfig& remoteConfig = RemoteConfig::sharedInstance();
    remoteConfig.mapRemoteKeyPathToLocalClass("LocalNotification", localAsPushModule_);
    // "promotions", "ads_config" and "ads_video_config" are mapped here once those components exist.
    remoteConfig.loadDefaults();
    downloadRemoteConfiguration();
    // The promotions engine hears of the launch here once it exists.

    updateGunOfTheWeekStatus();

    // Local notifications need no permission here, and the game has no remote ones.
    GameAnalytics::sendOneTimeEvent("ApplePushNowTurnedOff");
    launched_ = true;
    return true;
}

void AppDelegate::applicationDidBecomeActive() {
    if (!GameLogic::isInGame()) SoundManager::playMusic_Menu();
    // Once the ad layer has its networks, they start here when the configuration download ends.
    if (userRetention()) userRetention()->userHasEnteredApplicationWithTimeToSendEvent(GameAnalytics::returnDays());
    ABTestManagerSniper::sharedABTestManager().updateInformationFromServer();
    ShopManager::sharedShopManager().requestProductData();
    // The free-gun gift hears of the return here once the shop gives guns away.
    MainMenuViewController::cameBackToApp();
    resetNetworkTime();
    syncTime();
    // The social network's session hears of the return here once it exists.
    downloadRemoteConfiguration();
    updateGunOfTheWeekStatus();
    if (inGroups(kABTest_unlockChapters, {2, 3})) {
        if (shouldUnlockChapters()) doUnlockChapters();
        clearUnlockChapter();
    }
}

void AppDelegate::applicationWillResignActive() {
    updateLocalNotifications();
    RecordsManager::sharedRecordsManager().save();
    if (inGroups(kABTest_unlockChapters, {2, 3})) scheduleUnlockChaptersNotifications();
    if (inGroups(kABTest_returnRateTest, {8, 9}) && inGroups(kABTest_NoSoftCurrencyMode, {1, 3}))
        WeeklyChallenge::sharedInstace().scheduleNotifications();
}

void AppDelegate::applicationDidEnterBackground() {
    if (GameLogic::isInGame() && controladorJogo_) controladorJogo_->handleApplicationDidEnterBackground();
    GameAnalytics::sessionDidEnterBackground();
    // The two-player screens, the chat and the promotions hear of it here once they exist.
}

void AppDelegate::applicationWillEnterForeground() {
    if (GameLogic::isInGame() && controladorJogo_) controladorJogo_->handleApplicationWillEnterForeground();
    GameAnalytics::sessionDidEnterForeground();
    if (configController_) configController_->requestDataFromServer();
    // The two-player screens hear of it and the chat reconnects here once they exist.
}

void AppDelegate::applicationWillTerminate() {
    NetworkTime::stop();  // a query still waiting for a time server must not hold the exit
    applicationWillResignActive();
    if (controladorJogo_) controladorJogo_->stopAnimation();
    GameAnalytics::finishSession();
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(const std::string& url, const std::string&,
                                                                const Value&) {
    // Links belong to the social network's session, which answers them once it exists.
    QM_LOG_INFO("AppDelegate: the link %s is not for the game", url.c_str());
    return false;
}

void AppDelegate::applicationDidReceiveLocalNotification(const NotificationRequest& notification) {
    // The promotions engine hears of it here once it exists.
    QM_LOG_INFO("notification: \"%s\"", notification.body.c_str());
}

void AppDelegate::handleAppEvent(AppEvent event, const std::string& url) {
    switch (event) {
        case AppEvent::Launched: applicationDidFinishLaunchingWithOptions(); break;
        case AppEvent::BecameActive: applicationDidBecomeActive(); break;
        case AppEvent::WillResignActive: applicationWillResignActive(); break;
        case AppEvent::DidEnterBackground: applicationDidEnterBackground(); break;
        case AppEvent::WillEnterForeground: applicationWillEnterForeground(); break;
        case AppEvent::WillTerminate: applicationWillTerminate(); break;
        case AppEvent::OpenUrl: applicationOpenURLSourceApplicationAnnotation(url); break;
        case AppEvent::MemoryWarning: break;  // the screens free their caches themselves
    }
}

// ---- services ------------------------------------------------------------------

void AppDelegate::setUpTiltInput() {
    if (!motionManager_) motionManager_ = Platform::shared().motion;
    if (!motionManager_ || motionManager_->isGyroAvailable()) return;
    // Without a gyroscope the accelerometer steers, sixty samples a second.
    motionManager_->setAccelerometerUpdateInterval(1.0 / 60);
    motionManager_->startAccelerometerUpdates([this](const Acceleration& a) { accelerometerDidAccelerate(a); });
    listensToAccelerometer_ = true;
}

void AppDelegate::accelerometerDidAccelerate(const Acceleration& acceleration) {
    if (!motionManager_) motionManager_ = Platform::shared().motion;
    if (motionManager_ && motionManager_->isGyroAvailable()) return;
    GameLogic::updateAcelerometro(float(acceleration.x), float(acceleration.y), float(acceleration.z));
}

void AppDelegate::resetNetworkTime() {
    WeaponUpgradeParameters::setNtpOffset_retrieved(false);
    WorldViewController::setNtpOffset_retrieved(false);
}

void AppDelegate::syncTime() { NetworkTime::syncTime(); }

void AppDelegate::downloadRemoteConfiguration() {
    RemoteConfig& remoteConfig = RemoteConfig::sharedInstance();
    if (remoteConfig.remoteFileLocation().empty()) {
        Log::once("remoteconfig.nohost", LogLevel::Warning,
                  "Remote configuration: no publisher host is configured; the shipped document stays in use");
        return;
    }
    remoteConfig.downloadRemoteFile();
}

void AppDelegate::facebookGotUserInformation() {
    GameAnalytics::sendEvent("ApplePopupPush:Display");
    // Asking for push permission and registering with the push server come with remote notifications.
}

void AppDelegate::goToGameViewController() {
    if (controladorJogo_) controladorJogo_->goToGameViewController();
}

std::filesystem::path AppDelegate::filePath() { return Paths::shared().documents() / "nometres.plist"; }

bool AppDelegate::isIphone3GSOrIphone4() {
    const std::string model = Utils::deviceString();
    return model == "iPhone2,1" || model == "iPhone3,1";
}

void AppDelegate::setControladorJogo(std::shared_ptr<GameViewController> controller) {
    if (controladorJogo_ && GameLogic::hasGameScreen() &&
        &GameLogic::gameScreen() == static_cast<GameScreen*>(controladorJogo_.get()))
        GameLogic::setGameScreen(nullptr);
    controladorJogo_ = std::move(controller);
    if (controladorJogo_) GameLogic::setGameScreen(controladorJogo_.get());
}

void AppDelegate::abTestUpdate() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTEST_interstitials);
    if (group == 2 || group == 4) AdsController::instance().setMinInterstitialIntervalInSec(60.0);
}

void AppDelegate::updateLocalNotifications() { ReturnReminders().rebuild(); }

int AppDelegate::getChapterToBeUnlocked() const {
    const auto& chapters = RecordsManager::sharedRecordsManager().chapters();
    for (int c = 1; c <= 13; ++c)
        if (unlockPassForChapter(c) && !chapters[size_t(c - 1)]->isUnlocked()) return c;
    return -1;
}

void AppDelegate::scheduleUnlockChaptersNotifications() {
    if (getChapterToBeUnlocked() == -1) return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(kUnlockChapterDateKey, Value(Value::Date{networkNow() + 86400}));
    defaults.synchronize();
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Check it out now!!",
                                                       "Play", 86400);
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Come and check it out!!",
                                                       "Play", 345600);
}

bool AppDelegate::shouldUnlockChapters() const {
    const Value& date = UserDefaults::standard().objectForKey(kUnlockChapterDateKey);
    if (date.isNull()) return false;
    if (!date.isDate()) {
        QM_LOG_ERROR("AppDelegate: the stored chapter unlock date is no date; ignored");
        return false;
    }
    return date.asDate().sinceReferenceDate < networkNow();
}

void AppDelegate::doUnlockChapters() {
    const int chapter = getChapterToBeUnlocked();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (chapter != -1) record.setUnlocked_chapter_forced(chapter);
    record.save();
}

void AppDelegate::clearUnlockChapter() {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kUnlockChapterDateKey);
    defaults.synchronize();
}

}  // namespace qm
