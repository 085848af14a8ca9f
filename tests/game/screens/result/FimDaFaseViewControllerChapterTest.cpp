// The end of a chapter on the result screen: the chapter-complete panel's
// texts, stars and retry buttons, leaving it for the map, the weekly reward
// paid once a cycle, and the special rating pop-up's steps and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Value.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/RecordedLinks.h"
#include "support/GameScreenTest.h"
#include "support/LogCapture.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace qm {
namespace {

// The tests win a chapter's last mission through the engine, so the result screen opens as it does
// in play, and then call the screen's steps directly. Analytics events are collected in order,
// which lets the rating tests read the latest one from the back.
class FimDaFaseViewControllerChapterTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        playChapter(1);
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            events.push_back({name, parameters});
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture does.
        GameAnalytics::setListener(nullptr);
        Platform::shared().links.reset();
        GameScreenTest::TearDown();
    }
    FimDaFaseViewController& screen() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    LevelManager& levels() { return LevelManager::sharedLevelManager(); }
    // A fresh chapter of that number as the current one, its last mission won.
    std::shared_ptr<Chapter> winLastMission(int number, const std::vector<std::pair<int, int>>& losses = {}) {
        auto chapter = std::make_shared<Chapter>();
        chapter->setNumber(number);
        // Each pair is a mission and its number of losses: {4, 2} counts two losses for mission 4.
        // They are in place before the win, since the panel works out its texts and stars from
        // them.
        for (const auto& [mission, count] : losses)
            for (int i = 0; i < count; ++i) chapter->incrementLossesForLevel(mission);
        levels().setCurChapter(chapter);
        // Mission 5 is the last of a chapter. The chapter has to be the current one before its
        // level is chosen.
        levels().setLevel(5);
        kept.push_back(chapter);
        // The level's own result and the value given to fimDaFase must agree that the mission was
        // won.
        LevelManager::sharedLevelManager().curLevel()->myResult = 1;
        GameLogic::fimDaFase(1);
        // Lets a little over a second of frames pass, so the result screen is up when the caller
        // goes on.
        refresh(70);
        return chapter;
    }
    void setGroup(const char* key, int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey(key, group); }
    static float alpha(const std::shared_ptr<ImageView>& view) { return view->alpha(); }

    struct Event {
        std::string name;
        Value parameters;
    };
    // Filled by the listener set in SetUp, oldest first.
    std::vector<Event> events;
    // Keeps each chapter alive until the test ends, also after the screen has dropped it as the
    // current one.
    std::vector<std::shared_ptr<Chapter>> kept;
};

