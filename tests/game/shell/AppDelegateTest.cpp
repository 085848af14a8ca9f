// The application delegate's launch and lifecycle on real files in a fresh data folder.
#include "game/shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/KeyedArchive.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/RemoteConfig.h"
#include "game/config/UserRetentionManager.h"
#include "game/support/AbstractFileSaver.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/GiveGunForFree.h"
#include "game/time/NetworkTime.h"
#include "libs/ads/AdsController.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"
#include "libs/promotions/PromotionsLibrary.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/RecordingCrashReporter.h"
#include "platform/headless/ScriptedPushNotifications.h"
#include "platform/headless/ScheduledNotifications.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "platform/headless/ScriptedGameCenter.h"
#include "platform/headless/ScriptedMotion.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

// Drives the delegate through launch, resign, background, return and termination, and checks the
// effects on the services, on scripted platform parts and on the files left behind. A test usually
// calls start, changes the shared record or a platform part, leaves the game and reads the result.
// To see what survives, newProcess drops the objects in memory while the data folder stays, and
// the next start has to find everything there. Event names collect in one list for the whole test.
// Settings and platform parts that the launch looks at have to be in place before start.
class AppDelegateTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        Settings::shared().set("app.bundleIdentifier", "com.example.free");
        Settings::shared().set("app.paidBundleIdentifier", "com.example.paid");
        Settings::shared().set("ntp.hosts", Value::array());  // no time servers: each query fails at once
        // The fixture holds on to these two for the whole test, so what one run scheduled or
        // switched on can still be seen after newProcess.
        notifications = std::make_shared<ScheduledNotifications>();
        motion = std::make_shared<ScriptedMotion>();
        Platform::shared().notifications = notifications;
        Platform::shared().motion = motion;
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        resetGame();
    }
    void TearDown() override {
        resetGame();
        AnalyticsTest::TearDown();
    }
    // Drops the delegate first and then the services it works with. The files are not touched, so
    // a later launch finds what was saved.
    void resetGame() {
        AppDelegate::reset();
        NetworkTime::reset();
        RemoteConfig::resetSharedInstance();
        ABTestManagerSniper::resetShared();
        WeeklyChallenge::resetSharedInstance();
        RecordsManager::resetSharedRecordsManager();
        AdsController::resetInstance();
        LarkChatManager::resetSharedInstance();
    }
    // The game ends and starts again on the same folders: a new delegate, record and services.
    void newProcess() {
        restart();
        // events is not emptied here: sent also finds names from earlier runs unless the test
        // clears the list itself.
        resetGame();
        UserDefaults::reset();
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
    }
    // What the platform sends when the game starts: launch, then become-active.
    AppDelegate& start() {
        AppDelegate& delegate = AppDelegate::sharedAppDelegate();
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions());
        delegate.applicationDidBecomeActive();
        return delegate;
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The money in the record file as a fresh record reads it.
    static int storedMoney() {
        // A separate object that bypasses the shared record: money changed in memory but not yet
        // saved does not show up here.
        RecordsManager stored;
        stored.load();
        return stored.money();
    }
    static std::filesystem::path recordFile() {
        return Paths::shared().documents() / (std::string(RecordsManager::kRecordKey) + ".plist");
    }
    bool sent(const std::string& name) const { return std::find(events.begin(), events.end(), name) != events.end(); }

    std::shared_ptr<ScheduledNotifications> notifications;
    std::shared_ptr<ScriptedMotion> motion;
    std::vector<std::string> events;
};

