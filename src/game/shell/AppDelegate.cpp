/*
 * Runs the application's life from launch to exit: handleAppEvent turns a platform event into a
 * lifecycle method, and these methods drive the screens, the player's record, the ads, the chat,
 * the notifications and the remote configuration. The launch loads the record first, then builds
 * and links the screens, then starts the services that report back to them. Becoming active
 * refreshes what may have changed meanwhile and settles due gifts and chapter unlocks; resigning
 * saves the record and schedules reminders. The chat is closed in the background and logs in again
 * on the return. Many callbacks capture the delegate, which is a static object, and look up the
 * current game screen only when they run.
 */
#include "game/shell/AppDelegate.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/shell/BannersManager.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "game/shell/GameViewController.h"
#include "game/shell/ReturnReminders.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/RemoteConfig.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/GameLogic.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/menus/CreditsViewController.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/menus/OptionsViewController.h"
#include "game/screens/social/MultiplayerContactListViewController.h"
#include "game/screens/social/MultiplayerFacebookViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/screens/duel/MultiplayerRankingViewController.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/shop/GiveGunForFree.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponCatalogue.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/Edition.h"
#include "game/support/LocalNotification.h"
#include "game/support/SoundManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/support/Utils.h"
#include "game/time/NetworkTime.h"
#include "libs/ads/AdsController.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/promotions/PromotionsLibrary.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "ui/NavigationController.h"
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"
#include "libs/localpush/PushRegistrationClient.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/Motion.h"
#include "platform/Notifications.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "platform/Device.h"
#include "platform/PushNotifications.h"
#include "platform/CrashReporter.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr const char* kFacebookGotUserInformation = "facebookGotUserInformation";

// True when the player's group for the test is one of those listed.
bool inGroups(const char* test, std::initializer_list<int> groups) {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(test);
    for (int g : groups)
        if (g == group) return true;
    return false;
}

// MENU on a duel's result: when the game screen was reached through the lobby, the lobby
// dismisses everything it presents and comes in front itself.
bool dismissPresentedToLobby() {
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    const auto& lobby = delegate.controladorProfile();
    const auto& game = delegate.controladorJogo();
    if (!lobby || !game) return false;
    // Follows the chain of presented screens upwards from the lobby, since the game screen may lie
    // several levels above it. When the game is not in that chain the function returns false and
    // dismisses nothing.
    for (ViewController* c = lobby->presentedViewController(); c; c = c->presentedViewController()) {
        if (c == game.get()) {
            lobby->dismissViewController(true);
            return true;
        }
    }
    return false;
}

}  // namespace

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate delegate;
    // A static initialiser runs once, so the hook is set on the first access and not again on
    // later ones. The hook itself asks for the delegate, which is already built by then because it
    // is declared first.
    static const bool hooked = [] {
        FimDaFaseViewController::dismissToLobby = dismissPresentedToLobby;
        return true;
    }();
    (void)hooked;
    return delegate;
}

// Takes the launch apart again. The delegate is static and cannot be destroyed and rebuilt, so its
// observers, listeners and screens are released one by one, beginning with the callbacks that lead
// back into it.
void AppDelegate::reset() {
    AppDelegate& delegate = sharedAppDelegate();
    NotificationCenter::defaultCenter().removeObserver(&delegate);
    delegate.stopListeningToGameCenter();
    // The flag is set only where this delegate started the updates, so samples that someone else
    // asked for keep running.
    if (delegate.listensToAccelerometer_ && delegate.motionManager_) delegate.motionManager_->stopAccelerometerUpdates();
    delegate.listensToAccelerometer_ = false;
    delegate.motionManager_.reset();
    delegate.localAsPushModule_.reset();
    GiveGunForFree::setCurrent(nullptr);
    UserRetentionManager::setCurrent(nullptr);
    ABTestManagerSniper::setGroupsUpdatedHandler(nullptr);
    delegate.configController_.reset();
    // The root is taken away only while it is still the title screen; a root set by someone else
    // stays. This has to come before the title and the window are released below.
    if (delegate.window_ && delegate.window_->rootViewController() == delegate.controladorMainMenu_)
        delegate.window_->setRootViewController(nullptr);
    delegate.controladorMainMenu_.reset();
    delegate.controladorProfile_.reset();
    delegate.controladorAmigos_.reset();
    delegate.controladorCreditos_.reset();
    delegate.window_.reset();
    // Goes through the setter, not a plain reset of the pointer, because the setter also takes the
    // screen out of GameLogic.
    delegate.setControladorJogo(nullptr);
    delegate.launched_ = false;
    delegate.inBackground_ = false;
    delegate.crossPromotionStarted_ = false;
}

// The manager lives in UserRetentionManager itself; the delegate only passes it on, so both ways
// of reaching it give the same object.
const std::shared_ptr<UserRetentionManager>& AppDelegate::userRetention() const { return UserRetentionManager::current(); }