// Thresholds 4 and 1 (two stars with up to four losses, three with up to one).
TEST_F(FimDaFaseViewControllerChapterTest, TheLossesTheNextStarAndTheStarsOfThisRun) {
    // Losses are summed over the missions. One in mission 2 and two in mission 4 make 3, which is
    // above 1 but within 4, so two stars, and the next one needs 1 fail or fewer. Five losses are
    // above 4 and leave one star, with 4 as the next goal. With three stars there is no next goal
    // and a compliment takes its place.
    struct Case {
        std::vector<std::pair<int, int>> losses;
        const char* lossesText;
        const char* nextStar;
        int stars;
    } cases[] = {{{}, "Flawless!", "Well done, agent.", 3},
                 {{{2, 1}}, "Almost Flawless!", "Well done, agent.", 3},
                 {{{2, 1}, {4, 2}}, "3 failed missions", "next star: 1 fail", 2},
                 {{{1, 5}}, "5 failed missions", "next star: 4 fails", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lossesText);
        auto chapter = winLastMission(1, c.losses);
        screen().goChapterComplete();
        refresh(150);  // the panel's chain has run
        EXPECT_FALSE(screen().vi_chapterComplete->isHidden());
        EXPECT_TRUE(screen().vi_win->isHidden());
        EXPECT_EQ(screen().lb_losses->text(), c.lossesText);
        // The panel has two sets of views, the second ending in _new, and both must carry the same
        // texts and stars.
        EXPECT_EQ(screen().lb_losses_new->text(), c.lossesText);
        EXPECT_EQ(screen().lb_lossesForNextStar->text(), c.nextStar);
        EXPECT_EQ(screen().lb_lossesForNextStar_new->text(), c.nextStar);
        const std::shared_ptr<ImageView> plain[] = {screen().im_star1, screen().im_star2, screen().im_star3};
        const std::shared_ptr<ImageView> fresh[] = {screen().im_star1_new, screen().im_star2_new, screen().im_star3_new};
        for (int s = 0; s < 3; ++s) {
            // A star that was not won is made transparent, not hidden, so its alpha is what tells.
            EXPECT_EQ(alpha(plain[s]), s < c.stars ? 1 : 0) << "star " << s + 1;
            EXPECT_EQ(alpha(fresh[s]), s < c.stars ? 1 : 0) << "star " << s + 1;
        }
        // Only the missions lost have a retry button.
        for (int k = 1; k <= 5; ++k) {
            // Missions count from 1, while the arrays of labels and buttons count from 0.
            const int lost = chapter->getLossesForLevel(k);
            EXPECT_EQ(screen().lb_fails[size_t(k - 1)]->text(), std::to_string(lost));
            EXPECT_EQ(screen().bt_retryMission[size_t(k - 1)]->isHidden(), lost == 0) << "mission " << k;
        }
        EXPECT_EQ(screen().lb_losses->alpha(), 1);
        EXPECT_EQ(screen().vi_statistics->alpha(), 1);
        screen().removeFimDaFaseViewAnimated(false);
    }
}