TEST_F(AppDelegateTest, LaunchReadsTheSavedRecordBeforeTheServicesThatUseItAndTheNextLaunchReadsWhatResignSaved) {
    record().load();
    record().setMoney(1234);
    // The value comes back below as the ads' interval, which it can do only if the record was
    // loaded before the ads were configured.
    record().setIntervalToShowInterstitial(45);
    ASSERT_TRUE(record().save());
    RecordsManager::resetSharedRecordsManager();
    // A reminder left from the last run is gone once the game has launched.
    NotificationRequest stale;
    // A date far ahead, so the reminder can go only by being cleared.
    stale.fireDate = 1e10;
    stale.body = "stale reminder";
    notifications->schedule(stale);

    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    ASSERT_TRUE(delegate.applicationDidFinishLaunchingWithOptions());
    EXPECT_TRUE(delegate.hasLaunched());
    EXPECT_EQ(record().money(), 1234);
    EXPECT_DOUBLE_EQ(AdsController::instance().minInterstitialIntervalInSec(), 45);  // read from the loaded record
    EXPECT_TRUE(notifications->scheduled().empty());
    ASSERT_TRUE(delegate.userRetention());
    EXPECT_TRUE(delegate.userRetention()->considerNewUserOfApp());
    EXPECT_TRUE(sent("Return Rate Init"));
    ASSERT_TRUE(delegate.configController());
    ASSERT_TRUE(delegate.controladorMainMenu());
    // The launch refreshes the multiplayer title exactly once.
    EXPECT_EQ(delegate.controladorMainMenu()->multiplayerDisplayUpdates(), 1);
    ASSERT_TRUE(delegate.localAsPushModule());
    EXPECT_EQ(RemoteConfig::sharedInstance().classMapping().count("LocalNotification"), 1u);
    EXPECT_EQ(delegate.motionManager(), motion);
    EXPECT_TRUE(sent("OneTime_ApplePushNowTurnedOff"));

    // A first launch asks the time servers once at launch and once more on becoming active.
    EXPECT_EQ(NetworkTime::runningSyncs(), 1u);
    // The run loop has not turned since the launch, so the first request still counts beside the
    // second.
    delegate.applicationDidBecomeActive();
    EXPECT_EQ(NetworkTime::runningSyncs(), 2u);
    EXPECT_FALSE(WorldViewController::getNtpOffset_retrieved());

    // Different from the 1234 already in the file, so finding 777 there proves that resigning
    // saved it.
    record().setMoney(777);
    delegate.applicationWillResignActive();
    EXPECT_EQ(storedMoney(), 777);
    EXPECT_FALSE(notifications->scheduled().empty()) << "leaving schedules the return reminders";

    newProcess();
    AppDelegate& next = start();
    EXPECT_EQ(record().money(), 777);
    // The first run counted the player as new; the second, on the same folder, must remember him.
    EXPECT_FALSE(next.userRetention()->considerNewUserOfApp());
    EXPECT_TRUE(notifications->scheduled().empty()) << "becoming active clears the reminders";
}

TEST_F(AppDelegateTest, TheChatLogsInAsTheStoredGameCenterIdentityAtLaunchAndOnReturning) {
    Settings::shared().set("chat.host", "localhost");
    Settings::shared().set("chat.port", 1);  // nobody answers: the login stays under way
    AppDelegate& delegate = start();
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    EXPECT_EQ(chat.appToken(), Settings::shared().getString("chat.applicationToken"));
    EXPECT_TRUE(chat.isDisconnected());  // no identity in the record yet

    record().setMultiplayer_gamecenterID("G:1234");
    record().setMultiplayer_alias("Hawk");
    // The identity is only in memory, not saved: the return takes it from the shared record as it
    // stands, and the chat drops the "G:" prefix.
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(chat.user(), "1234");
    EXPECT_EQ(chat.nickname(), "Hawk");
    // Not disconnected is less than connected: the login has begun and gets no answer.
    EXPECT_FALSE(chat.isDisconnected());
    delegate.applicationWillTerminate();
}

// The sign-in may end on any screen (FIND MATCH pressed before the lobby's was over): the record and
// the chat take the identity the opponents know, from none or from an older one.
TEST_F(AppDelegateTest, EverySignInGivesTheRecordAndTheChatThePlayersIdentity) {
    Settings::shared().set("chat.host", "localhost");
    Settings::shared().set("chat.port", 1);  // nobody answers: the login stays under way
    for (const char* stored : {"", "G:1111"}) {
        SCOPED_TRACE(stored);
        // Each pass needs a delegate and a chat that know nothing of the one before.
        resetGame();
        auto service = std::make_shared<ScriptedGameCenter>();
        service->setLocalPlayer("G:2222", "Hawk");
        Platform::shared().gameCenter = service;
        record().setMultiplayer_gamecenterID(stored);
        // The first character decides whether an identity is stored. With "G:1111" the alias is
        // "Old" and the chat starts as "1111".
        record().setMultiplayer_alias(*stored ? "Old" : "");
        ASSERT_TRUE(record().save());
        // The launch must take the identity from the file, not from this object.
        RecordsManager::resetSharedRecordsManager();
        AppDelegate& delegate = start();
        LarkChatManager& chat = LarkChatManager::sharedInstance();
        // Fixes the starting point, so that "2222" below is a real change of user and not
        // something the launch had already done.
        EXPECT_EQ(chat.user(), *stored ? "1111" : "");

        service->authenticateLocalPlayer(nullptr);  // no screen listens for the answer
        // The answer to the sign-in arrives through the run loop, so it is waited for.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return chat.user() == "2222"; }, 5));
        EXPECT_EQ(chat.nickname(), "Hawk");
        EXPECT_FALSE(chat.isDisconnected());
        // Reading the file into a fresh record shows that the sign-in saved the identity and did
        // not just set it in memory.
        RecordsManager::resetSharedRecordsManager();
        record().load();
        EXPECT_EQ(record().multiplayer_gamecenterID(), "G:2222");  // saved
        EXPECT_EQ(record().multiplayer_alias(), "Hawk");
        delegate.applicationWillTerminate();
        // The platform outlives the pass, so the scripted service is taken out again.
        Platform::shared().gameCenter.reset();
    }
}