void AppDelegate::setUserRetention(std::shared_ptr<UserRetentionManager> manager) {
    UserRetentionManager::setCurrent(std::move(manager));
}

// ---- lifecycle ---------------------------------------------------------------

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const Value&) {
    // Started before the rest of the launch so that a crash further down can already be reported.
    // A platform may have no reporter.
    if (const auto& crashes = Platform::shared().crashReporter)
        crashes->start(Settings::shared().getString("crash.apiKey"));
    // A gift object set before the launch is kept.
    if (!giveGunForFree()) setGiveGunForFree(GiveGunForFree::init());
    LocalNotification::clearAllNotifications();

    // New groups reach the title's two-player button and the interstitial spacing.
    ABTestManagerSniper::setGroupsUpdatedHandler([this] {
        // The handler is set before the title screen is built below, hence the check.
        if (controladorMainMenu_) controladorMainMenu_->updateMultiplayerDisplay();
        abTestUpdate();
    });
    // The manager has to be current before the next line, which reaches it through
    // userRetention().
    UserRetentionManager::setCurrent(UserRetentionManager::init());
    const bool newUser = userRetention()->considerNewUserOfApp();
    // The key depends on the edition and is set before the session starts.
    GameAnalytics::setFlurryID(
        Settings::shared().getString(Edition::isPaid() ? "analytics.flurry.paidKey" : "analytics.flurry.freeKey"));
    GameAnalytics::considerUserForRetention(newUser);
    GameAnalytics::startSessionWithFirstSession(newUser);

    // The player's record comes before anything below reads it.
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    ShopManager::sharedShopManager().load();

    // The map's bottom banner, in the group that has one: the application's banner class.
    WorldViewController::setBottomBannerMaker([](WorldViewController& map) -> std::unique_ptr<WorldViewController::BottomBanner> {
        // A small adapter: the map knows only the BottomBanner interface, and this local type
        // passes its one call on to a BannersManager that it owns. The banner therefore lives as
        // long as the object returned to the map.
        struct MapBanner : WorldViewController::BottomBanner {
            BannersManager banners;
            void shouldShowBanners(int flag) override { banners.shouldShowBanners(flag); }
        };
        auto banner = std::make_unique<MapBanner>();
        banner->banners.initWithAdMobBannerOnViewRootControllerIsOnCentralizedBottomBannerUnitId(
            map.view(), &map, true, RecordsManager::sharedRecordsManager().adMob());
        return banner;
    });

    // The title screen and the screens it leads to that the delegate keeps.
    if (!controladorMainMenu_) controladorMainMenu_ = std::make_shared<MainMenuViewController>();
    // Like the other screens here, it is built only when none is there yet, so a screen from an
    // earlier launch call is used again.
    if (!controladorProfile_) controladorProfile_ = std::make_shared<ProfileViewController>();
    if (!controladorCreditos_) controladorCreditos_ = std::make_shared<CreditsViewController>();
    // The two-player entry opens the lobby; its friends button the friends list, where a friend's row
    // leads to the chat with him.
    if (!controladorAmigos_)
        controladorAmigos_ = std::make_shared<NavigationController>(std::make_shared<MultiplayerContactListViewController>());
    controladorMainMenu_->setControladorProfile(controladorProfile_);
    // The lobby's friends button presents the play-with-friends screen, whose agreed challenges
    // the game screen plays.
    if (!controladorFacebook_) controladorFacebook_ = std::make_shared<MultiplayerFacebookViewController>();
    // The screens get functions instead of pointers because the game screen may be set or replaced
    // after the launch; each call sees the one that is current then, possibly none.
    controladorFacebook_->setMatchDelegateProvider([this]() -> std::shared_ptr<DelegateMultiplayerMatch> { return controladorJogo_; });
    controladorFacebook_->setStartDuelHook([this](ViewController* parent) {
        if (controladorJogo_) controladorJogo_->processMultiplayerGameWithBotAliasFromParent(std::nullopt, parent);
    });
    controladorFacebook_->setRankingScreen([this] { return controladorRanking(); });
    controladorProfile_->setFriendsScreen(controladorFacebook_);
    controladorProfile_->setRankingScreen([this] { return controladorRanking(); });
    // A challenge from the lobby ends in a duel on the game screen, which also listens to the match.
    controladorProfile_->setDuelStarter([this](const ProfileViewController::LobbyDuel& duel, ViewController* parent) {
        const auto& game = controladorJogo();
        if (!game) {
            QM_LOG_WARN("Lobby: no game screen to start the duel on");
            return;
        }
        if (duel.withBot)
            game->processMultiplayerGameWithBotAliasBotLevelBotTrophiesFromParent(duel.botAlias, duel.botLevel,
                                                                                 duel.botTrophies, parent);
        else
            game->processMultiplayerGameWithBotAliasFromParent(std::nullopt, parent);
    });
    controladorProfile_->setMatchListenerProvider(
        [this]() -> std::shared_ptr<DelegateMultiplayerMatch> { return controladorJogo(); });
    // Both functions build the find-match screen on first use, so merely asking whether the
    // tutorial is available creates it.
    controladorProfile_->setFindMatchScreen([this]() -> std::shared_ptr<ViewController> { return controladorMultiplayer(); },
                                            [this] { return controladorMultiplayer()->isTutorialAvailable(); });
    OptionsViewController::sharedOptionsViewController()->setControladorCreditos(controladorCreditos_);
    // Without a window the launch still goes on; the screens exist but none is put in front.
    if (window_) {
        window_->setRootViewController(controladorMainMenu_);
        window_->makeKeyAndVisible();
    }

    // Comes after the title screen has become the window's root, because the ads take their root
    // screen from the window, and after the record was loaded, which supplies the interval.
    configureAds(record.intervalToShowInterstitial());

    controladorMainMenu_->updateMultiplayerDisplay();

    configController_ = std::make_shared<ConfigController>();
    controladorMainMenu_->setConfigController(configController_);
    controladorProfile_->setConfigController(configController_);
    // The request goes out only after both screens have been given the controller, so they hold it
    // by the time an answer arrives.
    configController_->requestDataFromServer();

    setUpTiltInput();

    // The flags are cleared before the query starts; the other way round, the reset could wipe out
    // an offset that has just come in.
    resetNetworkTime();
    syncTime();

    LarkChatManager::sharedInstance().setAppToken(Settings::shared().getString("chat.applicationToken"));
    // Only the player's own friends may follow his presence.
    LarkChatManager::sharedInstance().setSubscriptionApprover([](const std::string& rawId) {
        const RecordsManager& record = RecordsManager::sharedRecordsManager();
        return record.hasAddedFriendWithId(rawId) || record.hasFacebookFriendWithId(rawId);
    });
    // Follows the token and the approver, so that both are in place when the login begins.
    connectChat();
    listenToGameCenter();
    // The friends list listens to the chat from the start, whichever screen is in front: a friend's
    // message shows as a banner over the lobby. Loaded once the login is under way, so that the
    // presence requests it sends for the stored friends wait for the login instead of being lost.
    if (controladorFacebook_) controladorFacebook_->view();
    // Registered with the delegate as the observer, which is how reset() removes it again.
    NotificationCenter::defaultCenter().addObserver(this, kFacebookGotUserInformation,
                                                    [this](const Notification&) { facebookGotUserInformation(); });

    localAsPushModule_ = std::make_shared<BRMLocalNotificationAsPushModule>();
    RemoteConfig& remoteConfig = RemoteConfig::sharedInstance();
    // Ties a section of the configuration document to the object that receives it.
    remoteConfig.mapRemoteKeyPathToLocalClass("LocalNotification", localAsPushModule_);
    // The stored "ads_config" overrides the launch values above.
    remoteConfig.mapRemoteKeyPathToLocalClass("ads_config", AdsController::remoteConfigReceiver());
    remoteConfig.mapRemoteKeyPathToLocalClass("ads_video_config", AdsControllerRewardedVideo::remoteConfigReceiver());
    auto promotions = PromotionsLibrary::sharedInstance();
    promotions->setRemoteConfig(RemoteConfig::sharedPointer());
    remoteConfig.mapRemoteKeyPathToLocalClass("promotions", PromotionsLibrary::remoteConfigReceiver());
    // Read after the four receivers have been mapped, so that each section finds its receiver, and
    // before the download, so that the defaults are in place while it runs.
    remoteConfig.loadDefaults();
    downloadRemoteConfiguration();
    // The argument is empty when no promotion reminder led to this launch. Taking it also empties
    // the list, so the same reminder is not handed over twice.
    promotions->applicationDidFinishLaunchingWithOptions(takeLaunchNotificationOfPromotions());

    // Works on the player's record and may save it, so it must not run before the record has been
    // loaded.
    updateGunOfTheWeekStatus();
    startCrossPromotion();

    const auto& push = Platform::shared().pushNotifications;
    if (push) {
        // The handlers are in place before anything is registered, so that no answer is missed.
        push->setHandlers({[this](const std::string& token) { applicationDidRegisterForRemoteNotificationsWithDeviceToken(token); },
                           [](const std::string&) {},  // a failed registration is not retried
                           [this](const Value& payload) { applicationDidReceiveRemoteNotification(payload); }});
        if (systemVersionAtLeast8()) push->registerUserNotificationSettings(kPushTypes);
    }
    // A platform without a push service counts the same as one where the player has turned every
    // type off.
    if (!push || push->enabledRemoteNotificationTypes() == 0) GameAnalytics::sendOneTimeEvent("ApplePushNowTurnedOff");
    launched_ = true;
    return true;
}