TEST_F(FimDaFaseViewControllerChapterTest, TheStatisticsAndTheMoneyBoxOrTheNextChapterLine) {
    // The money box shows only when star money was earned and the player is not in the group
    // without soft currency; otherwise the next-chapter line takes its place. Accuracy is target
    // kills over shots: 6 of 8 is 75.0% and 1 of 3 is 33.3%. No shots must give 0.0% and not a
    // division by zero.
    struct Case {
        const char* what;
        int noSoftGroup, money, shots, kills;
        bool moneyBox;
        const char* accuracy;
    } cases[] = {{"star money paid", 0, 300, 8, 6, true, "75.0%"},
                 {"no star money", 0, 0, 0, 0, false, "0.0%"},
                 {"no-soft-currency group", 3, 300, 3, 1, false, "33.3%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGroup("kABTest_NoSoftCurrencyMode", c.noSoftGroup);
        auto chapter = winLastMission(2);
        // The statistics are written after the win and before loadChapterComplete, which reads
        // them. That call only fills the panel, so no frames need to pass before the checks.
        chapter->setMoneyEarned(c.money);
        chapter->setNShots(c.shots);
        chapter->setNKillsTarget(c.kills);
        chapter->setNKillsInnocent(1);
        chapter->setNKillsClient(2);
        screen().loadChapterComplete();
        EXPECT_EQ(screen().vi_reward->isHidden(), !c.moneyBox);
        EXPECT_EQ(screen().vi_reward_new->isHidden(), !c.moneyBox);
        EXPECT_EQ(screen().lb_nextChapter->isHidden(), c.moneyBox);
        if (c.moneyBox) { EXPECT_EQ(screen().lb_moneyEarned_new->text(), "300"); }
        // The text is set even while the line is hidden behind the money box.
        EXPECT_EQ(screen().lb_nextChapter->text(), FimDaFaseViewController::nextChapterLine(2));
        EXPECT_EQ(screen().lb_accuracy->text(), c.accuracy);
        EXPECT_EQ(screen().lb_accuracy_new->text(), c.accuracy);
        EXPECT_EQ(screen().lb_shots->text(), std::to_string(c.shots));
        // 1 innocent and 2 clients make 3; the space in front is part of the text.
        EXPECT_EQ(screen().lb_killsInnocent->text(), " 3");  // clients counted with the innocents
        screen().removeFimDaFaseViewAnimated(false);
    }
}

TEST_F(FimDaFaseViewControllerChapterTest, EachChapterHasItsNextChapterLine) {
    const std::string others = "Let's look for other criminals around here...";
    EXPECT_EQ(FimDaFaseViewController::nextChapterLine(5), "You're getting really good... Are you ready for the Army?");
    EXPECT_EQ(FimDaFaseViewController::nextChapterLine(15), "Merry Christmas!");
    EXPECT_EQ(FimDaFaseViewController::nextChapterLine(17), "Happy 4th of July!");
    // The shared line covers numbers between those with a line of their own, such as 14 and 18,
    // and also numbers outside the chapters, such as 0 and -3, which must not read past the known
    // lines.
    for (int chapter : {14, 18, 40, 0, -3}) EXPECT_EQ(FimDaFaseViewController::nextChapterLine(chapter), others) << chapter;
    for (int chapter = 1; chapter <= 4; ++chapter) EXPECT_NE(FimDaFaseViewController::nextChapterLine(chapter), others);
}

// A first completion goes to the map's announcement, a later one to its interstitial
// step; in the gun-of-the-week groups the day's part of the rocket launcher is won.
TEST_F(FimDaFaseViewControllerChapterTest, LeavingAChapterAnnouncesItOnceAndGivesTheDaysPart) {
    setGroup("kABTest_returnRateTest", 6);
    setGroup("kABTest_NoSoftCurrencyMode", 1);
    // An odd status means that a part can still be won; winning it moves the status on to 2.
    record().setGunOfTheWeek_status(1);
    {
        test::LogCapture log(LogLevel::Info);
        winLastMission(1);
        // The first step after the win, which the second visit below leaves out.
        screen().next();
        screen().goMenuAfterChapterComplete();
        EXPECT_TRUE(log.contains("chapter 1 completed for the first time, announced on the map"));
        EXPECT_FALSE(screen().isOnTopOfParent());
        EXPECT_EQ(levels().curChapter(), nullptr);
    }
    EXPECT_TRUE(record().unlocked_rocket_body());
    EXPECT_EQ(record().gunOfTheWeek_status(), 2);

    // Leaving has cleared the current chapter, so the chapter has to be entered and started again
    // before another win.
    GameScreenTest::goChapter(1);
    GameLogic::startGame();
    {
        test::LogCapture log(LogLevel::Info);
        auto chapter = winLastMission(1);
        // Stars already stored on the chapter are what mark it as completed before.
        chapter->setNStars(2);  // completed before
        // Set by hand because this time the test goes straight to leaving, without the panel that
        // shows the run's stars.
        screen().nStarsI = 2;
        screen().goMenuAfterChapterComplete();
        EXPECT_TRUE(log.contains("chapter 1 completed again, the map's interstitial step"));
    }
    EXPECT_EQ(record().gunOfTheWeek_status(), 2);  // an even status gives nothing
    EXPECT_FALSE(record().unlocked_rocket_scope());
}

// Kinds 0 to 4 each pay one thing, and other numbers pay nothing. The status becomes 2 in either
// case, so an unknown kind uses up the cycle as well.
TEST_F(FimDaFaseViewControllerChapterTest, TheWeeklyRewardIsPaidOncePerCycle) {
    struct Case {
        int kind;
        bool paid;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {7, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        record().reset();
        auto& chapters = record().chapters();
        // Two chapters with full stars, one begun with 1 star and one with none, so that a reward
        // which raises stars can be told from one that leaves them alone.
        chapters[0]->setNStars(3);
        chapters[1]->setNStars(3);
        chapters[2]->setNStars(1);
        chapters[3]->setNStars(0);
        record().setWeekly_status(0);
        EXPECT_EQ(screen().giveRewardCompletedOfKind(c.kind), c.paid);
        EXPECT_EQ(record().weekly_status(), 2);
        // Reads everything a reward can change at the moment it is called, so the same function
        // serves after the payment, after the reload and after the second try.
        const auto payment = [&] {
            return std::vector<int>{record().shouldUnlockAllChapters(), chapters[2]->nStars(), chapters[3]->nStars(),
                                    chapters[4]->nStars(),           record().playOnUsed(),  record().wonFastReload(),
                                    record().unlocked_magic(),       record().aim()};
        };
        // One row for each kind, in the order of the values above. Kind 1 lifts the begun chapter
        // from 1 to 3 stars and the next from 0 to 3, but leaves the one after at 0. Kind 2 sets
        // the used count to -3, and kind 4 unlocks one item and brings aim to 4. In the other rows
        // the 1 in second place is just the star that was there before.
        const std::vector<int> expected[] = {{1, 1, 0, 0, 0, 0, 0, 0}, {0, 3, 3, 0, 0, 0, 0, 0},
                                             {0, 1, 0, 0, -3, 0, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0},
                                             {0, 1, 0, 0, 0, 0, 1, 4}};
        const std::vector<int> afterFirst = payment();
        // The kind is used as an index only when it is a paid one; 7 and -1 lie outside the table.
        if (c.paid) EXPECT_EQ(afterFirst, expected[c.kind]);
        else
            EXPECT_EQ(afterFirst, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0}));
        // The stored record holds the payment and the status together.
        record().load();
        EXPECT_EQ(record().weekly_status(), 2);
        EXPECT_EQ(payment(), afterFirst);
        // Won again within the cycle: nothing more.
        EXPECT_FALSE(screen().giveRewardCompletedOfKind(c.kind));
        EXPECT_EQ(payment(), afterFirst);
    }
}

