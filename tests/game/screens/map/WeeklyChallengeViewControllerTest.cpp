// The weekly challenge's screen over the map: one row per week scrolled to the
// active one, each cell's days, week number, rewards and their alerts,
// collecting on the seventh day, and Esc.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "game/records/Challenge.h"
#include "game/records/ChallengeReward.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/map/ChallengeCell.h"
#include "game/screens/menus/MainMenuViewController.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/screens/map/WeeklyChallengeViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace qm {
namespace {

// Seconds in a day. Tests name an instant as start plus a fractional number of days, and the half
// puts it mid-day, well away from the change of day on either side.
constexpr double kDay = 86400;

// Opens the screen through the real chain of window, title, map and weekly screen, so a test can
// check who presents whom after Esc as well as what the cells draw.
class WeeklyChallengeViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        title = std::make_shared<MainMenuViewController>();
        title->setConfigController(std::make_shared<ConfigController>());
        title->setControladorProfile(std::make_shared<ProfileViewController>());
        window->setRootViewController(title);
        start = WeeklyChallenge::sharedInstace().startDate();
    }
    // Undoes SetUp from the outside in: alerts go first, then the window lets go of the title
    // before the fixture drops its own pointer. The base runs last because it provides the window
    // used here.
    void TearDown() override {
        AlertView::dismissAll();
        window->setRootViewController(nullptr);
        title.reset();
        GameScreenTest::TearDown();
    }
    // Takes a time on the scale of startDate(), which counts from the reference date, and adds the
    // offset that the wall clock needs.
    void at(double t) { clock->setWallTime(t + kReferenceDateOffset); }
    // Each presentation is given its refreshes before the next step relies on it. A test that
    // depends on the active week has to call at() first, because the rows are laid out here for
    // the time then set.
    WeeklyChallengeViewController& showScreen() {
        title->goPlayMenu();
        refresh(30);
        WorldViewController& map = *title->controladorMundo();
        map.clicked_showWeekly();
        refresh(30);
        auto* screen = dynamic_cast<WeeklyChallengeViewController*>(map.presentedViewController());
        EXPECT_TRUE(screen);
        layOut(*screen);
        return *screen;
    }
    // The table's layout pass, as the window's next drawing runs it.
    static void layOut(WeeklyChallengeViewController& screen) {
        screen.challengesTable->setNeedsLayout();
        screen.challengesTable->layoutIfNeeded();
    }
    // Brings the row to the top and lays the table out before looking the cell up, so the row is
    // on screen when it is asked for.
    ChallengeCell& cell(WeeklyChallengeViewController& screen, int row) {
        screen.challengesTable->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableViewScrollPosition::Top, false);
        layOut(screen);
        auto* c = dynamic_cast<ChallengeCell*>(screen.challengesTable->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        EXPECT_TRUE(c);
        return *c;
    }
    // Gives an empty string for an absent view as well as for a view without an image, so
    // comparing with "" checks that nothing is drawn there.
    static std::string image(const std::shared_ptr<ImageView>& view) {
        return view && view->image() ? view->image()->name() : "";
    }
    std::string alertMessage() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->message() : ""; }

    std::shared_ptr<MainMenuViewController> title;
    double start = 0;
};

TEST_F(WeeklyChallengeViewControllerTest, TheScreenListsTheWeeksFromTheActiveOneAndEscClosesIt) {
    // 8.5 days are one full week and 1.5 days over: row 1 is the active week and day 1 the current
    // day, both counted from zero.
    at(start + 8.5 * kDay);  // week 2, day 1
    WeeklyChallengeViewController& screen = showScreen();
    ASSERT_EQ(screen.tableViewNumberOfRowsInSection(*screen.challengesTable, 0), 4);
    const auto rows = screen.challengesTable->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    // The first week is still among the four rows; the table has only been scrolled past it.
    EXPECT_EQ(rows.front().row, 1);
    ChallengeCell& active = cell(screen, 1);
    EXPECT_EQ(active.labelDay[1]->text(), "Today");
    EXPECT_FALSE(active.dayHighlight[1]->isHidden());
    EXPECT_TRUE(active.dayHighlight[0]->isHidden());
    EXPECT_EQ(image(active.imgDay[0]), "failmission_icon.png");  // day 0 went by
    EXPECT_EQ(image(active.imgDay[1]), "missioninprogress_icon.png");
    EXPECT_EQ(image(active.imgDay[2]), "otherdays_icon.png");
    EXPECT_TRUE(screen.popUpView->isHidden());

    // Back in the foreground a week later, the next week leads.
    at(start + 15.5 * kDay);
    // 15.5 days are two full weeks and 1.5 days over, hence row 2 below. Moving the clock alone
    // tells the screen nothing, so the notification is posted before the layout pass.
    NotificationCenter::defaultCenter().post(WorldViewController::kApplicationDidBecomeActive, nullptr);
    layOut(screen);
    EXPECT_EQ(screen.challengesTable->indexPathsForVisibleRows().front().row, 2);

    // With the pop-up already hidden, one press closes the whole screen, and the refreshes let the
    // dismissal finish.
    screen.pressBack();
    refresh(40);
    EXPECT_FALSE(title->controladorMundo()->presentedViewController());
}