// Also follows the launch, so the work here has to bear being repeated each time the player
// returns.
void AppDelegate::applicationDidBecomeActive() {
    // During a game the music is left as it is.
    if (!GameLogic::isInGame()) SoundManager::playMusic_Menu();
    startAdsWhenConfigurationDownloadEnds();
    if (userRetention()) userRetention()->userHasEnteredApplicationWithTimeToSendEvent(GameAnalytics::returnDays());
    ABTestManagerSniper::sharedABTestManager().updateInformationFromServer();
    ShopManager::sharedShopManager().requestProductData();
    if (giveGunForFree()) giveGunForFree()->cameBackToApp();
    MainMenuViewController::cameBackToApp();
    // Paid after the gift has been told of the return, so that a gift falling due through it can
    // be handed over at once.
    payDueGift();
    resetNetworkTime();
    syncTime();
    BRMFacebookSessionWithCache::instance().handleDidBecomeActive();
    downloadRemoteConfiguration();
    updateGunOfTheWeekStatus();
    if (crossPromotionStarted_) LarkPromoController::instance().didBecomeActive();
    // The waiting date is removed whether or not it was due. A player who leaves and comes back
    // after 10 hours finds no new chapter and loses that date, and the next time he leaves a new
    // 24 hours begin; after 25 hours the chapter is opened first and the date removed then.
    if (inGroups(kABTest_unlockChapters, {2, 3})) {
        if (shouldUnlockChapters()) doUnlockChapters();
        clearUnlockChapter();
    }
    // The map refreshes itself even while another screen covers it.
    NotificationCenter::defaultCenter().post(WorldViewController::kApplicationDidBecomeActive);
}