// ---- the rating pop-up -------------------------------------------------------------

TEST_F(FimDaFaseViewControllerChapterTest, TheRemoteFlagAtItsDefaultKeepsThePlainAlert) {
    // Group 2 alone does not bring up the special pop-up. It takes the flag at false as well, and
    // at its default of true the plain alert appears.
    setGroup("kABTest_specialRatingPopup", 2);
    ASSERT_TRUE(record().shouldShowSpecialRatingMessage());
    winLastMission(1);
    GameLogic::ratingPopUp();
    EXPECT_TRUE(screen().vi_specialRating->isHidden());
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    // Asking once clears the wish to ask again, so the test sets it back before the second call.
    EXPECT_FALSE(record().shouldAksRating());
    // Closed before the second call, so that the plain alert is out of the way when the special
    // pop-up is expected.
    AlertView::visibleAlert()->clickButtonWithTitle(record().ratingAlertButtonCancel());

    record().setShouldAksRating(true);
    record().setShouldShowSpecialRatingMessage(false);
    GameLogic::ratingPopUp();
    EXPECT_FALSE(screen().vi_specialRating->isHidden());
    EXPECT_FALSE(screen().vi_specialRating_stars->isHidden());
    EXPECT_TRUE(screen().vi_specialRating_review->isHidden());
    EXPECT_EQ(screen().lb_ratingMessage->text(), "Rate it to support FREE updates");
    EXPECT_EQ(screen().ratingStars, 5);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Popup Rating Special - mostrou popup");
}

