/*
 * Plays a four-week challenge cycle under a test clock and checks what the shared challenge
 * service reports, stores, awards and announces. The cycle starts at local midnight of the day the
 * service is first used, so tests that jump ahead touch the service before moving the clock. Play
 * events fill the daily slots, moving the clock closes the days that have passed, and collecting
 * turns completed days into changes in the shared records. The service, the records and the user
 * defaults are shared between tests. The fixture therefore clears the records and installs its own
 * notification list and alert recorder each time.
 */
#include <gtest/gtest.h>

#include "core/Calendar.h"
#include "core/UserDefaults.h"
#include "game/records/ChallengeKinds.h"
#include "game/records/ChallengeRewards.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/map/WorldViewController.h"
#include "platform/Platform.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

// Seconds in a plain day, for moving the clock by a fixed amount. goToDay() steps through local
// calendar days instead.
constexpr double kDay = 86400;

// A reward that notes the order in which rewards were given.
class NotingReward : public ChallengeReward {
public:
    // Holds a reference to the caller's list, so the list must outlive the reward. The test
    // declares it ahead of the challenge that owns the rewards.
    NotingReward(std::vector<int>& given, int which) : given_(given), which_(which) {}
    void giveReward() override { given_.push_back(which_); }

private:
    std::vector<int>& given_;
    int which_;
};

// Records which challenges the service asked to show. It keeps addresses only, so an entry can be
// compared by identity but not read once its challenge is gone.
class NotingDelegate : public WeeklyChallengeDelegate {
public:
    void showRewardsForChallenge(Challenge& challenge) override { shown.push_back(&challenge); }
    std::vector<Challenge*> shown;
};

class WeeklyChallengeTest : public test::RecordsTest {
protected:
    void SetUp() override {
        // Day names and midnights below are local, so the zone is fixed here and not left to the
        // machine.
        zone = "America/New_York";
        RecordsTest::SetUp();
        // Stars, the fast reload and unlocked chapters live in a shared object; without this,
        // rewards from an earlier test would still be there.
        RecordsManager::sharedRecordsManager().reset();
        // Held by the fixture as well as the platform, so a test can read what the service
        // scheduled.
        notifications = std::make_shared<ScheduledNotifications>();
        Platform::shared().notifications = notifications;
        // An alert becomes one string, title|message|button, so a single comparison covers all
        // three parts and their order.
        WeeklyChallenge::setAlertPresenter([this](const std::string& title, const std::string& message,
                                                  const std::string& button) {
            alerts.push_back(title + "|" + message + "|" + button);
        });
        // Made on Thursday 2026-01-01 at 10:00 local time.
        firstDay = Calendar::dateFrom({1, 1, 2026}, 0);
        // Ten hours past midnight on purpose: a start date that merely copied the clock would
        // differ from firstDay by 36000 seconds.
        setNow(firstDay + 10 * 3600);
    }
    void TearDown() override {
        Platform::shared().notifications.reset();
        notifications.reset();
        RecordsTest::TearDown();
    }
    // Calendar dates count from the reference date but the clock runs on another epoch, so the
    // offset is added here. Expected fire dates need the same addition.
    void setNow(double sinceReferenceDate) { clock->setWallTime(sinceReferenceDate + kReferenceDateOffset); }
    // Noon of the cycle's day d (local calendar days).
    void goToDay(int d) { setNow(Calendar::addDays(firstDay, d) + 12 * 3600); }
    // Looked up on each call, because a test may drop the shared instance and need the new one.
    WeeklyChallenge& weekly() { return WeeklyChallenge::sharedInstace(); }
    // The index starts at 0 while nWeek() starts at 1: week(0) is the challenge numbered 1.
    Challenge& week(int i) { return *weekly().getChallenges()[size_t(i)]; }

    std::shared_ptr<ScheduledNotifications> notifications;
    std::vector<std::string> alerts;
    double firstDay = 0;
};