// The order matters: rebuilding the return reminders clears the notifications already scheduled,
// so the gift, the chapter unlock and the weekly challenge add theirs afterwards.
void AppDelegate::applicationWillResignActive() {
    updateLocalNotifications();
    // After the return reminders: the gift's own group of notifications stays beside them.
    if (giveGunForFree()) giveGunForFree()->leavingApp();
    RecordsManager::sharedRecordsManager().save();
    if (inGroups(kABTest_unlockChapters, {2, 3})) scheduleUnlockChaptersNotifications();
    // Both tests have to match: one of the two return-rate groups together with one of the two
    // currency groups.
    if (inGroups(kABTest_returnRateTest, {8, 9}) && inGroups(kABTest_NoSoftCurrencyMode, {1, 3}))
        WeeklyChallenge::sharedInstace().scheduleNotifications();
}

// Builds the find-match screen on first use and makes it known to the game screen. When the game
// screen comes later, setControladorJogo makes the link, so the two are joined in whichever order
// they appear.
const std::shared_ptr<MultiplayerViewController>& AppDelegate::controladorMultiplayer() {
    if (!controladorMultiplayer_) {
        controladorMultiplayer_ = std::make_shared<MultiplayerViewController>();
        if (controladorJogo_) controladorJogo_->setFindMatchScreen(controladorMultiplayer_);
    }
    return controladorMultiplayer_;
}

// A null controller is passed on as well, so the game screen does not go on using the one
// replaced.
void AppDelegate::setControladorMultiplayer(std::shared_ptr<MultiplayerViewController> controller) {
    controladorMultiplayer_ = std::move(controller);
    if (controladorJogo_) controladorJogo_->setFindMatchScreen(controladorMultiplayer_);
}

// Built on first use and then shared by the lobby and the play-with-friends screen.
const std::shared_ptr<MultiplayerRankingViewController>& AppDelegate::controladorRanking() {
    if (!controladorRanking_) controladorRanking_ = std::make_shared<MultiplayerRankingViewController>();
    return controladorRanking_;
}

void AppDelegate::applicationDidEnterBackground() {
    // Set before the chat is closed, so that a sign-in change from here on updates the record but
    // does not open the chat again.
    inBackground_ = true;
    // The game screen hears of it only while a game is running; the find-match screen below is
    // told whenever it exists.
    if (GameLogic::isInGame() && controladorJogo_) controladorJogo_->handleApplicationDidEnterBackground();
    GameAnalytics::sessionDidEnterBackground();
    if (controladorMultiplayer_) controladorMultiplayer_->handleApplicationDidEnterBackground();
    if (LarkChatManager::sharedInstance().isConnected()) {
        // A room cannot be left over a closed connection: it is left just before.
        LarkChatRoomManager::sharedInstance().leaveRoom();
        LarkChatManager::sharedInstance().disconnect();
    }
    PromotionsLibrary::sharedInstance()->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    // Cleared first, so that a sign-in reported during the calls below may connect the chat again.
    inBackground_ = false;
    if (GameLogic::isInGame() && controladorJogo_) controladorJogo_->handleApplicationWillEnterForeground();
    GameAnalytics::sessionDidEnterForeground();
    if (configController_) configController_->requestDataFromServer();
    if (controladorMultiplayer_) controladorMultiplayer_->handleApplicationWillEnterForeground();
    if (controladorProfile_) controladorProfile_->handleApplicationWillEnterForeground();
    // Does nothing when the chat is still connected or the record holds no complete identity.
    connectChat();
}