TEST_F(WeeklyChallengeViewControllerTest, TheTitleScreensWeeklyButtonOpensTheMapAndThenTheScreen) {
    title->clicked_showWeekly();
    // Two presentations follow from one click, so this waits twice the 30 refreshes that
    // showScreen gives to each.
    refresh(60);
    ASSERT_EQ(title->presentedViewController(), title->controladorMundo().get());
    EXPECT_TRUE(dynamic_cast<WeeklyChallengeViewController*>(title->controladorMundo()->presentedViewController()));
}

TEST_F(WeeklyChallengeViewControllerTest, ACellShowsItsWeekNumberScoresAndRewardStates) {
    // Day index 2 is the current one, so days 0 and 1 are over and can hold results.
    at(start + 2.5 * kDay);
    WeeklyChallengeViewController& screen = showScreen();
    ChallengeCell& c = cell(screen, 0);
    auto challenge = c.challenge();
    ASSERT_TRUE(challenge);
    challenge->setNWeek(12);
    challenge->setGoalNumber(10);
    // Four scores but only two results: the counters read the scores, while the icons of finished
    // days read the results.
    challenge->setDayScores({3, 10, 4, 0});
    // A 0 marks a day won and a 1 a day lost. Day 0 therefore gets the success icon although its
    // counter reads 3/10, and day 1 the failure icon although it scored 10.
    challenge->setDays({0, 1});
    c.setupWithChallenge(challenge);
    EXPECT_EQ(image(c.weekDigit1Img), "title_1_txt.png");
    EXPECT_EQ(image(c.weekDigit2Img), "title_2_txt.png");
    EXPECT_EQ(c.counterDay[0]->text(), "3/10");
    EXPECT_EQ(c.counterDay[2]->text(), "4/10");
    EXPECT_EQ(image(c.imgDay[0]), "success_icon.png");
    EXPECT_EQ(image(c.imgDay[1]), "failmission_icon.png");
    // One day done: the first indicator of each reward is lit, reward 1 is green.
    EXPECT_EQ(image(c.reward1Img1), "prize_present.png");
    EXPECT_EQ(image(c.reward3Img1), "prize_present.png");
    EXPECT_EQ(image(c.reward3Img2), "prize_future.png");
    EXPECT_NE(c.rewardLabel[0]->textColor(), c.rewardLabel[1]->textColor());
    // The button is enabled before the rewards can be collected; in these tests it goes off only
    // once they have been.
    EXPECT_TRUE(c.bigRewardButton->isEnabled());
    challenge->setNWeek(3);
    c.setupWithChallenge(challenge);
    EXPECT_EQ(image(c.weekDigit1Img), "title_3_txt.png");
    // A one-digit week uses the first image alone, and the second must lose the "2" left by week
    // 12, since the same cell is set up again.
    EXPECT_EQ(image(c.weekDigit2Img), "");

    // One day done: the alerts count what is missing.
    EXPECT_EQ(c.rewardMessage(2), "Complete the challenge  2 more days to get this reward!");
    EXPECT_EQ(c.rewardMessage(1), "Complete the challenge  1 more day to get this reward!");
    // With the current day at index 2, this argument gets the text about today, while the later
    // day below gets the count still needed for the last reward.
    EXPECT_EQ(c.dayMessage(3), "Complete todays challenge to get great rewards!");
    EXPECT_EQ(c.dayMessage(6), "Complete 2 more challenges on different days to get great rewards!");
    c.pressedDay5();
    EXPECT_EQ(alertMessage(), "Complete 2 more challenges on different days to get great rewards!");
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Weekly Rewards");
}