// In the background a sign-in (the lobby's own after a lost connection) leaves the chat off until the return.
TEST_F(AppDelegateTest, ASignInInTheBackgroundLogsTheChatInOnTheReturn) {
    Settings::shared().set("chat.host", "localhost");
    Settings::shared().set("chat.port", 1);
    auto service = std::make_shared<ScriptedGameCenter>();
    service->setLocalPlayer("G:3333", "Kite");
    Platform::shared().gameCenter = service;
    AppDelegate& delegate = start();
    // Resign comes before the background, in the order the platform sends them.
    delegate.applicationWillResignActive();
    delegate.applicationDidEnterBackground();
    service->authenticateLocalPlayer(nullptr);
    // The record takes the identity even in the background. Waiting for it shows that the sign-in
    // has been handled, so the chat found disconnected next is not merely late.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return record().multiplayer_gamecenterID() == "G:3333"; }, 5));
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    EXPECT_TRUE(chat.isDisconnected());
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(chat.user(), "3333");
    EXPECT_FALSE(chat.isDisconnected());
    delegate.applicationWillTerminate();
    Platform::shared().gameCenter.reset();
}

TEST_F(AppDelegateTest, OnlyTheRecordsAddedAndSocialNetworkFriendsMayFollowThePlayer) {
    start();
    record().addContact(Contact::contactWithId("added7"));
    record().addFacebookContact(Contact::contactWithId("social8"));
    // The contacts were added after the launch and no delegate call followed, so the approver has
    // to look in the record when it is asked, not in a list copied at launch.
    const auto& approver = LarkChatManager::sharedInstance().subscriptionApprover();
    ASSERT_TRUE(approver);
    EXPECT_TRUE(approver("added7"));
    EXPECT_TRUE(approver("social8"));
    EXPECT_FALSE(approver("stranger9"));
}

TEST_F(AppDelegateTest, ResignAndTerminateEachSaveTheRecordAndTerminateClosesTheAnalyticsSession) {
    struct Case {
        const char* name;
        // A pointer to the method that leaves the game, so both ways out go through the same
        // steps.
        void (AppDelegate::*leave)();
        bool closesTheAnalyticsSession;
    };
    for (Case c : {Case{"resign", &AppDelegate::applicationWillResignActive, false},
                   Case{"terminate", &AppDelegate::applicationWillTerminate, true}}) {
        SCOPED_TRACE(c.name);
        AppDelegate& delegate = start();
        // The analytics session has to have finished opening before its state means anything.
        settle();
        ASSERT_TRUE(LarkAnalyticsSession::shared().isSessionOpen());
        // The amount is relative because the record carries over between the cases: from the
        // default 200 the first leaves 250 and the second 300. A fixed amount would already be in
        // the file the second time.
        record().setMoney(record().money() + 50);
        const int money = record().money();
        (delegate.*c.leave)();
        EXPECT_EQ(storedMoney(), money);
        settle();
        // Resigning leaves the session open, as the player may come straight back; only
        // termination closes it.
        EXPECT_EQ(LarkAnalyticsSession::shared().isSessionOpen(), !c.closesTheAnalyticsSession);
        newProcess();
    }
}