// First use alone is enough to build, date and store the cycle; no update() is called here.
TEST_F(WeeklyChallengeTest, ANewCycleOnItsFirstDay) {
    auto& w = weekly();
    EXPECT_DOUBLE_EQ(w.startDate(), firstDay);
    EXPECT_EQ(w.getActiveWeek(), 0);
    EXPECT_EQ(w.getCurrentDay(), 0);
    EXPECT_FALSE(w.canShowBadge());
    EXPECT_TRUE(w.isOfferValid());
    const auto& challenges = w.getChallenges();
    // Stops the test here on a wrong size, since the loop below indexes four entries.
    ASSERT_EQ(challenges.size(), 4u);
    const char* titles[] = {"Kill 5 people!", "Complete 5 missions!", "Get 20 points in Survival mode!",
                            "Kill 10 people without missing shots!"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(challenges[i]->title(), titles[i]);
        EXPECT_EQ(challenges[i]->nWeek(), i + 1);
        // A week expires at the midnight that ends its seventh day: week 1 on 8 January, week 4 on
        // 29 January.
        EXPECT_DOUBLE_EQ(*challenges[i]->expirationDate(), Calendar::addDays(firstDay, 7 * int(i + 1)));
        // Six slots for a seven-day week: days 0 to 5 are played and day 6 is left for collecting.
        EXPECT_EQ(challenges[i]->days(), std::vector<int32_t>(6, Challenge::kOpen));
    }
    EXPECT_EQ(challenges[0]->reward3()->rewardName(), "The Charlotte rifle");
    EXPECT_EQ(WeeklyChallenge::challengeType(*challenges[2]), "survivor");
    EXPECT_EQ(w.getActiveChallenge(), challenges[0].get());
    // Names follow the start day: day 0 is Thursday 1 January, so day 3 is Sunday.
    EXPECT_EQ(w.getDayName(0), "Thu");
    EXPECT_EQ(w.getDayName(3), "Sun");
    EXPECT_TRUE(UserDefaults::standard().objectForKey(WeeklyChallenge::kRecordsKey).isDictionary());
}

// Day 9 falls in week index 9 / 7 = 1, on its day 9 - 7 = 2. In the slot lists 0 is completed, 1
// missed and 2 open.
TEST_F(WeeklyChallengeTest, DayNineClosesTheFirstWeekAndTheMissedDays) {
    weekly().killedPeople(5);  // day 0 of week 1 completed
    goToDay(9);
    auto& w = weekly();
    w.update();
    EXPECT_EQ(w.getActiveWeek(), 1);
    // Only day 0 was played; the other five slots close as missed once the week is over.
    EXPECT_EQ(week(0).days(), (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(week(0).isActive());
    EXPECT_EQ(w.getActiveChallenge(), &week(1));
    EXPECT_EQ(week(1).currentDay(), 2u);
    // Days 0 and 1 of the second week went by unplayed. Day 2 is today, so it stays open with the
    // days after it.
    EXPECT_EQ(week(1).days(), (std::vector<int32_t>{1, 1, 2, 2, 2, 2}));
    w.wonLevels(5);
    EXPECT_EQ(week(1).days()[2], Challenge::kCompleted);
    // The answer is given once: the first call reports the completed day and uses the report up,
    // so the second returns false.
    EXPECT_TRUE(w.hasCompletedTodaysChallenge());
    EXPECT_FALSE(w.hasCompletedTodaysChallenge());
}

// Before day 6 a collect is refused with an alert counting the days left, 6 - d: 1 on day 5 and 6
// on day 0.
TEST_F(WeeklyChallengeTest, CollectingWaitsForTheCollectDay) {
    weekly().killedPeople(5);
    goToDay(5);
    EXPECT_FALSE(weekly().collectRewardsForChallenge(&week(0)));
    // The clock goes back here, yet the day completed earlier still counts when day 6 comes.
    goToDay(0);
    EXPECT_FALSE(weekly().collectRewardsForChallenge(&week(0)));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Collecting Rewards|Collect your rewards in 1 day!!|OK",
                                                "Collecting Rewards|Collect your rewards in 6 days!!|OK"}));
    alerts.clear();
    EXPECT_FALSE(weekly().collectRewardsForChallenge(&week(1)));  // a later week: no alert
    EXPECT_TRUE(alerts.empty());

    goToDay(6);
    EXPECT_TRUE(weekly().hasRewardsToCollect());
    EXPECT_EQ(weekly().getRewardChallenge(), &week(0));
    // Read beforehand so that the check is on the gain, whatever number of stars the chapter
    // starts with.
    const int money = RecordsManager::sharedRecordsManager().chapters()[0]->nStars();
    EXPECT_TRUE(weekly().collectRewardsForChallenge(&week(0)));
    EXPECT_EQ(RecordsManager::sharedRecordsManager().chapters()[0]->nStars(), money + 3);  // reward 1: 3 stars
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().wonFastReload());                  // reward 2 not earned
    // A second collect gives nothing and says so, and the week is no longer offered as one with
    // rewards.
    EXPECT_FALSE(weekly().collectRewardsForChallenge(&week(0)));
    EXPECT_EQ(alerts.back(), "Collecting Rewards|Your rewards for this week have already been collected!|OK");
    EXPECT_EQ(weekly().getRewardChallenge(), nullptr);
}

