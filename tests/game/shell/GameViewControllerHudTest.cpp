// The game screen's heads-up display: what the controls show at a mission's
// load and after the player's actions, the label formats, the typed text and
// the animated comments, the rating alert and the forwarding to the overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/shell/GameViewController.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/menus/PauseViewController2.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/RecordedLinks.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Each test starts with the game screen shown and a log of the analytics events sent since set-up.
// The listener keeps this fixture's address, so it must not outlive the test.
class GameViewControllerHudTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // Registered before the screen is shown, so events sent while it loads are logged too. A
        // test that compares the whole log has to clear it first. The event's value is dropped,
        // only the name is kept.
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        showGameScreen();
    }
    void TearDown() override {
        // Cleared before the base tears the screen down, because the lambda holds `this` and a
        // later event would reach a destroyed fixture.
        GameAnalytics::setListener(nullptr);
        GameScreenTest::TearDown();
    }
    // A running mission of chapter 1 (the briefing's start pressed).
    void startMission() {
        goChapter(1);
        GameLogic::startGame();
    }
    std::shared_ptr<Level> level() { return LevelManager::sharedLevelManager().curLevel(); }
    // Gives an empty string when the button has no normal image, so a missing image fails the
    // comparison instead of dereferencing null.
    static std::string imageOf(const Button& button) {
        auto image = button.imageForState(ControlStateNormal);
        return image ? image->name() : "";
    }
    // The drawn (presentation) values, which the animations move.
    static float shownAlpha(const View& view) { return view.presentationState().alpha; }
    // The model's own centre may already be the end value while an animation runs, so position
    // checks have to read this one.
    static Point shownCenter(const View& view) { return view.presentationState().center; }

    std::vector<std::string> events;
};

TEST_F(GameViewControllerHudTest, TheShippedLayoutBindsEveryOutlet) {
    EXPECT_EQ(game->loadError(), "");
    EXPECT_TRUE(game->calibracaoView()->isHidden());
    EXPECT_EQ(game->lb_working()->superview(), nullptr);  // only shown by showWorkingView
    ASSERT_NE(game->controladorPause(), nullptr);
}

TEST_F(GameViewControllerHudTest, AMissionLoadShowsTheControlsOfTiltControl) {
    startMission();
    for (const auto& shown : {game->bt_pause(), game->bt_recalibrate()}) EXPECT_FALSE(shown->isHidden());
    // Held as base View pointers so that buttons, labels and image views fit in one list. The
    // failure message gives the position counted from 0: "control 4" is vi_loading.
    const std::vector<std::shared_ptr<View>> hidden = {
        game->bt_fire(),         game->bt_controlMode(),     game->bt_gameMode(),        game->bt_retry(),
        game->vi_loading(),      game->btnRecalibrateAim(),  game->buttonMoveLeft(),     game->buttonMoveRight(),
        game->lb_time(),         game->lb_bonusTime(),       game->lb_killComment(),     game->lb_multiKill(),
        game->lb_streak(),       game->lb_score(),           game->lb_killedAnInnocent(), game->lifeBarPlayerRed(),
        game->lifeBarPlayerGreen(), game->lifeBarFriendRed(), game->lifeBarFriendGreen(), game->vi_bulletsRemaining(),
        game->bt_nightVision()};
    for (size_t i = 0; i < hidden.size(); ++i) EXPECT_TRUE(hidden[i]->isHidden()) << "control " << i;
    // The title is set even though the button itself stays hidden.
    EXPECT_EQ(game->bt_controlMode()->titleForState(ControlStateNormal), "gyro");
}

// A zero value hides both the number and its tag, and wind and distance are judged separately: the
// second case shows wind while distance stays hidden. Values round to the nearest whole number, so
// 3.6 gives 4, -2.4 gives -2 with its sign kept, and 120.4 gives 120. The trailing space belongs
// to the expected text.
TEST_F(GameViewControllerHudTest, WindAndDistanceLabelsShowRoundedValuesOrHide) {
    startMission();
    struct Case {
        float wind, distance;
        const char *windText, *distanceText;
    } cases[] = {{0, 0, nullptr, nullptr}, {3.6f, 0, "4 ", nullptr}, {-2.4f, 120.4f, "-2 ", "120m "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wind);
        level()->setWind(c.wind);
        level()->setDistance(c.distance);
        game->updateWindAndDistanceLabels();
        EXPECT_EQ(game->lb_wind()->isHidden(), c.windText == nullptr);
        EXPECT_EQ(game->lb_tagWind()->isHidden(), c.windText == nullptr);
        // A null text marks a hidden label. The guard is needed because comparing a std::string
        // with a null pointer is undefined.
        if (c.windText) {
            EXPECT_EQ(game->lb_wind()->text(), c.windText);
        }
        EXPECT_EQ(game->lb_distance()->isHidden(), c.distanceText == nullptr);
        EXPECT_EQ(game->lb_tagDistance()->isHidden(), c.distanceText == nullptr);
        if (c.distanceText) {
            EXPECT_EQ(game->lb_distance()->text(), c.distanceText);
        }
    }
}