void AppDelegate::applicationWillTerminate() {
    NetworkTime::stop();  // a query still waiting for a time server must not hold the exit
    // Resigning saves the record and schedules the reminders, so both happen at the exit even when
    // no separate resign event came before it.
    applicationWillResignActive();
    // Rebuilding the return reminders cleared every notification, the promotions'
    // of the background entry among them: they are scheduled again.
    PromotionsLibrary::sharedInstance()->applicationDidEnterBackground();
    if (controladorJogo_) controladorJogo_->stopAnimation();
    GameAnalytics::finishSession();
    // What listens to the chat session lets go of it before it ends.
    if (controladorFacebook_) controladorFacebook_->releaseChatListeners();
    LarkChatManager::resetSharedInstance();  // ends the chat session and joins its thread before exit
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(const std::string& url, const std::string&,
                                                                const Value&) {
    // The Facebook session is the one receiver of links; a link it declines is logged and reported
    // as not handled.
    const bool handled = BRMFacebookSessionWithCache::instance().handleOpenURL(url);
    if (!handled) QM_LOG_INFO("AppDelegate: the link %s is not for the game", url.c_str());
    return handled;
}

void AppDelegate::applicationDidReceiveLocalNotification(const NotificationRequest& notification) {
    PromotionsLibrary::sharedInstance()->applicationDidReceiveLocalNotification(notification);
    QM_LOG_INFO("notification: \"%s\"", notification.body.c_str());
}

// The single entry for platform events. The link is used by OpenUrl alone.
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
    // Nothing is started when the platform has no motion service or when a gyroscope is present.
    if (!motionManager_ || motionManager_->isGyroAvailable()) return;
    // Without a gyroscope the accelerometer steers, sixty samples a second.
    motionManager_->setAccelerometerUpdateInterval(1.0 / 60);
    motionManager_->startAccelerometerUpdates([this](const Acceleration& a) { accelerometerDidAccelerate(a); });
    // Remembered so that reset() stops the updates only if they were started here.
    listensToAccelerometer_ = true;
}

// Fetches the motion service itself in case setUpTiltInput has not run, and drops samples when
// there is a gyroscope. The values are narrowed to float for the game logic.
void AppDelegate::accelerometerDidAccelerate(const Acceleration& acceleration) {
    if (!motionManager_) motionManager_ = Platform::shared().motion;
    if (motionManager_ && motionManager_->isGyroAvailable()) return;
    GameLogic::updateAcelerometro(float(acceleration.x), float(acceleration.y), float(acceleration.z));
}

// Both holders of the flag are cleared together, so that neither goes on treating an earlier
// offset as current while a new query runs.
void AppDelegate::resetNetworkTime() {
    WeaponUpgradeParameters::setNtpOffset_retrieved(false);
    WorldViewController::setNtpOffset_retrieved(false);
}

void AppDelegate::syncTime() { NetworkTime::syncTime(); }

// The chat logs in as the player's Game Center identity without its "G:".
void AppDelegate::connectChat() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const std::string& identity = record.multiplayer_gamecenterID();
    const std::string& alias = record.multiplayer_alias();
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    // An identity such as "G:12345" logs in as "12345"; one of two characters or fewer has nothing
    // after the prefix and is ignored, which also keeps substr within the string. A chat that is
    // connected or still connecting is left alone.
    if (identity.size() <= 2 || alias.empty() || !chat.isDisconnected()) return;
    chat.connectWithIDAndNickname(identity.substr(2), alias);
}