TEST_F(AppDelegateTest, TheWholeLifecycleThroughTheAppsEventsKeepsProgress) {
    auto headless = std::dynamic_pointer_cast<HeadlessApp>(Platform::shared().app);
    ASSERT_TRUE(headless);
    // The listener asks for the shared delegate at each event and keeps none, so the first event
    // also creates it.
    int listener = headless->addListener(
        [](AppEvent event, const std::string& url) { AppDelegate::sharedAppDelegate().handleAppEvent(event, url); });
    headless->send(AppEvent::Launched);
    headless->send(AppEvent::BecameActive);
    EXPECT_TRUE(AppDelegate::sharedAppDelegate().hasLaunched());
    record().setMoney(4321);
    headless->send(AppEvent::WillResignActive);
    EXPECT_EQ(storedMoney(), 4321);
    headless->send(AppEvent::DidEnterBackground);
    headless->send(AppEvent::WillEnterForeground);
    headless->send(AppEvent::BecameActive);
    record().setMoney(999);  // saved when the game ends
    headless->send(AppEvent::WillResignActive);
    headless->send(AppEvent::DidEnterBackground);
    headless->send(AppEvent::WillTerminate);
    // Left in place, the listener would bring a new delegate to life on any event sent after
    // TearDown's reset.
    headless->removeListener(listener);
    EXPECT_EQ(storedMoney(), 999);
}