// Fractions are cut off, not rounded: 59.99 stays "59" and never reads "60". A clock that has
// slipped to -0.5 shows "0" without a minus sign.
TEST_F(GameViewControllerHudTest, TheTimeLabelShowsWholeSecondsAndNothingBelowZero) {
    for (auto [seconds, text] : std::vector<std::pair<double, const char*>>{{-0.5, "0"}, {12.9, "12"}, {0, "0"}, {59.99, "59"}}) {
        game->updateTimeLabel(seconds);
        EXPECT_EQ(game->lb_time()->text(), text) << seconds;
    }
}

TEST_F(GameViewControllerHudTest, BonusTimeFadesInAndOutAtTheScopeThenHides) {
    startMission();
    // The bonus is cut to whole seconds as well, so 5.7 reads "+5s".
    game->showBonusTimeWithBonus(5.7);
    const auto& label = *game->lb_bonusTime();
    EXPECT_EQ(label.text(), "+5s");
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.center(), GameLogic::bonusTimeLabelScreenPos());
    // The label is unhidden at once but starts fully transparent, so the fade-in has a defined
    // beginning.
    EXPECT_FLOAT_EQ(shownAlpha(label), 0);
    advance(0.25);
    EXPECT_NEAR(shownAlpha(label), 0.5, 0.01);
    // Now 0.51 s in, just past the peak at about 0.5 s. The fade-out may have begun, hence the
    // wider tolerance of 0.05.
    advance(0.26);
    EXPECT_NEAR(shownAlpha(label), 1, 0.05);
    // At 1.01 s both fades are over, and the label must be hidden and not merely transparent.
    advance(0.5);
    EXPECT_TRUE(label.isHidden());
}

TEST_F(GameViewControllerHudTest, TargetAcquisitionTypesOnTheGameClockThenGoes) {
    startMission();
    game->showWorkingView();
    Label& label = *game->lb_working();
    // Being shown means being added to the screen's view here, so the superview is checked instead
    // of the hidden flag.
    ASSERT_EQ(label.superview(), game->view().get());
    EXPECT_EQ(label.center(), GameLogic::workingLabelScreenPos());
    // One character per frame while the clock is ahead of the typing.
    std::vector<std::string> seen;
    // The clock and the text advance separately: refresh() moves the game time, and
    // updateWorkingView() then adds at most one character. Both are needed in each step, in this
    // order.
    for (int i = 0; i < 3; ++i) {
        refresh();  // one frame: the game clock moves
        game->updateWorkingView();
        seen.push_back(label.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"L", "LO", "LOC"}));
    // Typing is held back by the clock: 0.02 s per character.
    label.setText("LOCATING TARGETS");
    game->updateWorkingView();
    EXPECT_EQ(label.text(), "LOCATING TARGETS");  // 16 x 0.02 s is not reached at 0.05 s
    // The full text has 20 characters and needs 0.4 s, so running to 1.9 s also shows that further
    // updates leave a finished text alone.
    while (GameLogic::getGameTime() < 1.9) {
        refresh();  // one frame: the game clock moves
        game->updateWorkingView();
    }
    EXPECT_EQ(label.text(), "LOCATING TARGETS ...");
    // Twelve frames are 0.2 s, which takes the clock from about 1.9 to 2.1 s. A single update then
    // both clears the old text and types the first letter of the new one.
    refresh(12);  // past 2 s: the text is cleared and the next one typed
    game->updateWorkingView();
    EXPECT_EQ(label.text(), "T");
    while (GameLogic::getGameTime() < 3.9) {
        refresh();  // one frame: the game clock moves
        game->updateWorkingView();
    }
    EXPECT_EQ(label.text(), "TARGETS LOCKED ...");
    refresh(18);  // between 4 and 4.5 s it stays
    game->updateWorkingView();
    EXPECT_EQ(label.superview(), game->view().get());
    // From about 4.2 s, 24 more frames add 0.4 s and pass the 4.5 s limit, where the label is
    // taken out of the view.
    refresh(24);
    game->updateWorkingView();
    EXPECT_EQ(label.superview(), nullptr);
}

