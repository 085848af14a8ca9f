// The promotions engine on the virtual clock with scheduled notifications: the
// configuration, the reports, the opening check and its early firing, the
// ordinary opening's one promotion, the backup in a notification, and only its
// own notifications cancelled.
#include "libs/promotions/PromotionsLibrary.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Json.h"
#include "core/UserDefaults.h"
#include "libs/promotions/Promotion.h"
#include "libs/remoteconfig/PVJSONRemoteConfig.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/RecordedLinks.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/LogCapture.h"
#include "support/PromotionsTest.h"

namespace qm {
namespace {

// A configuration whose status the test sets.
class StatusConfig : public PVJSONRemoteConfig {};

// Ends in "id" so that each promotion's link is this text plus its name, which lets the
// expectations tell the promotions apart.
constexpr const char* kStore = "https://store.quietmeridian.invalid/app/id";

// Gives one member of the promotions object without outer braces, so several can be joined with
// commas; extra keys must start with a comma. Both actor groups open the same link, so it shows up
// whether an ordinary opening or a notification triggers the promotion. The reminder falls due
// after 60 s.
std::string opener(const std::string& name, const std::string& more = "") {
    return "\"" + name + R"(": {"actors_appuseropen": {"OpenStoreDirectly": {"url": ")" + kStore + name + R"("}},
        "actors": {"OpenStoreDirectly": {"url": ")" + kStore + name + R"("}},
        "schedulers": {"u": {"type": "UnusedTime", "timeInMinutes": 1, "alertBody": "Come back"}})" + more + "}";
}

class PromotionsLibraryTest : public test::PromotionsTest {
protected:
    void SetUp() override {
        PromotionsTest::SetUp();
        config = PVBaseRemoteConfig::create<StatusConfig>();
        // The library hears of download status through this object. Tests that reset the shared
        // instance and depend on that status must set it again.
        library()->setRemoteConfig(config);
    }
    // Fetched anew on each call, because tests replace the shared instance; a stored pointer would
    // go on naming the old one.
    std::shared_ptr<PromotionsLibrary> library() { return PromotionsLibrary::sharedInstance(); }
    // The braces are added here, so an empty argument configures an empty section, not an invalid
    // one.
    void configure(const std::string& promotions) { library()->setValuesFromKey(*parseJson("{" + promotions + "}"), "promotions"); }
    // Leaves the game (the promotions schedule), lets `away` seconds pass, comes back.
    void leaveAndReturn(double away) {
        // Entering the background takes two steps, the app event and a direct call that makes the
        // library schedule. The return needs the app events alone.
        app->send(AppEvent::DidEnterBackground);
        library()->applicationDidEnterBackground();
        advance(away);
        app->send(AppEvent::WillEnterForeground);
        app->send(AppEvent::BecameActive);
    }
    std::shared_ptr<StatusConfig> config;
};

TEST_F(PromotionsLibraryTest, ASectionThatIsNoObjectKeepsThePromotionsAndEachNameIsReportedOnce) {
    configure(opener("one"));
    test::LogCapture log(LogLevel::Warning);
    library()->setValuesFromKey(*parseJson(R"(["x"])"), "promotions");
    library()->setValuesFromKey(Value("text"), "promotions");
    // A section of the wrong type is reported and ignored; "one" from the earlier configuration
    // stays.
    EXPECT_EQ(library()->promotions().size(), 1u);
    EXPECT_TRUE(log.contains("Warning: Received invalid type from RemoteConfig"));
    configure(opener("one") + "," + opener("two"));
    // "one" was configured twice but is reported once.
    EXPECT_EQ(promoEvents(), (std::vector<std::string>{"Push.Dsbld:one", "Push.Dsbld:two"}));
    // Remembered across runs.
    PromotionsLibrary::resetSharedInstance();
    // With earlier events cleared, silence here means that the new instance read the reported
    // names from storage.
    clearEvents();
    configure(opener("one"));
    EXPECT_TRUE(promoEvents().empty());
}

TEST_F(PromotionsLibraryTest, AnOrdinaryOpeningActsForOnePromotionInCaseInsensitiveOrder) {
    configure(opener("beta") + "," + opener("Alpha"));
    leaveAndReturn(120);  // both reminders fell due while away: both seen
    EXPECT_TRUE(library()->isOpeningCheckPending());
    // The opening check waits 3 s: at 2.9 s nothing has opened, at 3.1 s it has run.
    advance(2.9);
    EXPECT_TRUE(links->opened().empty());
    advance(0.2);  // the check at 3 s
    EXPECT_EQ(links->opened(), std::vector<std::string>{std::string(kStore) + "Alpha"});
    // Acted once: never again.
    leaveAndReturn(120);
    advance(4);
    // Both were due, but one opening serves one promotion. Alpha goes first although beta was
    // configured first; on the next return Alpha has already acted, so beta gets its turn.
    EXPECT_EQ(links->opened(), (std::vector<std::string>{std::string(kStore) + "Alpha", std::string(kStore) + "beta"}));
}

TEST_F(PromotionsLibraryTest, ANetworkOnlyPromotionWaitsForAFreshDownloadAndOldOnesDoNotAct) {
    struct Case {
        const char* name;
        std::string promotion;
        int status;
        bool acts;
    } cases[] = {
        {"network only, stored values", opener("n", R"(, "appuseropen_only_network": true)"), 1, false},
        {"network only, failed download", opener("n", R"(, "appuseropen_only_network": true)"), 3, false},
        {"network only, downloaded", opener("n", R"(, "appuseropen_only_network": true)"), 4, true},
        {"older than its maximum age", opener("n", R"(, "maxAgeInMinutes": 1)"), 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromotionsLibrary::resetSharedInstance();
        // What was seen and acted on is kept in the defaults, so resetting the instance alone
        // would let one row affect the next.
        UserDefaults::reset();
        library()->setRemoteConfig(config);
        // A new recorder starts every row at zero links.
        auto recorded = std::make_shared<RecordedLinks>();
        Platform::shared().links = recorded;
        configure(c.promotion);
        // Only the name of the last row begins with 'o'. After 180 s away its reminder has been
        // due for 120 s, beyond its 60 s limit; after 120 s the others are 60 s old, well within
        // the default.
        leaveAndReturn(c.name[0] == 'o' ? 180 : 120);  // due after 60 s; the old one 2 min past its 1 min age
        // The status arrives after the return and before the 3 s check, so it is what that
        // opening's decision is based on.
        config->statusChanged(c.status);
        advance(3.1);
        EXPECT_EQ(recorded->opened().size(), c.acts ? 1u : 0u);
    }
}

TEST_F(PromotionsLibraryTest, AFinishedDownloadRunsTheOpeningCheckEarly) {
    configure(opener("early"));
    leaveAndReturn(120);
    advance(1.0);
    EXPECT_TRUE(links->opened().empty());
    // One second into the 3 s wait, the finished download runs the check inside this call, with no
    // further advance of the clock. The pending check is used up, so the promotion cannot act a
    // second time for this opening.
    config->statusChanged(PVBaseRemoteConfig::kStatusDownloaded);
    EXPECT_EQ(links->opened().size(), 1u);
    EXPECT_FALSE(library()->isOpeningCheckPending());
}

TEST_F(PromotionsLibraryTest, ARemoteNotificationOfThePromotionsActsAtOnceAndTheOpeningLeavesTheRestAlone) {
    configure(opener("sequel") + "," + opener("Alpha"));
    leaveAndReturn(120);  // both reminders fell due while away
    // A payload without the library's key is left alone: it is not recorded as clicked and opens
    // nothing.
    library()->applicationDidReceiveRemoteNotification(
        Value::Dictionary{{"aps", Value::Dictionary{{"alert", "someone else's"}}}});
    EXPECT_FALSE(library()->clickedRemoteNotification());
    EXPECT_TRUE(links->opened().empty());
    // The name under the key is enough here, since "sequel" is still configured. It acts within
    // the call rather than waiting for the opening check.
    library()->applicationDidReceiveRemoteNotification(Value::Dictionary{
        {PromotionsLibrary::kUserInfoKey, Value::Dictionary{{"promotionName", "sequel"}}}});
    ASSERT_TRUE(library()->clickedRemoteNotification());
    EXPECT_EQ(links->opened(), std::vector<std::string>{std::string(kStore) + "sequel"});
    // Alpha is due as well and would act on an ordinary opening, so the unchanged list shows it
    // being held back.
    advance(3.1);  // the opening check: the remote notification has acted for this opening
    EXPECT_EQ(links->opened(), std::vector<std::string>{std::string(kStore) + "sequel"});
    leaveAndReturn(120);  // a later opening without one acts as usual
    advance(3.1);
    EXPECT_EQ(links->opened(), (std::vector<std::string>{std::string(kStore) + "sequel", std::string(kStore) + "Alpha"}));
}

TEST_F(PromotionsLibraryTest, ATappedReminderOfAPromotionNoLongerConfiguredIsServedFromItsBackup) {
    configure(opener("gone"));
    app->send(AppEvent::DidEnterBackground);
    library()->applicationDidEnterBackground();
    ASSERT_EQ(notifications->scheduled().size(), 1u);
    // A copy, taken before the configuration changes, to hand over at the launch below as the
    // reminder the player tapped.
    const NotificationRequest reminder = notifications->scheduled()[0];
    configure("");  // the new configuration lacks it
    clearEvents();
    // A cold launch from the reminder.
    PromotionsLibrary::resetSharedInstance();
    // The new instance has no promotions at all, so the link can come only from the data carried
    // in the reminder.
    library()->setRemoteConfig(config);
    library()->applicationDidFinishLaunchingWithOptions(reminder);
    app->send(AppEvent::BecameActive);
    // After a notification the check comes at 0.5 s instead of 3 s, so 0.6 s is enough.
    advance(0.6);  // the check at 0.5 s after a notification
    EXPECT_EQ(links->opened(), std::vector<std::string>{std::string(kStore) + "gone"});
    // Not configured when its reminder is cancelled at the launch: no "UndoSchdld".
    EXPECT_EQ(promoEvents(), (std::vector<std::string>{"NotifRcvd:gone", "NotifRcvd.Swipe:gone"}));
}

TEST_F(PromotionsLibraryTest, OnlyItsOwnNotificationsAreCancelledAndActedOn) {
    configure(opener("mine"));
    NotificationRequest reminder, upgrade, foreign;
    reminder.body = "We miss you";
    reminder.fireDate = Clock::shared().now() + 86400;
    upgrade.body = "Your upgrade is ready!";
    upgrade.fireDate = Clock::shared().now() + 600;
    // Another part's notification that carries the library's key does not make it the library's.
    foreign.body = "Offer";
    foreign.fireDate = Clock::shared().now() + 900;
    // The key alone does not prove ownership: notifications the library schedules also carry its
    // identifier prefix, and this one has none.
    foreign.userInfo = *parseJson(R"({"_PromotionsLib": {"promotionName": "mine", "promotionData": {}}})");
    for (const auto& n : {reminder, upgrade, foreign}) notifications->schedule(n);
    app->send(AppEvent::DidEnterBackground);
    library()->applicationDidEnterBackground();
    // The three scheduled by hand and the library's own for "mine".
    ASSERT_EQ(notifications->scheduled().size(), 4u);
    app->send(AppEvent::WillEnterForeground);
    std::vector<std::string> left;
    for (const auto& n : notifications->scheduled()) left.push_back(n.body);
    // The list keeps the order of scheduling, not of due dates: the first is due after a day, the
    // second after 10 min. That makes index 2 below the foreign one.
    EXPECT_EQ(left, (std::vector<std::string>{"We miss you", "Your upgrade is ready!", "Offer"}));
    EXPECT_FALSE(PromotionsLibrary::wasLocalNotificationCreatedByLib(notifications->scheduled()[2]));
}

TEST_F(PromotionsLibraryTest, AnEmptyBackgroundSchedulesNothingAndStoredListsOfTheWrongTypeReadAsEmpty) {
    app->send(AppEvent::BecameActive);
    library()->applicationDidEnterBackground();
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_TRUE(promoEvents().empty());

    // Both stored values have the wrong type. The reset that follows matters, as a new instance
    // has to read them from the defaults.
    UserDefaults::standard().setObject(PromotionsLibrary::kAlreadySeenKey, Value("oops"));
    UserDefaults::standard().setObject(PromotionsLibrary::kLastScheduledDateKey, Value(3));
    PromotionsLibrary::resetSharedInstance();
    configure(opener("fresh"));
    // Unreadable lists count as empty, so the promotion is unseen and has no date, and loading
    // them must not fail.
    EXPECT_FALSE(library()->wasPromotionSeen(*library()->promotions().at("fresh")));
    EXPECT_FALSE(library()->lastScheduledDate("fresh"));
}

}  // namespace
}  // namespace qm