TEST_F(AppDelegateTest, AnUnreadableRecordAtLaunchStartsFromTheDefaultsAndIsKeptAside) {
    std::filesystem::create_directories(recordFile().parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the launch reads it.
    std::ofstream(recordFile(), std::ios::binary) << "not a record at all";

    start();
    // The launch goes on with the default money in place of failing, and reports the bad file in
    // the log.
    EXPECT_EQ(record().money(), 200);
    EXPECT_FALSE(loggedErrors().empty());
    AppDelegate::sharedAppDelegate().applicationWillResignActive();
    // The save on leaving puts a readable record back under the usual name.
    EXPECT_EQ(storedMoney(), 200);

    bool keptAside = false;
    // The copy is recognized by its bytes and not by its name, so the test does not depend on what
    // it is called. The record file itself is passed over, because it now holds the new record. An
    // entry that cannot be read gives no bytes and does not match.
    for (const auto& entry : std::filesystem::directory_iterator(recordFile().parent_path())) {
        if (entry.path() == recordFile()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str() == "not a record at all") keptAside = true;
    }
    EXPECT_TRUE(keptAside) << "the unreadable record must not be lost";
}

TEST_F(AppDelegateTest, WithoutAGyroscopeTheAccelerometerSteersAtSixtyHertz) {
    for (bool gyroscope : {true, false}) {
        SCOPED_TRACE(gyroscope ? "gyroscope" : "accelerometer only");
        // Set before start, because the launch decides by it whether the accelerometer is needed.
        motion->setGyroAvailable(gyroscope);
        start();
        EXPECT_EQ(motion->isAccelerometerActive(), !gyroscope);
        if (!gyroscope) {
            EXPECT_DOUBLE_EQ(motion->accelerometerUpdateInterval(), 1.0 / 60);
        }
        newProcess();
        // The motion object is the same one in both runs, so the samples have stopped because the
        // old delegate went.
        EXPECT_FALSE(motion->isAccelerometerActive()) << "a new delegate starts without the old one's samples";
    }
}

TEST_F(AppDelegateTest, NewAbGroupsSpaceTheInterstitialsAndRefreshTheTitleAtOnce) {
    auto menu = std::make_shared<MainMenuViewController>();
    // The menu is handed over before the launch, so the title updates made there are counted on
    // it.
    AppDelegate::sharedAppDelegate().setControladorMainMenu(menu);
    start();
    // The launch refreshes the title too; the check below counts from here.
    const int updatesAtLaunch = menu->multiplayerDisplayUpdates();
    // Group 2 holds the whole 100 percent, so the draw can have only one result and the interval
    // to expect is known.
    const std::string document = R"({"kABTEST_interstitials": {"percentage": {"2": 100}, "version": 3}})";
    ABTestManagerSniper::sharedABTestManager().dataReceived(std::vector<uint8_t>(document.begin(), document.end()));
    EXPECT_DOUBLE_EQ(AdsController::instance().minInterstitialIntervalInSec(), 60.0);
    // One more refresh, and with no run loop turn: the new groups take effect inside dataReceived.
    EXPECT_EQ(menu->multiplayerDisplayUpdates(), updatesAtLaunch + 1);
}

TEST_F(AppDelegateTest, ADayAwayOpensALockedChapterOnlyInTheUnlockTestsGroups) {
    // The groups outside the test go first, while the record in the shared folder has no forced
    // chapter yet; they expect -1.
    for (int group : {0, 1, 2, 3}) {
        SCOPED_TRACE(group);
        const bool inTest = group == 2 || group == 3;
        AppDelegate& delegate = start();
        // The group is set before the chapter is asked for, since the answer depends on it.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_unlockChapters, group);
        const int locked = delegate.getChapterToBeUnlocked();  // the variants lock different chapters
        ASSERT_NE(locked, -1);
        delegate.applicationWillResignActive();
        // Leaving notes the date only for groups 2 and 3. Without that date the return has nothing
        // to measure the absence by.
        EXPECT_EQ(UserDefaults::standard().hasKey(AppDelegate::kUnlockChapterDateKey), inTest);
        // 25 hours are 90000 seconds, an hour more than the day that is needed.
        advance(25 * 3600);
        delegate.applicationDidBecomeActive();
        EXPECT_EQ(record().unlocked_chapter_forced(), inTest ? locked : -1);
        // The return uses the date up, so the same absence cannot open a second chapter.
        EXPECT_FALSE(UserDefaults::standard().hasKey(AppDelegate::kUnlockChapterDateKey));
        newProcess();
    }
}

TEST_F(AppDelegateTest, TheEditionChoosesTheAnalyticsServiceKeyAndAnyOtherIdentifierIsTheFreeEdition) {
    Settings::shared().set("analytics.flurry.freeKey", "FREEKEY0000000000001");
    Settings::shared().set("analytics.flurry.paidKey", "PAIDKEY0000000000002");
    struct Case {
        const char* bundleIdentifier;
        const char* key;
    };
    // The third identifier begins like the paid one and still gets the free key: the whole
    // identifier has to match.
    for (Case c : {Case{"com.example.paid", "PAIDKEY0000000000002"}, Case{"com.example.free", "FREEKEY0000000000001"},
                   Case{"com.example.paid.beta", "FREEKEY0000000000001"}, Case{"", "FREEKEY0000000000001"}}) {
        SCOPED_TRACE(c.bundleIdentifier);
        // The launch picks the key, so the identifier has to be there before start.
        Settings::shared().set("app.bundleIdentifier", c.bundleIdentifier);
        start();
        EXPECT_EQ(GameAnalytics::flurryID(), c.key);
        newProcess();
    }
}

TEST_F(AppDelegateTest, TheSocialNetworksUserBringsTheNotificationQuestion) {
    start();
    // The delegate listens from the launch on, and the question is out by the time post returns.
    NotificationCenter::defaultCenter().post("facebookGotUserInformation");
    EXPECT_TRUE(sent("ApplePopupPush:Display"));
}

TEST_F(AppDelegateTest, TheCrashReporterStartsFirstAndTheSocialNetworksUserBringsThePushQuestion) {
    struct Case {
        const char* system;
        // What the push service was asked, in order. The list grows through the case, so the
        // second column repeats the first: on 8.1 the launch asks for settings, and the user's
        // arrival asks for settings again and then registers. On 7.0 the launch asks nothing and a
        // single older call follows later.
        std::vector<std::string> atLaunch, afterTheUser;
    } cases[] = {
        {"8.1", {"settings 7"}, {"settings 7", "settings 7", "register"}},
        {"7.0", {}, {"register types 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        newProcess();
        // The names of the previous case would make the checks for absent events fail.
        events.clear();
        // The system version and the two services are read during the launch, so they are set
        // ahead of it.
        device->setSystemVersion(c.system);
        auto crashes = std::make_shared<RecordingCrashReporter>();
        auto push = std::make_shared<ScriptedPushNotifications>();
        Platform::shared().crashReporter = crashes;
        Platform::shared().pushNotifications = push;
        AppDelegate& delegate = start();
        // The comparison with a list of one entry also shows that the reporter was started only
        // once.
        EXPECT_EQ(crashes->started(), std::vector<std::string>{Settings::shared().getString("crash.apiKey")});
        EXPECT_EQ(push->asked(), c.atLaunch);
        // c refers to the array element itself, so this address test is true for the first case
        // alone.
        if (&c == cases) {
            EXPECT_FALSE(sent("OneTime_ApplePushNowTurnedOff")) << "the player allowed alerts";
        }
        // The launch alone must not count as the player's consent; the event may come only after
        // the question.
        EXPECT_FALSE(sent("OneTime_ApplePopupPush:Yes"));

        NotificationCenter::defaultCenter().post("facebookGotUserInformation");
        EXPECT_TRUE(sent("ApplePopupPush:Display"));
        EXPECT_EQ(push->asked(), c.afterTheUser);
        // The service's answer comes with a turn of the run loop, which is why the consent and the
        // token are checked only after this.
        RunLoop::main().advance(0.1);
        // Both cases share one data folder, so the second finds the event already noted by the
        // first and does not send it again.
        EXPECT_EQ(sent("OneTime_ApplePopupPush:Yes"), &c == cases) << "once per installation";
        EXPECT_EQ(delegate.deviceToken().size(), 64u);
        Platform::shared().crashReporter.reset();
        Platform::shared().pushNotifications.reset();
    }
}

TEST_F(AppDelegateTest, ARemoteNotificationOfThePromotionsReachesThem) {
    auto push = std::make_shared<ScriptedPushNotifications>();
    Platform::shared().pushNotifications = push;
    start();
    auto promotions = PromotionsLibrary::sharedInstance();
    // An ordinary alert without the promotions' key passes them by and leaves their notification
    // unset.
    push->deliverNotification(Value::Dictionary{{"aps", Value::Dictionary{{"alert", "hi"}}}});
    EXPECT_FALSE(promotions->clickedRemoteNotification()) << "not one of theirs";
    const Value theirs = Value::Dictionary{
        {PromotionsLibrary::kUserInfoKey, Value::Dictionary{{"promotionName", "sequel"}}}};
    push->deliverNotification(theirs);
    ASSERT_TRUE(promotions->clickedRemoteNotification());
    // The promotions keep the whole dictionary as it was delivered, not just the part under their
    // key.
    EXPECT_EQ(*promotions->clickedRemoteNotification(), theirs);
    Platform::shared().pushNotifications.reset();
}

// The launch configures the ads, the stored "ads_config" overrides it, and
// becoming active without a publisher host starts the providers at once.
TEST_F(AppDelegateTest, TheAdsAreConfiguredAtLaunchAndStartWhenTheAppBecomesActive) {
    auto ads = std::make_shared<ScriptedAdNetwork>();
    Platform::shared().ads = ads;
    // The document has to be in the defaults before the shared configuration is dropped, so that
    // the next instance reads it.
    UserDefaults::standard().setObject(RemoteConfig::sharedInstance().defaultsKeyStoredValues(),
                                       *parseJson(R"({"defaults": {"ads_config": {"min_interstitial_interval": 75,
                                                      "banner_provider_list": ["admob"]}}})"));
    RemoteConfig::resetSharedInstance();
    AdsController& controller = AdsController::instance();
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    ASSERT_TRUE(delegate.applicationDidFinishLaunchingWithOptions());
    // The stored document does not mention interstitial providers, so this list is still the
    // launch's own. It does name the interval and the banners, and there its values win.
    EXPECT_EQ(controller.interstitialProviders(), std::vector<std::string>{"chartboost"});
    EXPECT_TRUE(controller.isInterstitialEnabledOnFirstSession());
    EXPECT_DOUBLE_EQ(controller.minInterstitialIntervalInSec(), 75);  // the stored document's
    EXPECT_EQ(controller.bannerProviders(), std::vector<std::string>{"admob"});
    auto launched = controller.adapter("chartboost");
    ASSERT_NE(launched, nullptr);
    const std::string started = "start:" + Settings::shared().getString("ads.chartboost.appId") + ":" +
                                Settings::shared().getString("ads.chartboost.appSignature") + ":0";
    // One request only: the launch connects the provider once.
    EXPECT_EQ(ads->scripted("chartboost")->requests(), std::vector<std::string>{started});

    // The launch built Chartboost from the settings without keeping its ids as
    // fields, so it is not rebuilt: the same adapter connects again.
    delegate.applicationDidBecomeActive();
    // The same adapter object, not an equal one.
    EXPECT_EQ(controller.adapter("chartboost"), launched);
    EXPECT_EQ(ads->scripted("chartboost")->requests(), (std::vector<std::string>{started, started}));
    EXPECT_TRUE(controller.isFirstSession());
}


// The free gun through the lifecycle: a day away is not enough, a second more is;
// the next gift waits two days; leaving schedules both the return reminders and
// the donor's, neither clearing the other.
TEST_F(AppDelegateTest, AGunTheGiftRemembersIsGivenOnTheFirstReturnAfterMoreThanTheWait) {
    AppDelegate& delegate = start();
    ASSERT_TRUE(delegate.giveGunForFree());
    // A reference into the delegate, good only until newProcess resets it; it is not used after
    // that.
    GiveGunForFree& gift = *delegate.giveGunForFree();
    record().setMoney(190);
    gift.triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_SILENCED");
    delegate.applicationWillResignActive();
    size_t donors = 0, others = 0;
    // The condition picks one of the two counters, and the increment goes to that one.
    for (const auto& n : notifications->scheduled()) (n.body == GiveGunForFree::kDonorText ? donors : others)++;
    EXPECT_EQ(donors, 5u);
    EXPECT_GE(others, 6u);  // the mission reminders at least
    advance(86400);
    // After exactly 86400 seconds nothing is given, since the wait has to be exceeded. The return
    // still clears the donor's reminders.
    delegate.applicationDidBecomeActive();
    EXPECT_FALSE(record().unlocked_silenced());
    EXPECT_EQ(record().money(), 190);
    for (const auto& n : notifications->scheduled()) EXPECT_NE(n.body, GiveGunForFree::kDonorText);
    // 86401 seconds since leaving. The earlier return did not restart the wait, or this one second
    // would not be enough.
    advance(1);
    delegate.applicationDidBecomeActive();
    EXPECT_TRUE(record().unlocked_silenced());
    // 190 becomes 19 here and 19 becomes 1 in the later run: a tenth, with the fraction dropped.
    EXPECT_EQ(record().money(), 19);
    // The gift is in the file at once, without waiting for the game to be left.
    EXPECT_EQ(storedMoney(), 19);
    // With the gun forgotten, a further return has nothing to give.
    EXPECT_EQ(gift.weaponToGive(), "");

    // The second gift, in a later run.
    gift.triedToEnterChapterButDoesntHaveEnoughMoneyForGun("GUN_FAST_RELOAD");
    // Terminating must save the wanted gun and the time of leaving as well, because the next
    // process knows them only from disk.
    delegate.applicationWillTerminate();
    newProcess();
    // Long enough for a first gift but not for the second, whose wait is 172800 seconds.
    advance(86401);
    start();
    EXPECT_FALSE(record().unlocked_fastReload());
    newProcess();
    // Adds 86400 to the 86401 already gone, 172801 in all and one second over two days. The start
    // in between counts as no new leaving, so the time still runs from the termination.
    advance(172800 - 86401 + 1);
    start();
    EXPECT_TRUE(record().unlocked_fastReload());
    EXPECT_EQ(record().money(), 1);
}

TEST_F(AppDelegateTest, AStoredFreeGunThatIsNoGunIsForgottenAndTakesNothing) {
    const auto file = AbstractFileSaver::filePathString(GiveGunForFree::kFileName)[0];
    std::filesystem::create_directories(file.parent_path());
    Value root = Value::dictionary();
    // Written in the game's own archive format, so the file itself reads well and only the gun's
    // name is wrong.
    root.set("self", KeyedArchive::object(GiveGunForFree::kFileName,
                                          {{"lastTimeLeftApp", Value(clock->sinceReferenceDate() - 90000)},
                                           {"gunTriedToBuy", Value("GUN_OF_ANOTHER_VERSION")},
                                           {"numberOfTimesGaveFreeGun", Value(int64_t(0))}}));
    ASSERT_TRUE(atomicWriteFile(file, KeyedArchive::archive(root)));
    AppDelegate& delegate = start();
    EXPECT_EQ(record().money(), 200);
    // The unknown name is dropped with a logged error, so it does not come up again at each
    // return.
    EXPECT_EQ(delegate.giveGunForFree()->weaponToGive(), "");
    EXPECT_FALSE(delegate.giveGunForFree()->numberOfTimesGaveFreeGun());
    EXPECT_FALSE(loggedErrors().empty());
}


}  // namespace
}  // namespace qm