TEST_F(GameViewControllerHudTest, AKillCommentSlidesInFromTheLeftStaysAndLeaves) {
    // No comment to show is a valid call and must leave the label hidden.
    game->showKillComment(std::nullopt);
    EXPECT_TRUE(game->lb_killComment()->isHidden());

    game->showKillComment("DOUBLE KILL");
    const Label& label = *game->lb_killComment();
    const float w = label.bounds().size.width;
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.text(), "DOUBLE KILL");
    // With the centre at -w/2 the right edge lies at 0, so the label is wholly off the left side.
    // At w/2 its left edge lies at 0. A label 200 wide thus moves from -100 to 100 and back.
    EXPECT_FLOAT_EQ(shownCenter(label).x, -w / 2);
    EXPECT_FLOAT_EQ(shownCenter(label).y, 160);
    advance(0.31);
    EXPECT_FLOAT_EQ(shownCenter(label).x, w / 2);
    // The samples fall 0.31, 3.21 and 3.63 s after the call: just after the slide in, near the end
    // of the 3 s wait, and after the slide out.
    advance(2.9);
    EXPECT_FLOAT_EQ(shownCenter(label).x, w / 2);  // still waiting
    EXPECT_FALSE(label.isHidden());
    advance(0.42);
    EXPECT_FLOAT_EQ(shownCenter(label).x, -w / 2);
    EXPECT_TRUE(label.isHidden());
}

TEST_F(GameViewControllerHudTest, AMultiKillCommentHidesTheKillCommentWhenItsFadeEnds) {
    game->showKillComment("TRIPLE KILL");
    // Lets the kill comment finish sliding in, so that it is at rest and in its wait when the
    // second comment arrives.
    advance(0.4);
    game->showMultiKillComment("MULTI KILL!");
    const Label& multi = *game->lb_multiKill();
    EXPECT_FALSE(multi.isHidden());
    EXPECT_FLOAT_EQ(shownAlpha(multi), 0);
    advance(0.31);
    EXPECT_NEAR(shownAlpha(multi), 1, 0.01);
    // The multi-kill comment is now 0.81 s old and still fading, and the kill comment must stay
    // until that fade ends.
    advance(0.5);
    EXPECT_FALSE(game->lb_killComment()->isHidden());
    advance(0.31);  // 1.1 s after the kill comment: its own 3 s wait has not elapsed
    EXPECT_TRUE(game->lb_killComment()->isHidden());
    EXPECT_NEAR(shownAlpha(multi), 0, 0.01);
}

TEST_F(GameViewControllerHudTest, StreakAndScoreCommentsFadeLikeTheMultiKill) {
    // Both methods share one signature, so a member pointer runs the same steps on each. The kill
    // comment is shown anew in every pass, otherwise the second pass would find it already hidden.
    for (auto show : {&GameViewController::showStreakComment, &GameViewController::showScoreComment}) {
        game->showKillComment("KILL");
        ((*game).*show)("5 IN A ROW");
        // Long enough for the whole fade, but well short of the kill comment's own 3 s wait, so
        // its hiding can only come from the other comment.
        advance(1.15);
        EXPECT_TRUE(game->lb_killComment()->isHidden());
    }
    EXPECT_EQ(game->lb_streak()->text(), "5 IN A ROW");
    EXPECT_EQ(game->lb_score()->text(), "5 IN A ROW");
}

TEST_F(GameViewControllerHudTest, ZoomAndNightVisionButtonsToggleAndShowTheirState) {
    startMission();
    // Fixes the starting state, so the taps that follow have a known result: on, then off.
    level()->setNightVisionON(false);
    tap(*game->bt_nightVision());  // hidden: the tap goes to the scene
    EXPECT_FALSE(level()->nightVisionON());
    game->bt_nightVision()->setHidden(false);
    tap(*game->bt_nightVision());
    EXPECT_TRUE(level()->nightVisionON());
    EXPECT_EQ(imageOf(*game->bt_nightVision()), "nightvision_ON.png");
    tap(*game->bt_nightVision());
    EXPECT_EQ(imageOf(*game->bt_nightVision()), "nightvision_OFF.png");

    game->bt_zoom()->setHidden(false);
    // The zoom's starting state is read rather than assumed, and the test only asks that one tap
    // flips it.
    const bool zoomed = GameLogic::getZoomedIn();
    tap(*game->bt_zoom());
    EXPECT_NE(GameLogic::getZoomedIn(), zoomed);
}