// The lobby is not the only screen a sign-in ends on: FIND MATCH pressed before it is over ends it on
// the find-match screen, which neither records the identity nor logs the chat in, and the record may
// still hold an older identity. Whatever screen is in front, the record and the chat take the identity
// the opponents and friends know the player by.
void AppDelegate::gameCenterAuthenticationChanged() {
    // The service is held weakly, so it may be gone by the time this runs.
    std::shared_ptr<GameCenter> service = gameCenter_.lock();
    if (!service || !service->isLocalPlayerAuthenticated()) return;
    const std::string id = service->localPlayerID();
    const std::string alias = service->localPlayerAlias();
    const std::string chatId = chatIdForGameCenterId(id);
    // Without a usable chat id or alias neither the record nor the chat is touched, and what the
    // record already holds stays.
    if (chatId.empty() || alias.empty()) return;
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // Sign-in changes can be reported repeatedly; the record is written only when the id or the
    // alias differs.
    if (record.multiplayer_gamecenterID() != id || record.multiplayer_alias() != alias) {
        QM_LOG_INFO("Game Center: the player is %s (%s); the record and the chat take this identity", id.c_str(),
                    excerpt(alias).c_str());
        record.setMultiplayer_gamecenterID(id);
        record.setMultiplayer_alias(alias);
        record.save();
    }
    // In the background the chat stays off (the lobby may sign in again there after a lost
    // connection); the return to the foreground logs it in with the record's identity.
    if (inBackground_) return;
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    // A session already running under this id is kept. One under another id, such as an older
    // identity from the record that connectChat used at launch, gives way to the new one.
    if (chat.isDisconnected() || chat.user() != chatId) chat.connectWithIDAndNickname(chatId, alias);
}

void AppDelegate::listenToGameCenter() {
    // Drops an earlier registration first, so that calling this twice does not leave two
    // listeners.
    stopListeningToGameCenter();
    const std::shared_ptr<GameCenter>& service = Platform::shared().gameCenter;
    if (!service) return;
    // The weak reference does not keep the service alive, and it makes sure the listener is later
    // removed from the very service that gave out its id.
    gameCenter_ = service;
    gameCenterListener_ = service->addAuthenticationChangeListener([this] { gameCenterAuthenticationChanged(); });
}

void AppDelegate::stopListeningToGameCenter() {
    // A listener id of 0 stands for no registration. If the service no longer exists there is
    // nothing to remove and only the two fields are cleared.
    if (auto service = gameCenter_.lock(); service && gameCenterListener_)
        service->removeAuthenticationChangeListener(gameCenterListener_);
    gameCenter_.reset();
    gameCenterListener_ = 0;
}

void AppDelegate::downloadRemoteConfiguration() {
    RemoteConfig& remoteConfig = RemoteConfig::sharedInstance();
    // An empty location means there is nowhere to download from. The message is logged once,
    // though this runs at launch and on each activation.
    if (remoteConfig.remoteFileLocation().empty()) {
        Log::once("remoteconfig.nohost", LogLevel::Warning,
                  "Remote configuration: no publisher host is configured; the shipped document stays in use");
        return;
    }
    remoteConfig.downloadRemoteFile();
}

// Sets the launch values of the ads; the stored configuration and the interstitial test group may
// replace them later.
void AppDelegate::configureAds(double minInterstitialInterval) {
    const Settings& settings = Settings::shared();
    AdsController& ads = AdsController::instance();
    ads.initChartboostWithIdSignature(settings.getString("ads.chartboost.appId"),
                                      settings.getString("ads.chartboost.appSignature"));
    // The title screen is the ads' root screen once it is a screen; until then the window's root screen.
    ads.setRootViewController(window_ ? window_->rootViewController().get() : nullptr);
    ads.setIsInterstitialEnabled(true);
    ads.setIsInterstitialEnabledOnFirstSession(true);
    ads.setInterstitialProviders({"chartboost"});
    // abTestUpdate sets the same value to 60 seconds for two of the groups.
    ads.setMinInterstitialIntervalInSec(minInterstitialInterval);
    ads.setAdMobUnitID(settings.getString("ads.bannerAdUnitId"));
    ads.setAdMobBannerBoost(1);
    ads.setBannerProviders({"iads"});
    ads.setIsBannerEnabledOnFirstSession(true);
    // The rewarded videos: "vungle" alone, for the edition's store application.
    AdsControllerRewardedVideo& videos = AdsControllerRewardedVideo::instance();
    videos.setProvidersPreferenceList(std::vector<std::string>{"vungle"});
    videos.initVungleWithAppId(settings.getString(Edition::isPaid() ? "store.paidAppId" : "store.freeAppId"));
}

// Has to be called before the launch, which takes the list and empties it.
void AppDelegate::setLaunchNotifications(std::vector<NotificationRequest> notifications) {
    launchNotifications_ = std::move(notifications);
}

std::optional<NotificationRequest> AppDelegate::takeLaunchNotificationOfPromotions() {
    // The desktop has no tray to tap: the newest promotion reminder that fell due
    // while the game was closed is the one that opened it.
    std::optional<NotificationRequest> chosen;
    // Picks the latest fire date among the library's own reminders: of 100, 300 and 200 it is 300.
    // On equal dates the later entry in the list wins, because the comparison includes equality.
    for (const NotificationRequest& n : launchNotifications_)
        if (PromotionsLibrary::wasLocalNotificationCreatedByLib(n) && (!chosen || n.fireDate >= chosen->fireDate)) chosen = n;
    // The notifications not chosen are dropped too, so that none of them is taken for the cause of
    // a later launch.
    launchNotifications_.clear();
    return chosen;
}