// Fewer than five stars lead to the written review inside the game, and five go to the store page.
// Each step hides the one before and reports an event, which is read from the back of the list.
TEST_F(FimDaFaseViewControllerChapterTest, StarsChosenLeadToTheReviewOrTheStorePage) {
    auto links = std::make_shared<RecordedLinks>();
    Platform::shared().links = links;
    // The system version chooses between the store links; with 7.0 it is the one for iOS 7 that is
    // expected further down.
    device->setSystemVersion("7.0");
    winLastMission(2);

    screen().showSpecialRatingPopup();
    screen().clicked_rating1();
    const auto on = ImageAsset::named("rating_starOn.png"), off = ImageAsset::named("rating_starOff.png");
    // Counts the buttons that show the lit image. Choosing 4 must light the first four, not only
    // the fourth.
    auto lit = [&] {
        int n = 0;
        for (const auto& star : screen().bt_rating) n += star->imageForState(ControlStateNormal) == on ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 1);
    EXPECT_EQ(screen().bt_rating[1]->imageForState(ControlStateNormal), off);
    screen().clicked_rating4();
    EXPECT_EQ(lit(), 4);
    // Going from 4 down to 3 checks that a choice can also be lowered before it is confirmed.
    screen().clicked_rating3();
    screen().clicked_rateYes();
    EXPECT_EQ(events.back().name, "Popup Rating Special - clicou OK");
    EXPECT_EQ(events.back().parameters["ratingStars:"].asInt(), 3);
    EXPECT_FALSE(screen().vi_specialRating_review->isHidden());
    EXPECT_TRUE(screen().vi_specialRating_stars->isHidden());
    // Three stars must not open anything outside the game.
    EXPECT_TRUE(links->opened().empty());

    // An empty review is still sent, with its empty text.
    screen().clicked_writeReview();
    EXPECT_EQ(events.back().name, "Popup Rating Special - clicou Write Review");
    EXPECT_FALSE(screen().vi_specialRating_write->isHidden());
    EXPECT_TRUE(screen().vi_specialRating_base->isHidden());
    EXPECT_TRUE(screen().popUpTextField->isFirstResponder());
    screen().clicked_reviewYes();
    EXPECT_EQ(events.back().name, "Popup Rating Special - clicou Send Review");
    // The type is checked first, so that an absent value cannot pass for an empty text.
    ASSERT_TRUE(events.back().parameters["text"].isString());
    EXPECT_EQ(events.back().parameters["text"].asString(), "");
    EXPECT_FALSE(screen().popUpTextField->isFirstResponder());
    EXPECT_TRUE(screen().vi_specialRating->isHidden());

    // Five stars: the store's review page of the edition, and the pop-up closes.
    screen().showSpecialRatingPopup();
    screen().clicked_rateYes();
    EXPECT_EQ(events.back().parameters["ratingStars:"].asInt(), 5);
    ASSERT_EQ(links->opened().size(), 1u);
    EXPECT_EQ(links->opened().front(), record().ratingAlertLinkFreeIOS7());
    EXPECT_TRUE(screen().vi_specialRating->isHidden());

    screen().showSpecialRatingPopup();
    screen().clicked_rateNo();
    EXPECT_EQ(events.back().name, "Popup Rating Special - clicou Cancel");
    EXPECT_TRUE(screen().vi_specialRating->isHidden());
}

TEST_F(FimDaFaseViewControllerChapterTest, AShortMessageAndALinkNotOnTheWebAreLeftOut) {
    auto links = std::make_shared<RecordedLinks>();
    Platform::shared().links = links;
    device->setSystemVersion("7.0");
    winLastMission(2);
    for (const char* message : {"Love Quiet Meridian? ", "short", ""}) {
        record().setRatingAlertMessage(message);
        screen().showSpecialRatingPopup();
        // Not even part of a message that is too short is shown; the label is emptied for each of
        // the three.
        EXPECT_EQ(screen().lb_ratingMessage->text(), "") << message;
    }
    record().setRatingAlertLinkFreeIOS7("javascript:alert(1)");
    // Capturing starts before the tap, since the message is written during the call.
    test::LogCapture log;
    screen().clicked_rateYes();
    EXPECT_TRUE(links->opened().empty());
    EXPECT_TRUE(log.contains("rating: the store page could not be opened"));
    // The pop-up closes even though no page was opened, so a bad link does not leave the player
    // stuck in it.
    EXPECT_TRUE(screen().vi_specialRating->isHidden());
}

}  // namespace
}  // namespace qm