TEST_F(WeeklyChallengeViewControllerTest, EarnedRewardsSayWhenToComeBackAndCollectedOnesSaySoOnly) {
    WeeklyChallengeViewController& screen = showScreen();
    ChallengeCell& c = cell(screen, 0);
    auto challenge = c.challenge();
    // Three zeros are three days won, enough for every reward, so from here the texts depend only
    // on the day and on whether the rewards were collected.
    challenge->setDays({0, 0, 0});
    // Collecting opens on day index 6, so day 4 leaves 2 days to wait, day 5 leaves 1, in the
    // singular, and day 6 none.
    struct Case {
        uint32_t day;
        const char* reward;
        const char* dayText;
    } cases[] = {
        {4, "You have unlocked this reward, come back in 2 days to collect it!",
         "You have completed this weeks challenges! Come back in 2 days to collect your rewards!"},
        {5, "You have unlocked this reward, come back in 1 day to collect it!",
         "You have completed this weeks challenges! Come back in 1 day to collect your rewards!"},
        {6, "You have unlocked this reward, press COLLECT REWARDS to get it!",
         "You have completed this weeks challenges! You can collect you rewards now!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.day);
        // The day is set on the challenge itself, so this test needs no particular clock time.
        challenge->setCurrentDay(k.day);
        c.setupWithChallenge(challenge);
        EXPECT_EQ(c.rewardMessage(0), k.reward);
        EXPECT_EQ(c.dayMessage(1), k.dayText);
    }
    challenge->setHasCollectedRewards(true);
    c.setupWithChallenge(challenge);
    // An empty message means there is nothing to say, and pressing the day then raises no alert at
    // all. The rewards still answer, with a text of their own.
    EXPECT_EQ(c.dayMessage(1), "");
    c.pressedDay1();
    EXPECT_FALSE(AlertView::visibleAlert());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.rewardMessage(i), "You have already collected this reward!");
    EXPECT_FALSE(c.bigRewardButton->isEnabled());
    EXPECT_FALSE(c.smallRewardButton->isEnabled());
    EXPECT_EQ(image(c.reward3Img3), "prize_past.png");
    // Once collected, the rewards no longer differ in colour, whether or not they were the first.
    EXPECT_EQ(c.rewardLabel[0]->textColor(), c.rewardLabel[2]->textColor());
}

TEST_F(WeeklyChallengeViewControllerTest, OnTheCollectDayOneDayWonCollectsTheFirstRewardAndShowsWhatWasWon) {
    at(start + 6.5 * kDay);  // week 1's seventh day
    WeeklyChallengeViewController& screen = showScreen();
    ChallengeCell& c = cell(screen, 0);
    auto challenge = c.challenge();
    ASSERT_EQ(challenge->currentDay(), 6u);
    // A single zero among the six results is one day won, which earns the first reward and falls
    // short of the other two.
    challenge->setDays({1, 0, 1, 1, 1, 1});
    c.setupWithChallenge(challenge);
    // On the last day the rewards not reached are drawn as past; earlier in the week the same
    // indicators were still future ones.
    EXPECT_EQ(image(c.reward2Img1), "prize_past.png");
    EXPECT_EQ(image(c.reward3Img2), "prize_past.png");
    EXPECT_EQ(image(c.reward1Img1), "prize_present.png");
    EXPECT_EQ(c.rewardLabel[1]->textColor(), c.rewardLabel[2]->textColor());
    EXPECT_NE(c.rewardLabel[0]->textColor(), c.rewardLabel[1]->textColor());
    c.collectRewards();
    EXPECT_TRUE(challenge->hasCollectedRewards());
    EXPECT_FALSE(c.bigRewardButton->isEnabled());
    ASSERT_FALSE(screen.popUpView->isHidden());
    // The reward's name is optional, and a reward without one must leave the label empty.
    EXPECT_EQ(screen.popUpReward1->text(), challenge->reward1()->rewardName().value_or(""));
    EXPECT_EQ(image(screen.popUpReward1Icon), "prize_present.png");
    EXPECT_EQ(image(screen.popUpReward2Icon), "prize_past.png");
    screen.pressBack();  // the pop-up first
    EXPECT_TRUE(screen.popUpView->isHidden());
    EXPECT_EQ(title->controladorMundo()->presentedViewController(), &screen);
}

}  // namespace
}  // namespace qm
