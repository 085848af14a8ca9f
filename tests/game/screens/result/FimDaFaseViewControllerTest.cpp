// The result screen at the end of a mission: the panel and the words of the
// result, its code, once per mission; retry loads the mission again, menu leaves.
#include "game/screens/result/FimDaFaseViewController.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/shop/ShopManager.h"
#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/BannerContainerView.h"
#include "platform/ImageCodec.h"
#include "platform/headless/FixedDevice.h"
#include "support/DrawingTest.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

// A chapter whose retry costs a chosen number of lives and that may count bullets.
struct TestChapter : Chapter {
    // Read from the field at each call, so a test can set the price after the chapter has become
    // the current one.
    int32_t livesToRetry() const override { return price; }
    bool shouldShowBulletsRemaining() const override { return bullets; }
    int32_t price = 0;
    bool bullets = false;
};

// An endless mission's end, with the scores the survival chapter hands over.
struct SurvivalEnd : Level {
    bool isInfinityLevel() const override { return true; }
    // The fixed scores add up: the survival test sets a plain score of 1000, and 1000 + 200 for
    // the streak + 34 for the multi-kill gives 1234.
    int32_t finalScore() override { return 1234; }
    int32_t finalScoreForStreak() override { return 200; }
    int32_t finalScoreForMultiKill() override { return 34; }
    // The reward and the beaten flag are the two answers that vary from case to case; the scores
    // stay fixed.
    int32_t rewardForScore() override { return reward; }
    bool hasBeatenScore() override { return beaten; }
    int32_t reward = 0;
    bool beaten = false;
};