void AppDelegate::startCrossPromotion() {
    // The cross-promotion runs only where a campaign list is configured.
    const std::string url = Settings::shared().getString("ads.crossPromo.configUrl");
    // Kept in a field because each activation informs the controller only if it was started here.
    crossPromotionStarted_ = !url.empty();
    if (!crossPromotionStarted_) return;
    LarkPromoController& promo = LarkPromoController::instance();
    promo.setConfigURL(url);
    promo.start();
}

void AppDelegate::startAdsWhenConfigurationDownloadEnds() {
    // The same steps serve all three ways out: no download, a finished one and a failed one. They
    // initialise the interstitial providers, so waiting lets a downloaded "ads_config" take effect
    // first.
    auto start = [] {
        AdsController& ads = AdsController::instance();
        ads.initInterstitialProviders();
        ads.didBecomeActive();
    };
    RemoteConfig& remoteConfig = RemoteConfig::sharedInstance();
    if (remoteConfig.remoteFileLocation().empty()) {
        start();  // no download will come
        return;
    }
    // A failed download starts the ads as well, with the values already held, so that a player
    // without a connection to the host does not hold them up for good.
    remoteConfig.executeBlockWhenDownloadedOnFailure(start, [start](const HTTPError&) { start(); });
}

bool AppDelegate::systemVersionAtLeast8() {
    const auto& device = Platform::shared().device;
    // atof reads the leading number, so "7.1.2" gives 7.1 and "8.4.1" gives 8.4. Comparing numbers
    // also puts "10.3" above 8, which a comparison of strings would not. Without a device the
    // answer is false.
    return device && std::atof(device->systemVersion().c_str()) >= 8.0;
}

// Runs when the player's Facebook information has arrived, and asks for push notifications at that
// point.
void AppDelegate::facebookGotUserInformation() {
    GameAnalytics::sendEvent("ApplePopupPush:Display");
    const auto& push = Platform::shared().pushNotifications;
    if (!push) return;
    // Before system version 8 one call both names the notification types and registers the device.
    // From 8 on these are two steps: the settings for what may be shown, then the registration for
    // remote notifications.
    if (!systemVersionAtLeast8()) {
        updateLocalNotifications();
        push->registerForRemoteNotificationTypes(kPushTypes);
        return;
    }
    push->registerUserNotificationSettings(kPushTypes);
    push->registerForRemoteNotifications();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
    GameAnalytics::sendOneTimeEvent("ApplePopupPush:Yes");
    // Kept even when the steps below end early for want of a server or a session.
    deviceToken_ = token;
    const std::string base = Settings::shared().getString("push.registrationUrl");
    if (base.empty()) {
        QM_LOG_INFO("push: no push server is configured (push.registrationUrl); the device is not registered");
        return;
    }
    BRMFacebookSessionWithCache& social = BRMFacebookSessionWithCache::instance();
    // The server files the token under the player's id, which only an open session can supply.
    if (!social.isSessionOpen()) return;  // registered under the player's id only
    // The answer may come later, so the address and the token are captured by copy and the
    // delegate is not needed.
    social.requestCurrentUserNameAndIdWithCompletionHandler(
        [base, token](const std::optional<std::string>& id, const std::optional<std::string>&,
                      const BRMFacebookSession::Error&) {
            // Without an id the device stays unregistered.
            if (!id) return;
            const std::string key = Settings::shared().getString("push.registrationKey");
            PushRegistrationClient(base, std::nullopt, key, key).registerDeviceToken(token, *id, {}, {});
        });
}

void AppDelegate::applicationDidReceiveRemoteNotification(const Value& payload) {
    PromotionsLibrary::sharedInstance()->applicationDidReceiveRemoteNotification(payload);
}

void AppDelegate::goToGameViewController() {
    if (controladorJogo_) controladorJogo_->goToGameViewController();
}

std::filesystem::path AppDelegate::filePath() { return Paths::shared().documents() / "nometres.plist"; }

bool AppDelegate::isIphone3GSOrIphone4() {
    const std::string model = Utils::deviceString();
    return model == "iPhone2,1" || model == "iPhone3,1";
}

// Replaces the game screen everywhere it is known: here, in GameLogic and in its link to the
// find-match screen. Null only takes the present one out.
void AppDelegate::setControladorJogo(std::shared_ptr<GameViewController> controller) {
    // GameLogic refers to the screen by plain reference, so it has to let go before the assignment
    // below may destroy the controller. It is cleared only if it still points to this one; a
    // screen set elsewhere stays. The cast makes both sides pointers to the same base type.
    if (controladorJogo_ && GameLogic::hasGameScreen() &&
        &GameLogic::gameScreen() == static_cast<GameScreen*>(controladorJogo_.get()))
        GameLogic::setGameScreen(nullptr);
    controladorJogo_ = std::move(controller);
    if (controladorJogo_) {
        // GameLogic gets a raw pointer, which stays valid because the delegate keeps the
        // controller until the next call of this setter.
        GameLogic::setGameScreen(controladorJogo_.get());
        // May pass null, since the find-match screen is built on first use;
        // controladorMultiplayer() then links it later.
        controladorJogo_->setFindMatchScreen(controladorMultiplayer_);
    }
}