// Day 6 has no slot of its own. Fifty kills, ten times the goal, change nothing, and the six
// unplayed days read as missed. The update() before the jump matters: the cycle has to start on
// day 0 for this to be its day 6.
TEST_F(WeeklyChallengeTest, OnTheCollectDayEventsCountNothing) {
    weekly().update();  // the cycle starts today
    goToDay(6);
    weekly().killedPeople(50);
    EXPECT_EQ(week(0).numberOfDaysCompleted(), 0);
    EXPECT_EQ(week(0).days(), std::vector<int32_t>(6, Challenge::kMissed));
    EXPECT_FALSE(weekly().hasRewardsToCollect());
    EXPECT_FALSE(weekly().collectRewardsForChallenge(&week(0)));  // nothing earned
    // A refused collect leaves the week unmarked, so the flag means that rewards were really
    // handed out.
    EXPECT_FALSE(week(0).hasCollectedRewards());
}

// The number of completed days decides how many rewards are given: one day gives reward 1, two
// give 2 then 1, three or more give 3, 2, 1. Five days earn no more than three.
TEST_F(WeeklyChallengeTest, AwardsGoFromTheThirdRewardDown) {
    struct Case {
        int completedDays;
        std::vector<int> order;
    };
    for (const Case& c : {Case{1, {1}}, Case{2, {2, 1}}, Case{3, {3, 2, 1}}, Case{5, {3, 2, 1}}}) {
        std::vector<int> given;
        auto challenge = KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
            1, false, 1, std::make_shared<NotingReward>(given, 1), std::make_shared<NotingReward>(given, 2),
            std::make_shared<NotingReward>(given, 3));
        std::vector<int32_t> days(6, Challenge::kMissed);
        for (int i = 0; i < c.completedDays; ++i) days[size_t(i)] = Challenge::kCompleted;
        // The slots are set directly, completed ones first and the rest missed, so no clock or
        // play events are involved.
        challenge->setDays(days);
        auto delegate = std::make_shared<NotingDelegate>();
        weekly().setViewControllerDelegate(delegate);
        // Called directly, past the collect-day check, to look at the order alone. The delegate is
        // told once per award, not once per reward.
        weekly().awardChallenge(*challenge);
        EXPECT_EQ(given, c.order) << c.completedDays << " days";
        EXPECT_EQ(delegate->shown, std::vector<Challenge*>{challenge.get()});
    }
    // The service outlives this test, so the last delegate is taken off it; its list points at a
    // challenge that no longer exists.
    weekly().setViewControllerDelegate(nullptr);
}

// Reaching the goal of 5 kills on days 0, 1 and 2 is enough for all three rewards, which one
// collect on day 6 hands out together.
TEST_F(WeeklyChallengeTest, ThreeDaysCollectEveryRewardOfTheWeek) {
    for (int d = 0; d < 3; ++d) {
        goToDay(d);
        weekly().killedPeople(5);
    }
    goToDay(6);
    ASSERT_TRUE(weekly().collectRewardsForChallenge(&week(0)));
    auto& record = RecordsManager::sharedRecordsManager();
    EXPECT_TRUE(record.wonFastReload());
    EXPECT_TRUE(record.unlocked_chapter8());
    EXPECT_EQ(record.aim(), 8);
}