TEST_F(GameViewControllerHudTest, ThePauseButtonComesToTheFrontUnlessThePauseOverlayIsUp) {
    startMission();
    // The last subview is the one drawn on top.
    auto front = [this] { return game->view()->subviews().back().get(); };
    game->bringPauseToFront();
    EXPECT_EQ(front(), game->bt_pause().get());

    game->goPause();
    // Taken as a copy, so that the old order is still there to compare with after the call. The
    // whole order must be unchanged, not just the front view.
    std::vector<std::shared_ptr<View>> order = game->view()->subviews();
    game->bringPauseToFront();
    EXPECT_EQ(game->view()->subviews(), order);
    EXPECT_EQ(front(), PauseViewController2::sharedPauseViewController2().view().get());
}

TEST_F(GameViewControllerHudTest, NoBriefingOverATwoPlayerLevel) {
    LevelManager::sharedLevelManager().setCurLevel(std::make_shared<Level_Multiplayer>());
    game->goMissionViewAnimated(false);
    EXPECT_FALSE(MissionViewController::sharedMissionViewController()->isOnTopOfParent());
    // The same call with an ordinary level does show the briefing, which proves that the level's
    // kind made the difference above.
    LevelManager::sharedLevelManager().setCurLevel(std::make_shared<Level>());
    game->goMissionViewAnimated(false);
    EXPECT_TRUE(MissionViewController::sharedMissionViewController()->isOnTopOfParent());
    EXPECT_EQ(MissionViewController::sharedMissionViewController()->parent(), game.get());
}

TEST_F(GameViewControllerHudTest, TheRatingAlertAsksWithTheRecordsTextsAndCountsTheAnswer) {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.setRatingAlertTitle("Enjoying the game?");
    record.setRatingAlertMessage("Rate it in the store.");
    struct Case {
        int button;
        // The two answers send their events in opposite orders, and the comparison below is exact,
        // so swapping the two calls in either branch fails the test.
        std::vector<std::string> answerEvents;
    } cases[] = {{0, {"Popup Rating - clicou OK", "PopupRating:Yes"}},
                 {1, {"PopupRating:No", "Popup Rating - clicou Cancel"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Drops what the screen's load or the previous case logged. The second clear below
        // separates the events of showing the alert from those of the answer.
        events.clear();
        game->popUpRating();
        AlertView* alert = AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "Enjoying the game?");
        EXPECT_EQ(alert->message(), "Rate it in the store.");
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "Rate it");  // the cancel position
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "No, thanks");
        EXPECT_EQ(events, (std::vector<std::string>{"Popup Rating - mostrou popup", "PopupRating:Display"}));
        events.clear();
        ASSERT_TRUE(alert->clickButtonAtIndex(c.button));
        EXPECT_EQ(events, c.answerEvents);
        // Answering must also dismiss the alert, or the next case would find the old one still
        // visible.
        EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    }
}

// Only http and https links may be opened. Any other scheme leaves the player on the game screen
// with nothing opened.
TEST_F(GameViewControllerHudTest, RateItOpensTheRecordsStoreLinkWhenItIsAWebAddress) {
    const struct Case {
        const char* link;
        bool opens;
    } cases[] = {{"https://store.example/rate?id=1", true},
                 {"http://store.example/rate", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A new recorder for each case starts with an empty list, so a link opened earlier can't
        // count for this one.
        auto links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
        // Both link fields get the same value, so the result doesn't depend on which of them the
        // controller picks.
        RecordsManager::sharedRecordsManager().setRatingAlertLinkFree(c.link);
        RecordsManager::sharedRecordsManager().setRatingAlertLinkFreeIOS7(c.link);
        game->popUpRating();
        AlertView::visibleAlert()->clickButtonAtIndex(0);
        EXPECT_EQ(links->opened(), c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
    // The platform object is shared by the whole test program, so the recorder is removed for the
    // tests that follow.
    Platform::shared().links.reset();
}

}  // namespace
}  // namespace qm