// Runs the result screen over a real game screen with chapter 1 playing. A test prepares the
// records, chapter and level first and then calls end(), because the screen decides what it shows
// while it opens.
class FimDaFaseViewControllerTest : public test::GameScreenTest {
protected:
    // The base fixture comes first, as playChapter() needs its game. Playing a chapter gives the
    // current level that end() dereferences.
    void SetUp() override {
        GameScreenTest::SetUp();
        playChapter(1);
    }
    FimDaFaseViewController& screen() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    // The mission ends with this result, as the mission engine ends it.
    void end(int result) {
        // The result is written into the level before the engine is told, so both hold the same
        // number when the screen is built.
        LevelManager::sharedLevelManager().curLevel()->myResult = result;
        GameLogic::fimDaFase(result);
        refresh(70);  // its second of fade-in
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    LevelManager& levels() { return LevelManager::sharedLevelManager(); }
    // The current chapter becomes a test chapter of that number.
    std::shared_ptr<TestChapter> useTestChapter(int number = 1) {
        // Each call makes a fresh chapter, so its loss counts and bullets start over. The number
        // is set before the chapter becomes current, and kept holds it until the fixture goes,
        // even after another chapter has replaced it.
        auto chapter = std::make_shared<TestChapter>();
        chapter->setNumber(number);
        levels().setCurChapter(chapter);
        kept.push_back(chapter);
        return chapter;
    }
    // These are the three guns the screen can offer: type 5, type 4 and type 6, in the order of
    // the calls.
    void ownPremiumGuns() {
        record().setUnlocked_psycho(true);
        record().setUnlocked_magic(true);
        record().setUnlocked_gauss(true);
    }
    std::vector<std::shared_ptr<Chapter>> kept;
};

// The first mission's own win words; its losses keep the engine's.
TEST_F(FimDaFaseViewControllerTest, TheResultShowsItsPanelItsWordsAndItsCode) {
    // The won flag picks which of the two panels must be visible and which label carries the
    // words, since a win and a loss write to different labels.
    struct Case {
        int result;
        bool won;
        std::string words;
    } cases[] = {{1, true, "Congrats, agent!"}, {8, false, "YA KILLED AN INNOCENT!"}, {19, false, "YOU DIED!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        end(c.result);
        ASSERT_TRUE(screen().isOnTopOfParent());
        // The last subview is drawn on top, so this checks that no other view of the game covers
        // the result.
        EXPECT_EQ(game->view()->subviews().back(), screen().view());
        EXPECT_EQ(screen().view()->frame(), (Rect{{0, 0}, {568, 320}}));
        EXPECT_EQ(screen().vi_win->isHidden(), !c.won);
        EXPECT_EQ(screen().vi_lose->isHidden(), c.won);
        if (c.won)
            EXPECT_EQ(screen().lb_winComment->text(), c.words);
        else
            EXPECT_EQ(screen().lb_loseTitle->text(), c.words);
        EXPECT_EQ(screen().lb_resultCode->text(), "RESULT CODE " + std::to_string(c.result));
        EXPECT_TRUE(screen().lb_resultCode->isHidden()) << "the code line is a developer's";
        // The win panel and the loss panel each have their own retry button, and only the one on
        // the visible panel can be tapped.
        tap(c.won ? *screen().bt_retrySuccess : *screen().bt_retry);
        EXPECT_FALSE(screen().isOnTopOfParent());
        EXPECT_EQ(GameLogic::getCurrentState(), 1);  // loaded again, at its briefing
        // Leaves the briefing, so that the next case ends a mission that is running.
        GameLogic::startGame();
    }
}

TEST_F(FimDaFaseViewControllerTest, TheCodeLineShowsInADeveloperRun) {
    // Set before the mission ends, because the label's visibility is decided while the screen
    // opens.
    Settings::shared().set("developer.showResultCode", true);
    end(8);
    // Reset at once so the setting does not reach other tests; the label keeps the state it was
    // given when the screen opened.
    Settings::reset();
    EXPECT_FALSE(screen().lb_resultCode->isHidden());
    EXPECT_EQ(screen().lb_resultCode->text(), "RESULT CODE 8");
}

TEST_F(FimDaFaseViewControllerTest, AnEndAlreadyShownIsNotShownAgainAndMenuLeavesTheChapter) {
    end(10);
    end(1);  // the engine asks no second time while the screen is up
    // The second end() has already written 1 into the level's myResult, so a 10 here shows that
    // the screen still holds the first result.
    EXPECT_EQ(screen().result(), 10);
    EXPECT_EQ(game->view()->subviews().back(), screen().view());
    // Leaving after a loss costs progress, so the button opens a question and the screen stays
    // until it is answered.
    tap(*screen().bt_menuFailed);
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    AlertView::visibleAlert()->clickButtonWithTitle("Yes, lose progress");
    EXPECT_FALSE(screen().isOnTopOfParent());
    // Leaving sets the current chapter to null; code that runs after this must not dereference it.
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter(), nullptr);
}

TEST_F(FimDaFaseViewControllerTest, TheBannerPlaceShowsOnlyForTheFreeNonPayingTestGroup) {
    // The first row meets all three conditions: test group 1, no purchase, system 7. Each other
    // row breaks exactly one of them, so a failing row names the condition that was ignored.
    struct Case {
        const char* who;
        int group;
        bool bought;
        const char* system;
        bool shown;
    } cases[] = {{"test group", 1, false, "7.0", true},
                 {"other group", 0, false, "7.0", false},
                 {"paying player", 1, true, "7.0", false},
                 {"system before 7", 1, false, "6.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Group, purchase and system version must be in place before end(), which is when the
        // banner is shown or hidden.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_sniperBanners", c.group);
        RecordsManager::sharedRecordsManager().setPrimeiraCompra(c.bought);
        device->setSystemVersion(c.system);
        end(1);
        // The container exists in the hidden cases too; only its visibility differs.
        ASSERT_NE(screen().bannerViewWin, nullptr);
        EXPECT_EQ(!screen().bannerViewWin->isHidden(), c.shown);
        if (c.shown) {
            ASSERT_NE(screen().bannerViewWin->banner(), nullptr);
            EXPECT_EQ(screen().bannerViewWin->location(), "result");
            // One showing asks for one advertisement. A second request here would mean that the
            // banner was set up twice.
            EXPECT_EQ(screen().bannerViewWin->banner()->loadedRequests().size(), 1u);
        }
        // Retry takes the screen down and startGame() gets the mission running; an end reported
        // while the screen is still up would be ignored.
        screen().retry();
        GameLogic::startGame();
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(FimDaFaseViewControllerTest, NextGoesToTheFollowingMissionOrBackToTheMapInTheFastTrack) {
    levels().setLevel(3);
    end(1);
    EXPECT_FALSE(screen().bt_menu->isHidden());
    screen().next();
    // The clock step and the frames give the next mission time to load before its number is read:
    // 3 becomes 4 within the same chapter.
    advance(0.01);
    refresh(3);
    EXPECT_EQ(levels().level(), 4);
    EXPECT_EQ(levels().curChapter()->number(), 1);

    GameLogic::startGame();
    // Chapter number 19 is what makes the screen treat the mission as part of the fast track.
    useTestChapter(19);
    levels().setLevel(3);
    end(1);
    EXPECT_TRUE(screen().bt_menu->isHidden());
    EXPECT_TRUE(screen().bt_retrySuccess->isHidden());
    screen().next();
    // Mission 3 was won here as well, yet no mission 4 follows: the fast track drops the chapter
    // and returns to the map.
    EXPECT_EQ(levels().curChapter(), nullptr);
}

// Unlike a fast-track win, which hides retry, a loss keeps it beside next. The menu button is
// hidden in both.
TEST_F(FimDaFaseViewControllerTest, AFastTrackLossShowsNextAndRetryAndTheWarning) {
    useTestChapter(19);
    end(10);
    EXPECT_TRUE(screen().bt_menuFailed->isHidden());
    EXPECT_FALSE(screen().bt_nextFailed->isHidden());
    EXPECT_FALSE(screen().bt_retry->isHidden());
    EXPECT_EQ(screen().lb_tip->text(), "Unfortunately, your progress will be lost...");
}

// Milestones of the missions played: a win holds the count back, the sixth loss of a mission jumps ahead.
TEST_F(FimDaFaseViewControllerTest, TheWeaponOfferFallsOnAMilestoneLoss) {
    // Six is one short of a milestone. A win would bring the count to 7 without an offer, so it
    // stays at 6 and the milestone is left for the next loss.
    record().setLevelsPlayed(6);
    end(1);
    EXPECT_EQ(record().levelsPlayed(), 6);
    EXPECT_TRUE(screen().vi_weaponOffer->isHidden());
    screen().retry();
    GameLogic::startGame();
    end(10);
    // The loss moves the held count from 6 to 7, and that milestone brings the offer. The
    // recommended panel stays hidden, as the two are not shown together.
    EXPECT_EQ(record().levelsPlayed(), 7);
    EXPECT_FALSE(screen().vi_weaponOffer->isHidden());
    EXPECT_TRUE(screen().vi_recommended->isHidden());
    EXPECT_EQ(screen().vi_main->alpha(), 1);  // shown at once, no fade
    EXPECT_EQ(FimDaFaseViewController::weaponTypeForSale, 5);
    EXPECT_FALSE(screen().lb_name_weapon->text().empty());

    // Counting one by one would give 10 and 58. With the sixth loss of the mission the count jumps
    // to 15 and 75 instead, and the offer appears.
    struct Case {
        int before, after;
    } jumps[] = {{9, 15}, {57, 75}};
    for (const Case& c : jumps) {
        SCOPED_TRACE(c.before);
        screen().retry();
        GameLogic::startGame();
        // A new chapter for each case starts without losses, so the five added here and the one
        // counted by end() make exactly six.
        auto chapter = useTestChapter();
        for (int i = 0; i < 5; ++i) chapter->incrementLossesForLevel(1);
        // Set after the retry and the restart, immediately before the end, so that the jump starts
        // from exactly this number.
        record().setLevelsPlayed(c.before);
        end(10);  // the engine counts the sixth loss
        EXPECT_EQ(record().levelsPlayed(), c.after);
        EXPECT_FALSE(screen().vi_weaponOffer->isHidden());
    }
}

// Owning the guns suppresses the offer and the recommendation, but not the counting: the milestone
// loss still moves 6 to 7.
TEST_F(FimDaFaseViewControllerTest, OwnersOfTheThreePremiumGunsAreOfferedNothing) {
    ownPremiumGuns();
    record().setLevelsPlayed(6);
    end(10);
    EXPECT_EQ(record().levelsPlayed(), 7);
    EXPECT_TRUE(screen().vi_weaponOffer->isHidden());
    EXPECT_TRUE(screen().vi_recommended->isHidden());
    screen().retry();
    GameLogic::startGame();
    end(1);
    EXPECT_EQ(record().levelsPlayed(), 8);  // not a milestone: nothing held back
    EXPECT_TRUE(screen().vi_recommended->isHidden());
}

// With fresh records the first loss is no milestone, so the recommended panel takes the place of
// the offer.
TEST_F(FimDaFaseViewControllerTest, WithoutAnOfferTheRecommendedGunSlidesIn) {
    end(10);
    ASSERT_FALSE(screen().vi_recommended->isHidden());
    // This is the resting position after the slide; end() has run enough frames for the movement
    // to finish.
    EXPECT_EQ(screen().vi_recommended->center(), (Point{64, 225}));
    EXPECT_FALSE(screen().lb_name_weapon_recommended->text().empty());
    EXPECT_EQ(record().recommendedWeapon(), 1);
}

// The offer and the recommended panel show the offer picture of the gun they name: "psycho" for
// the Psycho (5), "super_rifle" for the Gauss (6), "shotgun_sniper" for the Magic (4).
TEST_F(FimDaFaseViewControllerTest, TheOfferAndTheRecommendedPanelShowTheirGunsOfferPicture) {
    // Each gun's offer picture, told apart by its size and colour.
    struct Picture {
        const char* name;
        int width, height;
        uint8_t r, g, b;
    };
    // Keyed by gun type. Sizes and colours all differ, so a picture of the wrong gun fails on its
    // width before its colour is compared.
    const std::map<int, Picture> pictures = {{5, {"psycho.png", 60, 30, 200, 0, 0}},
                                             {6, {"super_rifle.png", 50, 25, 0, 200, 0}},
                                             {4, {"shotgun_sniper.png", 40, 20, 0, 0, 200}}};
    for (const auto& [type, p] : pictures) {
        std::string error;
        // The pictures must be on disk before the first end(), because the screen looks them up
        // when it fills a panel.
        ASSERT_TRUE(ImageCodec::writePng(images->path() / p.name, test::solidImage(p.width, p.height, p.r, p.g, p.b),
                                         &error))
            << error;
    }
    // An ASSERT in here leaves only the lambda, so the loops below still go on to the next gun.
    auto shows = [&](const std::shared_ptr<ImageView>& view, int type) {
        // Checked first because at() throws for a type without a picture.
        ASSERT_EQ(pictures.count(type), 1u) << type;
        const Picture& p = pictures.at(type);
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->image()) << "the panel shows a picture";
        const Image& shown = view->image()->pixels();
        ASSERT_EQ(shown.width, p.width);
        ASSERT_EQ(shown.height, p.height);
        ASSERT_GE(shown.rgba.size(), 4u);
        // The picture is one solid colour, so its first four bytes, a single RGBA pixel, are
        // enough to recognise it.
        EXPECT_EQ(std::vector<uint8_t>(shown.rgba.begin(), shown.rgba.begin() + 4),
                  (std::vector<uint8_t>{p.r, p.g, p.b, 255}));
    };
    std::set<int> offered, recommended;
    // Three milestone losses put the three guns on the offer in turn.
    for (int before : {6, 14, 29}) {
        SCOPED_TRACE(before);
        record().setLevelsPlayed(before);
        end(10);
        ASSERT_FALSE(screen().vi_weaponOffer->isHidden());
        offered.insert(FimDaFaseViewController::weaponTypeForSale);
        shows(screen().im_weapon, FimDaFaseViewController::weaponTypeForSale);
        screen().retry();
        GameLogic::startGame();
    }
    // Three losses on no milestone slide the three in turn into the recommended panel (in a
    // chapter of their own: a sixth loss of the mission would bring the offer again).
    record().setLevelsPlayed(0);
    useTestChapter();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        end(10);
        ASSERT_FALSE(screen().vi_recommended->isHidden());
        recommended.insert(FimDaFaseViewController::weaponTypeForSale);
        shows(screen().im_weapon_recommended, FimDaFaseViewController::weaponTypeForSale);
        screen().retry();
        GameLogic::startGame();
    }
    // Three showings that yield a set of three types mean that no gun came twice. The order is not
    // checked.
    EXPECT_EQ(offered, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(recommended, (std::set<int>{4, 5, 6}));
}

TEST_F(FimDaFaseViewControllerTest, TheWeeklyChapterOffersBulletsWhenNoneAreLeft) {
    // The result alone does not decide: a win in mission 4 shows the panel, while a win in mission
    // 5 does not.
    struct Case {
        int result, mission;
        bool shown;
    } cases[] = {{10, 3, true}, {1, 4, true}, {1, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        auto chapter = useTestChapter(18);
        // Chapter 18 must also count bullets. The new chapter has none left, which is the state
        // the first check needs.
        chapter->bullets = true;
        levels().setLevel(c.mission);
        end(c.result);
        // A win and a loss have separate bullet panels, so the result picks the one to look at.
        EXPECT_EQ(!(c.result == 1 ? screen().vi_bullets_success : screen().vi_bullets)->isHidden(), c.shown);
        chapter->setBulletsRemaining(2);
        // Takes the screen down without loading the mission again. Otherwise the second end()
        // would be ignored and the old panel would still be there.
        screen().removeFimDaFaseViewAnimated(false);
        end(c.result);
        EXPECT_TRUE(screen().vi_bullets->isHidden());
        EXPECT_TRUE(screen().vi_bullets_success->isHidden());
        screen().removeFimDaFaseViewAnimated(false);
    }
}

TEST_F(FimDaFaseViewControllerTest, LivesPayForARetryAndTheAlertNeverOpensInMissionOne) {
    // Lives and clock are read before the first loss, so every later check compares with an
    // untouched record.
    const int full = record().getMaxLives();
    const double clock = record().firstLifeUsedTime();
    auto chapter = useTestChapter();
    chapter->price = 0;
    levels().setLevel(2);
    end(10);
    // At a price of 0 the retry goes ahead without taking a life, and the time of the first used
    // life must stay as it was.
    screen().retryUsingLife();
    EXPECT_EQ(record().livesRemaining(), full);
    EXPECT_EQ(record().firstLifeUsedTime(), clock);

    GameLogic::startGame();
    chapter = useTestChapter();
    // The price appears twice below: as the number in the alert's text and as the lives taken once
    // the player agrees.
    chapter->price = 2;
    levels().setLevel(2);
    end(10);
    screen().restartChapter(screen().bt_restartChapter.get());
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(AlertView::visibleAlert()->message(),
              "If you don't want to lose your progress in this chapter, you can use 2 lives to retry this mission");
    AlertView::visibleAlert()->clickButtonWithTitle("Retry mission");
    EXPECT_EQ(record().livesRemaining(), full - 2);
    // Spending the first life stamps the clock, which the free retry above left alone.
    EXPECT_NE(record().firstLifeUsedTime(), clock);
    EXPECT_FALSE(screen().isOnTopOfParent());

    GameLogic::startGame();
    chapter = useTestChapter();
    // With a price of 1, an unchanged number of lives at the end proves that nothing was charged,
    // not merely that the retry was free.
    chapter->price = 1;
    chapter->incrementLossesForLevel(1);
    levels().setLevel(1);
    end(10);
    screen().restartChapter(screen().bt_restartChapter.get());
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_FALSE(screen().isOnTopOfParent());
    // One loss was added by hand and one counted by end(). Restarting in mission 1 clears both,
    // and no alert was needed.
    EXPECT_EQ(chapter->getLossesForLevel(1), 0);
    EXPECT_EQ(record().livesRemaining(), full - 2);
}

TEST_F(FimDaFaseViewControllerTest, TheMenuWarningKeepsPlayingOrLeaves) {
    end(10);
    screen().goMenuFailed();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(AlertView::visibleAlert()->message(),
              "If you go back to the main screen you will lose your progress in this chapter.");
    // Refusing closes only the question. The result stays up, so the same button can ask again.
    AlertView::visibleAlert()->clickButtonWithTitle("No, keep playing");
    EXPECT_TRUE(screen().isOnTopOfParent());
    screen().goMenuFailed();
    AlertView::visibleAlert()->clickButtonWithTitle("Yes, lose progress");
    EXPECT_FALSE(screen().isOnTopOfParent());
    EXPECT_EQ(levels().curChapter(), nullptr);
}

// The recommended gun's purchase is marked 9 while the store asks, and 2 again after.
TEST_F(FimDaFaseViewControllerTest, TheRecommendedGunsPurchaseRaisesAndLowersTheOrigin) {
    // This store waits for an answer in an alert, which leaves time to look at the screen while a
    // purchase is pending.
    auto store = test::installAskingSandboxStore(dataDir->path() / "store.json");
    advance(0.01);
    // Any purchase origin already set must survive: 2 is raised to 9 for the purchase and has to
    // come back afterwards.
    record().setIAPmode(2);
    end(10);
    ASSERT_FALSE(screen().vi_recommended->isHidden());
    screen().clicked_buyWeaponRecommended();
    EXPECT_EQ(record().IAPmode(), 9);
    EXPECT_FALSE(screen().vi_loading->isHidden());
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    // The answer reaches the screen on the next clock step, so the checks have to wait for it.
    advance(0.01);
    EXPECT_EQ(record().IAPmode(), 2);
    EXPECT_TRUE(screen().vi_loading->isHidden());

    // Buying again after a cancel shows that the cancelled purchase left the panel usable.
    screen().clicked_buyWeaponRecommended();
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    advance(0.01);
    EXPECT_EQ(record().IAPmode(), 2);
    EXPECT_TRUE(record().unlocked_psycho());
    // The gun is owned now, so its panel goes, but the result screen stays for the player to
    // choose the next step.
    EXPECT_TRUE(screen().vi_recommended->isHidden());
    EXPECT_TRUE(screen().isOnTopOfParent());
    // Takes the store away again, so that a later test does not meet its questions.
    test::removeSandboxStore();
}

TEST_F(FimDaFaseViewControllerTest, TheSurvivalPanelShowsTheScoresOfTheGame) {
    // The row without shots checks that 0 of 0 reads as 0.0%; in the other, 6 kills in 8 shots
    // give 75.0%.
    struct Case {
        const char* what;
        int shots, kills, reward;
        bool beaten;
        const char* accuracy;
        const char* best;
    } cases[] = {{"no shot", 0, 0, 0, false, "0.0%", "Best Score:\n900 pts"},
                 {"new best", 8, 6, 40, true, "75.0%", "New High Score!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored best is below the 1234 of both cases, yet the first row still shows 900: the
        // level's hasBeatenScore() decides, not a comparison on the screen.
        record().setInfinity_maxScore(900);
        auto chapter = useTestChapter(14);
        chapter->setNShots(c.shots);
        chapter->setNKillsTarget(c.kills);
        auto level = std::make_shared<SurvivalEnd>();
        level->reward = c.reward;
        level->beaten = c.beaten;
        level->setScore(1000);
        level->setMaxStreak(4);
        levels().setCurLevel(level);
        // The screen is opened directly and not through the engine, so its parent has to be set by
        // hand first.
        screen().setParent(game.get());
        screen().goFimDaFaseViewAnimatedGameResult(true, 0);
        // Waits longer than end() does, because the high score and the reward must also have faded
        // in fully.
        refresh(200);
        EXPECT_FALSE(screen().vi_infinity->isHidden());
        EXPECT_TRUE(screen().vi_win->isHidden());
        EXPECT_TRUE(screen().vi_lose->isHidden());
        EXPECT_EQ(screen().lb_infinity_accuracy->text(), c.accuracy);
        EXPECT_EQ(screen().lb_newHighScore->text(), c.best);
        EXPECT_EQ(screen().vi_infinity_reward->isHidden(), c.reward < 1);
        // The amount is written even when the reward panel is hidden, so the first case reads 0.
        EXPECT_EQ(screen().lb_infinity_moneyEarned->text(), std::to_string(c.reward));
        EXPECT_EQ(screen().lb_infinity_score->text(), "1234 pts");
        EXPECT_EQ(screen().lb_infinity_kill_score->text(), "1000 pts");
        EXPECT_EQ(screen().lb_infinity_maxStreak->text(), "4");
        EXPECT_EQ(screen().lb_newHighScore->alpha(), 1);
        EXPECT_EQ(screen().vi_infinity_reward->alpha(), 1);
        screen().removeFimDaFaseViewAnimated(false);
    }
}

// Chapter 3's helicopter mission wants a wind-and-distance gun; the starting gun is none.
TEST_F(FimDaFaseViewControllerTest, APaidReplayTakesTheCompletionBackOnlyWhenItStarts) {
    goChapter(3);
    Chapter& chapter = *levels().curChapter();
    // The chapter was completed earlier with one star that paid 100 coins, so there is something
    // to take back.
    chapter.setNStars(1);
    chapter.setRewarded1(true);
    chapter.setMoneyEarned(100);
    record().setMoney(30);  // the star money was partly spent
    levels().setLevel(5);
    GameLogic::startGame();
    end(1);
    // Describes a replay of chapter 3, mission 4, that is already paid for; the completed
    // transaction below picks it up.
    record().setPaidReplayChapter(3);
    record().setPaidReplayMission(4);
    record().setPaidReplayPaid(true);
    screen().handleOnShopTransactionCompleted(ShopManager::productIdForWord("retry"));
    auto weapons = WeaponsViewController::sharedWeaponsViewController();
    // The mission needs another gun, so the payment opens the weapon screen and the replay waits.
    EXPECT_TRUE(weapons->isOnTopOfParent());
    EXPECT_EQ(record().money(), 30);
    EXPECT_EQ(chapter.nStars(), 1);
    weapons->removeWeaponsViewAnimated(false);  // the player leaves the weapon screen
    // The player left without starting, so the replay stays stored and the stars and coins are
    // untouched.
    EXPECT_EQ(ShopManager::pendingReplayMission(3), 4);
    EXPECT_EQ(chapter.moneyEarned(), 100);

    // The replay starts: the stars and star money go back, the coins stop at none.
    screen().nStarsI = 0;
    screen().rewarded1I = false;
    screen().startPaidReplay(4);
    // Taking 100 from 30 would give -70, so the balance stops at 0.
    EXPECT_EQ(record().money(), 0);
    EXPECT_EQ(chapter.nStars(), 0);
    EXPECT_FALSE(chapter.rewarded1());
    // Holds the number of the mission being replayed; 0 means that no replay is running.
    EXPECT_EQ(chapter.modoRetry(), 4);
    EXPECT_EQ(ShopManager::pendingReplayMission(3), std::nullopt);
}

// A won replay of mission 2 completes the chapter again: the stars are computed afresh and paid once.
TEST_F(FimDaFaseViewControllerTest, AWonReplayComputesTheStarsAgain) {
    Chapter& chapter = *levels().curChapter();
    levels().setLevel(5);
    // Six losses in mission 2 lower the stars of the first completion, which leaves room for the
    // replay to improve them.
    for (int i = 0; i < 6; ++i) chapter.incrementLossesForLevel(2);
    end(1);
    screen().next();
    // Read after next(), when the completion has been paid, so the coins already include the star
    // money.
    const int stars = chapter.nStars();
    const int paid = chapter.moneyEarned();
    const int coins = record().money();
    EXPECT_EQ(chapter.modoRetry(), 0);
    EXPECT_FALSE(screen().vi_chapterComplete->isHidden());
    EXPECT_TRUE(screen().vi_win->isHidden());
    // The list starts at zero, so index 1 is the second chapter, opened by completing the first.
    EXPECT_TRUE(record().chapters()[1]->isUnlocked());

    screen().startPaidReplay(2);
    // The first payment goes back as soon as the replay starts, before it is known whether it will
    // be won.
    EXPECT_EQ(record().money(), coins - paid);
    advance(0.01);
    refresh(3);
    EXPECT_EQ(levels().level(), 2);
    GameLogic::startGame();
    end(1);
    screen().next();
    EXPECT_GT(chapter.nStars(), stars);
    // Only the new payment remains on top of the earlier balance. With 150 coins of which 100 were
    // star money, a new payment of 200 would leave 250, not 350.
    EXPECT_EQ(record().money(), coins - paid + chapter.moneyEarned());
    EXPECT_EQ(chapter.modoRetry(), 0);
}

}  // namespace
}  // namespace qm