// The week ends at midnight on 8 January, so 50 hours before is 22:00 on 5 January. The reminder
// time of the early case, 60 hours before the end, has passed by then, and a later one with more
// urgent words is used.
TEST_F(WeeklyChallengeTest, RemindersBeforeTheWeekEnds) {
    weekly().killedPeople(5);
    goToDay(1);
    weekly().killedPeople(5);
    // 50 hours before the week ends (local midnight of day 7).
    setNow(Calendar::addDays(firstDay, 7) - 50 * 3600);
    weekly().update();
    weekly().scheduleNotifications();
    auto scheduled = notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].body, "You have only a few hours left to get the The Charlotte rifle!");
    // Noon on 6 January: 50 - 14 = 36 hours before the week ends.
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, clock->now() + 14 * 3600);
    EXPECT_EQ(scheduled[0].action, "Play");
    EXPECT_EQ(scheduled[1].body, "Collect your weekly REWARDS today!");
    // dateFrom takes day, month, year and then the hour. 7 January is day 6, the collect day, with
    // reminders at 9:00 and 20:00.
    EXPECT_DOUBLE_EQ(scheduled[1].fireDate, Calendar::dateFrom({7, 1, 2026}, 9) + kReferenceDateOffset);
    EXPECT_EQ(scheduled[2].body, "Only a couple hours left to collect your REWARDS!!");
    EXPECT_DOUBLE_EQ(scheduled[2].fireDate, Calendar::dateFrom({7, 1, 2026}, 20) + kReferenceDateOffset);
}

// No day is completed here, yet three reminders are scheduled; only the words and time of the
// first differ from the late case.
TEST_F(WeeklyChallengeTest, EarlyInTheWeekTheReminderUrgesToPlay) {
    weekly().update();
    weekly().scheduleNotifications();
    auto scheduled = notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].body, "Complete this weeks challenges to get the The Charlotte rifle!");
    const double end = Calendar::addDays(firstDay, 7) + kReferenceDateOffset;
    // Sixty hours before midnight on 8 January is noon on 5 January.
    EXPECT_DOUBLE_EQ(scheduled[0].fireDate, end - 60 * 3600);
}

// Days 0 to 27 make up the four weeks, so day 28 is the first one outside. The weeks are closed
// without an explicit update() in the test.
TEST_F(WeeklyChallengeTest, AfterTheCycleNothingIsActive) {
    weekly().killedPeople(5);
    goToDay(28);
    auto& w = weekly();
    w.killedPeople(5);
    EXPECT_EQ(w.getActiveChallenge(), nullptr);
    EXPECT_FALSE(w.isOfferValid());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(week(i).isActive());
        for (int32_t d : week(i).days()) EXPECT_NE(d, Challenge::kOpen);
    }
    EXPECT_TRUE(w.hasRewardsToCollect());  // week 1's day, expired and uncollected
    // Rewards earned in week 1 can still be collected three weeks after it expired.
    EXPECT_TRUE(w.collectRewardsForChallenge(&week(0)));
    w.scheduleNotifications();
    EXPECT_TRUE(notifications->scheduled().empty());
}

// Three days before the start both week and day are -1. A plain integer division would not show
// this, as -3 / 7 is 0, the first week.
TEST_F(WeeklyChallengeTest, AClockSetBackMeansNoActiveChallenge) {
    weekly().update();
    setNow(firstDay - 3 * kDay);
    auto& w = weekly();
    w.killedPeople(100);
    w.gotPointsInSurvivor(100);
    EXPECT_EQ(w.getActiveWeek(), -1);
    EXPECT_EQ(w.getCurrentDay(), -1);
    EXPECT_EQ(w.getActiveChallenge(), nullptr);
    // Slots stay open, neither completed by the events nor marked missed, so the cycle can go on
    // once the clock is right again.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(week(i).days(), std::vector<int32_t>(6, Challenge::kOpen));
    EXPECT_FALSE(w.isOfferValid());
}

// The wall clock stays on day 0; the offset alone moves the service to day 9, week index 9 / 7 =
// 1. The cycle is started first, so that its start date does not include the offset.
TEST_F(WeeklyChallengeTest, NetworkTimeMovesTheCycle) {
    weekly().update();
    WorldViewController::setNtpOffset(9 * kDay);
    EXPECT_EQ(weekly().getActiveWeek(), 1);
}