// Runs whenever new groups arrive. Groups 2 and 4 get at least 60 seconds between interstitials;
// for the others the interval in force is not touched.
void AppDelegate::abTestUpdate() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTEST_interstitials);
    if (group == 2 || group == 4) AdsController::instance().setMinInterstitialIntervalInSec(60.0);
}

// The rebuild also clears notifications that belong to others, so whoever needs theirs has to
// schedule them after this call.
void AppDelegate::updateLocalNotifications() { ReturnReminders().rebuild(); }

const std::shared_ptr<GiveGunForFree>& AppDelegate::giveGunForFree() const { return GiveGunForFree::current(); }

void AppDelegate::setGiveGunForFree(std::shared_ptr<GiveGunForFree> gift) { GiveGunForFree::setCurrent(std::move(gift)); }

// Hands over the free gun once its time has come.
void AppDelegate::payDueGift() {
    const auto& gift = giveGunForFree();
    if (!gift || !gift->shouldGiveWeapon()) return;
    // Held as a copy, so the name stays valid after the gift has been told to forget it.
    const std::string key = gift->weaponToGive();
    if (!WeaponCatalogue::isGunKey(key)) {
        QM_LOG_ERROR("AppDelegate: the free gun \"%s\" is no gun; it is forgotten and nothing is taken",
                     excerpt(key).c_str());
        gift->dropWeaponToGive();
        return;
    }
    WeaponCatalogue::giveWeaponAsGiftReducingMoney(key);
    // The weapon screen shows it at once when it is open.
    WeaponsViewController::refreshIfShown();
    // The gift is told last, when the gun has been given and an open weapon screen already shows
    // it.
    gift->gaveWeaponAsGift();
}

// The lowest chapter from 1 to 13 that has an unlock pass and is still locked, or -1 when there is
// none. With a pass for 4 and 5 and chapter 4 already open, the result is 5.
int AppDelegate::getChapterToBeUnlocked() const {
    const auto& chapters = RecordsManager::sharedRecordsManager().chapters();
    // Chapters are counted from 1 and the list from 0, so chapter 1 is entry 0 and chapter 13
    // entry 12; the list must hold at least 13.
    for (int c = 1; c <= 13; ++c)
        if (unlockPassForChapter(c) && !chapters[size_t(c - 1)]->isUnlocked()) return c;
    return -1;
}

void AppDelegate::scheduleUnlockChaptersNotifications() {
    // With no chapter to open, no date is stored and no notification promises one.
    if (getChapterToBeUnlocked() == -1) return;
    UserDefaults& defaults = UserDefaults::standard();
    // 86400 seconds are 24 hours, the same delay as the first notification, so that the chapter is
    // due at about the time the player is told of it.
    defaults.setObject(kUnlockChapterDateKey, Value(Value::Date{networkNow() + 86400}));
    defaults.synchronize();
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Check it out now!!",
                                                       "Play", 86400);
    // 345600 seconds are 4 days: a second call for a player who did not come back after the first.
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Come and check it out!!",
                                                       "Play", 345600);
}

// True once the stored date has passed. No date means that nothing was scheduled since the last
// clearing.
bool AppDelegate::shouldUnlockChapters() const {
    const Value& date = UserDefaults::standard().objectForKey(kUnlockChapterDateKey);
    if (date.isNull()) return false;
    // A value of another type is checked for before asDate() reads it, and it counts as no date.
    if (!date.isDate()) {
        QM_LOG_ERROR("AppDelegate: the stored chapter unlock date is no date; ignored");
        return false;
    }
    // Strictly later: a date stored at 1000 is 87400, which is not yet due at 87400 but is just
    // after it.
    return date.asDate().sinceReferenceDate < networkNow();
}

// The chapter is worked out anew here, not remembered from the scheduling, so one that has been
// opened in the meantime is passed over for the next that qualifies. With none left nothing is
// forced open, and the record is saved all the same.
void AppDelegate::doUnlockChapters() {
    const int chapter = getChapterToBeUnlocked();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (chapter != -1) record.setUnlocked_chapter_forced(chapter);
    record.save();
}

// Without the removal a date that has passed would stay due and open a further chapter on each
// activation.
void AppDelegate::clearUnlockChapter() {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kUnlockChapterDateKey);
    defaults.synchronize();
}

}  // namespace qm