TEST_F(WeeklyChallengeTest, TheStoreComesBackAsSaved) {
    auto& w = weekly();
    // Three kills are below the goal of 5: the day ends as missed but its score of 3 is kept, and
    // both must survive the store.
    w.killedPeople(3);
    w.allowBadge();
    goToDay(6);
    w.update();
    // Drops the object in memory, so the next weekly() has to rebuild everything from the
    // defaults. The reference w must not be used after this.
    WeeklyChallenge::resetSharedInstance();

    auto& again = weekly();
    EXPECT_TRUE(again.canShowBadge());
    EXPECT_DOUBLE_EQ(again.startDate(), firstDay);
    EXPECT_EQ(week(0).dayScores()[0], 3);
    EXPECT_EQ(week(0).days()[0], Challenge::kMissed);
    EXPECT_EQ(week(3).title(), "Kill 10 people without missing shots!");
    EXPECT_TRUE(week(3).inSequence());
    EXPECT_EQ(week(2).reward3()->getQualifier(), 7);
    EXPECT_TRUE(week(2).reward1()->available());
}

// Bad stored values are mended one by one: a wrong slot, score or flag is replaced, an unknown
// challenge type drops its entry, and an unknown reward type leaves that reward null.
TEST_F(WeeklyChallengeTest, StoredOddsAndEndsAreRepairedOrDropped) {
    // Both arrays are too short and hold a value out of range: 7 is no slot state and 99 is above
    // the goal of 20.
    auto entry = [](const char* type, bool inSequence, const char* reward1Type) {
        return Value(Value::Dictionary{{"type", type},
                                       {"goal", 20},
                                       {"inSequence", inSequence},
                                       {"WeekNumber", 1},
                                       {"completedDaysArray", Value::Array{0, 7}},
                                       {"dayScores", Value::Array{99}},
                                       {"reward1Type", reward1Type},
                                       {"reward1Qty", 3},
                                       {"reward1Available", false},
                                       {"reward2Type", "FastReloadReward"},
                                       {"reward3Type", "WeaponReward"},
                                       {"reward3Qty", 4}});
    };
    Value stored(Value::Dictionary{{"WeeklyChallengeRecordsCanShowBadge", false},
                                   {"WeeklyChallengeRecordsStartDate", Value::Date{firstDay}},
                                   {"WeeklyChallengeRecordsWeekNumber", 5},
                                   {"WeeklyChallengeRecordsChallenges",
                                    Value::Array{entry("survivor", true, "StarReward"), entry("duel", false, "StarReward"),
                                                 entry("kill", false, "GoldReward")}}});
    // Has to be stored before the first weekly(), which is when the service reads it.
    UserDefaults::standard().setObject(WeeklyChallenge::kRecordsKey, stored);
    auto& w = weekly();
    const auto& challenges = w.getChallenges();
    // The "duel" entry is gone, so index 1 is now the "kill" entry.
    ASSERT_EQ(challenges.size(), 2u);
    EXPECT_NE(dynamic_cast<SurvivorChallenge*>(challenges[0].get()), nullptr);
    EXPECT_FALSE(challenges[0]->inSequence());
    EXPECT_FALSE(challenges[0]->reward1()->available());
    // The 0 is kept, the 7 becomes open, and the four absent slots are filled with open.
    EXPECT_EQ(challenges[0]->days(), (std::vector<int32_t>{0, 2, 2, 2, 2, 2}));
    // The score of 99 is cut to the goal, 20.
    EXPECT_EQ(challenges[0]->dayScores()[0], 20);
    // The cycle still lasts four weeks, 28 days, although two challenges are left.
    EXPECT_DOUBLE_EQ(w.endDate(), Calendar::addDays(firstDay, 28));
    EXPECT_EQ(challenges[1]->reward1(), nullptr);
    EXPECT_FALSE(loggedErrors().empty());

    // A week whose earned reward could not be rebuilt is not collected.
    auto broken = challenges[1];
    // One completed day earns reward 1 only, which is the one that is null here.
    broken->setDays({0, 1, 1, 1, 1, 1});
    // Day 8 is past the collect day of a week numbered 1, so the date is not what stops the
    // collect.
    goToDay(8);
    EXPECT_FALSE(w.collectRewardsForChallenge(broken.get()));
    EXPECT_FALSE(broken->hasCollectedRewards());
}

}  // namespace
}  // namespace qm
