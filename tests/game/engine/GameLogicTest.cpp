/*
 * Plays missions through the static GameLogic interface on a simulated clock and checks state,
 * timing, camera, fire, HUD and records. A mission goes from state 1 (loaded, briefing up) to 2
 * (playing) and 5 (result shown), and leaving it gives 0. goChapter() loads the mission and
 * thereby creates the probe level, so a test sets the probe's fields after that call and before
 * startGame(). frames(n) then runs n frames of 1/60 s, during which GameLogic steps the probe and
 * the probe records what it receives. The screen, motion and graphics objects of the base fixture
 * show the effects outside the level.
 */
#include "game/engine/GameLogic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/RunLoop.h"
#include "game/engine/Aim.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/WorldViewController.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// A mission that keeps what the frame step and the shots gave it.
struct ProbeLevel : Level {
    // The dt of each logic() call in order: the size tells how many steps ran and the last entry
    // how long the latest one was.
    std::vector<double> steps;
    std::vector<Point> shots;
    int starts = 0, stops = 0;
    // A negative value means the mission never decides, which is the default so that tests of
    // other things can run for any length.
    double resultAt = -1;  // game time at which the mission decides
    // The tests use 1 for a win and 8 for a loss.
    int32_t resultCode = 1;
    // Seconds between the result and the end of the mission, handed out by DT().
    double delay = 4.0;
    bool zoomButton = false;
    // While this is empty the mission has no tutor comment to show.
    std::optional<std::string> tutor;

    void logic(double dt) override {
        steps.push_back(dt);
        // Once the time is reached this repeats on each further step, so the delay before the end
        // has to be counted from the first call. If a later call restarted it, the mission would
        // not end.
        if (resultAt >= 0 && GameLogic::getGameTime() >= resultAt) setGameResult(resultCode);
    }
    // Records the shot without calling the base class, so firing has no further effect on the
    // mission.
    void checkForDeath(Point p) override { shots.push_back(p); }
    void startSound() override { ++starts; }
    void stopSound() override { ++stops; }
    double DT() override { return delay; }
    bool shouldShowZoomButton() override { return zoomButton; }
    Text tutorComment() override { return tutor; }
};

class GameLogicTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both names produce a probe. Each creation replaces the fixture's pointer, so probe
        // refers to the level made last, and a pointer or count taken before another load belongs
        // to the old one.
        LevelFactory::shared().registerLevel("Level_Ponzi", [this] {
            probe = std::make_shared<ProbeLevel>();
            return probe;
        });
        LevelFactory::shared().registerLevel("Level_Meeting", [this] {
            probe = std::make_shared<ProbeLevel>();
            return probe;
        });
    }
    // Chapter 1, mission 1, started after its briefing.
    void play() {
        LevelManager::sharedLevelManager().goChapter(1);
        GameLogic::startGame();
        // One frame has already run when this returns, which is why tests that measure time or
        // movement take a reading first and compare against it.
        frames(1);
    }
    Point camera() const { return GameLogic::getPosicaoCamera(); }

    std::shared_ptr<ProbeLevel> probe;
};

TEST_F(GameLogicTest, LoadBriefingStartPauseAndResumeWithTheTimeBanked) {
    LevelManager::sharedLevelManager().goChapter(1);
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
    EXPECT_TRUE(GameLogic::isInGame());
    EXPECT_FALSE(GameLogic::gameStateIsRunning());
    EXPECT_EQ(screen.count("goMissionViewAnimated"), 1);
    EXPECT_FALSE(screen.isHidden(HudOutlet::bt_pause));
    EXPECT_TRUE(screen.isHidden(HudOutlet::bt_fire));  // tilt control fires by lifting the finger
    EXPECT_FALSE(screen.isHidden(HudOutlet::bt_recalibrate));
    EXPECT_TRUE(screen.isHidden(HudOutlet::bt_zoom));
    EXPECT_TRUE(screen.isHidden(HudOutlet::lifeBarPlayerGreen));
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_time));  // the base level's HUD
    ASSERT_NE(GameLogic::getAim(), nullptr);
    EXPECT_FLOAT_EQ(GameLogic::getAim()->radius(), 1.05f);  // the scenery moves
    // Half a second of frames that would show up both as game time and as recorded steps if the
    // briefing didn't hold the mission.
    frames(30);
    EXPECT_EQ(GameLogic::getGameTime(), 0);  // nothing runs behind the briefing
    EXPECT_TRUE(probe->steps.empty());

    GameLogic::startGame();
    EXPECT_EQ(probe->starts, 1);
    frames(60);
    EXPECT_NEAR(GameLogic::getGameTime(), 1.0, 1e-6);
    GameLogic::pause();
    EXPECT_TRUE(GameLogic::isPaused());
    EXPECT_EQ(probe->stops, 1);
    // Taken after the pause, so that any step made during the next 300 frames (5 s) changes the
    // count.
    const size_t steps = probe->steps.size();
    frames(300);  // paused frames still draw, but nothing steps
    EXPECT_EQ(probe->steps.size(), steps);
    EXPECT_NEAR(GameLogic::getGameTime(), 1.0, 1e-6);
    GameLogic::unpause();
    // Resuming goes through startSound() as well, so starts counts the first start plus each real
    // resume.
    EXPECT_EQ(probe->starts, 2);
    // Another second of play brings the total to 2.0. The 5 s spent paused would make it 7.0.
    frames(60);
    EXPECT_NEAR(GameLogic::getGameTime(), 2.0, 1e-6);
    GameLogic::unpause();  // not paused: nothing
    EXPECT_EQ(probe->starts, 2);
}

TEST_F(GameLogicTest, AStallStepsTheMissionByAtMostAFrameCapButTheGameTimeKeepsTheWallClock) {
    play();
    frames(10);
    const double before = GameLogic::getGameTime();
    // A single frame lasting 2 s.
    frames(1, 2.0);
    // The mission gets 0.05 s although 2 s went by, which keeps one long frame from moving its
    // contents by a big jump. Game time still takes the full 2 s, so the sum of the steps can fall
    // behind it.
    EXPECT_DOUBLE_EQ(probe->steps.back(), 0.05);
    EXPECT_NEAR(GameLogic::getGameTime() - before, 2.0, 1e-6);
    // Below the cap the frame's length is passed on as it is.
    frames(1, 0.01);
    EXPECT_NEAR(probe->steps.back(), 0.01, 1e-6);  // wall-clock seconds in a double
}

TEST_F(GameLogicTest, HoldingSpreadsTheFireFromWhereItWasAndReleasingNarrowsIt) {
    play();
    frames(6);
    EXPECT_FLOAT_EQ(GameLogic::getRange(), 0.01f);
    GameLogic::touchesBeganAt(100, 100);
    frames(240);  // 4 s held
    // Holding adds 0.05 per second: 0.01 + 4 * 0.05 = 0.21.
    EXPECT_NEAR(GameLogic::getRange(), 0.21f, 1e-5);
    GameLogic::touchesEnded();
    EXPECT_EQ(probe->shots.size(), 1u);  // lifting the finger fires in tilt control
    frames(60);
    // Releasing takes off 0.1 per second, twice the rate of spreading: 0.21 - 0.1 = 0.11 after one
    // second. Ten more seconds would go below zero, but the range stops at 0.01.
    EXPECT_NEAR(GameLogic::getRange(), 0.11f, 1e-5);
    frames(600);
    EXPECT_FLOAT_EQ(GameLogic::getRange(), 0.01f);
    GameLogic::touchesBeganAt(100, 100);
    // Twenty seconds would add 1.0; the range stops at its upper limit of 0.5.
    frames(60 * 20);
    EXPECT_FLOAT_EQ(GameLogic::getRange(), 0.5f);
}

TEST_F(GameLogicTest, TiltMovesTheCameraWithAQuadraticResponse) {
    play();
    tilt(0.1, 0.1);  // pitch since calibration steers sideways; roll since calibration up and down
    // The camera is read after a first frame under the new tilt, so that the six measured frames
    // all run with it.
    frames(1);
    const Point a = camera();
    frames(6);
    // Speed is the angle plus a factor times its square, 8.5 sideways and 6.5 vertically. For 0.1
    // rad that gives 0.185 and 0.165 units per second. Six frames last 0.1 s, hence the division
    // below.
    const float expectX = 0.1f + 8.5f * 0.01f, expectY = 0.1f + 6.5f * 0.01f;
    EXPECT_NEAR((camera().x - a.x) / 0.1f, expectX, 1e-3);
    EXPECT_NEAR((camera().y - a.y) / 0.1f, expectY, 1e-3);

    // The setting acts on a mission already running: the sideways speed keeps its size and changes
    // sign.
    RecordsManager::sharedRecordsManager().setInvertControl(true);
    const Point b = camera();
    frames(6);
    EXPECT_NEAR((camera().x - b.x) / 0.1f, -expectX, 1e-3);
}

TEST_F(GameLogicTest, WithoutAGyroscopeTheAccelerometerSteers) {
    motion->setGyroAvailable(false);
    // Has to come before play(), because the reading present at the start becomes the level
    // against which later ones are measured.
    GameLogic::updateAcelerometro(0, 0, -1);  // lying flat when play starts: the reference
    play();
    EXPECT_DOUBLE_EQ(GameLogic::getAccelAngleRef(), 0);
    GameLogic::updateAcelerometro(0.2f, 0.1f, -0.9f);
    const Point a = camera();
    frames(6);
    // The angles are the arcsines of the readings: the second one steers sideways with its sign
    // reversed, the first one vertically. Here P is about 0.100 and R about 0.201, giving speeds
    // of about -0.185 and 0.465.
    const float P = std::asin(0.1f), R = std::asin(0.2f);
    EXPECT_NEAR((camera().x - a.x) / 0.1f, -(P + 8.5f * P * P), 1e-3);
    EXPECT_NEAR((camera().y - a.y) / 0.1f, R + 6.5f * R * R, 1e-3);
    // The arcsine of anything beyond 1 is NaN, and a NaN added to the camera position would stay
    // there for good. The clamp is what keeps the position finite.
    GameLogic::updateAcelerometro(3, -3, 0.5f);  // readings beyond 1 g are clamped
    frames(1);
    EXPECT_TRUE(std::isfinite(camera().x) && std::isfinite(camera().y));
}

TEST_F(GameLogicTest, TheCameraSpeedIsCappedAtEightAndDividedByTheZoom) {
    play();
    // Uncapped, this tilt would give 1.2 + 8.5 * 1.44 = 13.44 units per second, well over the cap
    // of 8.
    tilt(1.2, 0);
    frames(1);
    Point a = camera();
    frames(3);
    EXPECT_NEAR(camera().x - a.x, 8.0f * 3 / 60, 1e-4);
    GameLogic::toggleZoom();
    // Read again because toggling the zoom can itself shift the camera.
    a = camera();
    frames(3);
    // The cap is applied before the division by the zoom: 8 / 2.2 is about 3.64 units per second,
    // or 0.18 in three frames.
    EXPECT_NEAR(camera().x - a.x, 8.0f / 2.2f * 3 / 60, 1e-4);
    // Two seconds at that speed would cover about 7.3 units, so the camera is certain to be
    // resting on the bound.
    frames(120);
    EXPECT_FLOAT_EQ(camera().x, 1.825f);  // the level's side bound
}

TEST_F(GameLogicTest, TheRecalibrateButtonAppearsAfterTwoSecondsOnAVerticalBound) {
    play();
    tilt(0, 1.0);
    int toBound = 0;
    // The tilt gives 1 + 6.5 = 7.5 units per second, so the bound is about 15 frames away. The
    // limit of 120 ends the loop if the camera never gets there, and the assertion after it then
    // fails.
    while (camera().y < 1.775f && toBound < 120) {
        frames(1);
        ++toBound;
    }
    ASSERT_FLOAT_EQ(camera().y, 1.775f);
    frames(118);  // 1.97 s on the bound
    EXPECT_TRUE(screen.isHidden(HudOutlet::btnRecalibrateAim));
    // Brings the time on the bound to 121 frames, just over 2 s.
    frames(3);
    EXPECT_FALSE(screen.isHidden(HudOutlet::btnRecalibrateAim));
    tilt(0, -1.0);
    // The button must stay up for as long as the camera is still on the bound, even though the
    // tilt has already been reversed.
    while (camera().y >= 1.775f) {
        EXPECT_FALSE(screen.isHidden(HudOutlet::btnRecalibrateAim));
        frames(1);
    }
    EXPECT_TRUE(screen.isHidden(HudOutlet::btnRecalibrateAim));  // hidden on the first frame inside
    // Recalibrating takes the present posture as the new level and recentres.
    frames(2);
    // The device is still tilted by -1.0 here. With that posture taken as level, the ten frames
    // that follow leave the camera at the centre instead of driving it down.
    GameLogic::zeroAttitude();
    GameLogic::centerAim();
    EXPECT_EQ(camera(), (Point{0, 0}));
    frames(10);
    EXPECT_NEAR(camera().y, 0, 1e-6);
}

TEST_F(GameLogicTest, ZoomingInAndOutReturnsTheCameraWhereverTheScopeIs) {
    play();
    GameLogic::changeControlMode();  // drag control: no tilt in between
    auto aim = GameLogic::getAim();
    aim->setPos({0.3f, -0.2f});
    GameLogic::setPosicaoCamera({0.5f, 0.25f});
    GameLogic::toggleZoom();
    EXPECT_TRUE(GameLogic::getZoomedIn());
    EXPECT_NEAR(GameLogic::zoom(), 2.2f, 1e-6);
    EXPECT_EQ(screen.images[HudOutlet::bt_zoom], "zoom_OFF.png");
    // Zooming in moves the camera towards the scope by the scope's offset divided by the zoom: 0.5
    // + 0.3 / 2.2 is about 0.636. Zooming out has to take off the same amount, or repeated
    // toggling would make the view drift.
    EXPECT_NEAR(camera().x, 0.5f + 0.3f / 2.2f, 1e-6);
    GameLogic::toggleZoom();
    EXPECT_FALSE(GameLogic::getZoomedIn());
    EXPECT_FLOAT_EQ(GameLogic::zoom(), 1.0f);
    EXPECT_NEAR(camera().x, 0.5f, 1e-6);
    EXPECT_NEAR(camera().y, 0.25f, 1e-6);
    EXPECT_EQ(screen.images[HudOutlet::bt_zoom], "zoom_ON.png");
}

TEST_F(GameLogicTest, TheZoomButtonBlinksForTheFirstSecondsOfAZoomMission) {
    LevelManager::sharedLevelManager().goChapter(1);
    // Set between load and start: the probe exists from goChapter() on, and the blinking begins
    // with the mission.
    probe->zoomButton = true;
    GameLogic::startGame();
    std::vector<std::string> seen;
    frames(18);  // 0.3 s, then the middle of each 0.6 s period
    for (int i = 0; i < 5; ++i) {
        seen.push_back(screen.images[HudOutlet::bt_zoom]);
        frames(36);
    }
    // The samples fall at 0.3, 0.9, 1.5, 2.1 and 2.7 s, and the picture changes from one to the
    // next.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"zoom_ON.png", "zoom_OFF.png", "zoom_ON.png", "zoom_OFF.png", "zoom_ON.png"}));
    // By now about 11 s have been played, and the button has settled on the picture for the
    // unzoomed state.
    frames(60 * 8);
    EXPECT_EQ(screen.images[HudOutlet::bt_zoom], "zoom_ON.png");
}

TEST_F(GameLogicTest, AWinEndsTheMissionTheLevelsDelayAfterTheResult) {
    LevelManager::sharedLevelManager().goChapter(1);
    probe->resultAt = 1.0;
    GameLogic::startGame();
    // Sixty frames add up to 1.0 s; the extra one makes sure that rounding doesn't leave the time
    // a hair short of resultAt.
    frames(60 + 1);
    EXPECT_EQ(probe->myResult, 1);
    const double decided = probe->timeOfResult();
    // 238 frames after the decision is just under the 4 s delay, so the mission is still in state
    // 2. Three more make 241 and take it over.
    frames(int(4.0 * 60) - 2);
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    frames(3);
    EXPECT_EQ(GameLogic::getCurrentState(), 5);
    EXPECT_GT(GameLogic::getGameTime() - decided, 4.0);
    EXPECT_EQ(screen.results, (std::vector<int>{1}));
    // The win is written to the chapter's record by the time the result is shown, and the sound
    // has been stopped once.
    EXPECT_EQ(RecordsManager::sharedRecordsManager().chapters()[0]->highestLevelBeaten(), 1);
    EXPECT_EQ(probe->stops, 1);
    const size_t steps = probe->steps.size();
    frames(60);
    EXPECT_EQ(probe->steps.size(), steps);  // the result stops the frame step
}

TEST_F(GameLogicTest, ALossCountsForTheMissionAndPausingHoldsTheDelay) {
    LevelManager::sharedLevelManager().goChapter(1);
    probe->resultAt = 0.5;
    probe->resultCode = 8;
    probe->delay = 2.0;
    GameLogic::startGame();
    frames(31);
    EXPECT_EQ(probe->myResult, 8);
    GameLogic::pause();
    // Ten seconds of paused frames, five times the 2 s delay. The mission must still be in state 2
    // afterwards, since the delay runs on game time and that stands still in a pause.
    frames(600);
    GameLogic::unpause();
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    // 122 frames are 2.03 s, just past the delay when nothing of it was used up during the pause.
    frames(122);
    EXPECT_EQ(GameLogic::getCurrentState(), 5);
    EXPECT_EQ(screen.results, (std::vector<int>{8}));
    EXPECT_EQ(RecordsManager::sharedRecordsManager().chapters()[0]->nLossesMission1(), 1);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().chapters()[0]->highestLevelBeaten(), 0);
}

TEST_F(GameLogicTest, EndingWithZeroOnlyBanksTheTime) {
    play();
    frames(60);
    // Code 0 stops the sound and hides the clock but leaves the state at 2 and reports no result,
    // unlike the codes for a win or a loss.
    GameLogic::fimDaFase(0);
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_time));
    EXPECT_TRUE(screen.results.empty());
}

TEST_F(GameLogicTest, AGameInTheBackgroundLosesNoTime) {
    play();
    frames(60);
    const double before = GameLogic::getGameTime();
    GameLogic::handleApplicationDidEnterBackground();
    RunLoop::main().advance(600);  // ten minutes away
    GameLogic::handleApplicationWillEnterForeground();
    frames(1);
    // Of the ten minutes away nothing is counted; the one frame after the return adds its own 1/60
    // s.
    EXPECT_NEAR(GameLogic::getGameTime(), before + 1.0 / 60, 1e-6);
    // Paused while away: resuming counts neither the absence nor the pause.
    GameLogic::handleApplicationDidEnterBackground();
    // The pause begins inside the absence and ends after it, so the two overlap. The return must
    // not set the clock going again while the game is paused, and 65 s in all have to stay out of
    // the game time.
    GameLogic::pause();
    RunLoop::main().advance(60);
    GameLogic::handleApplicationWillEnterForeground();
    RunLoop::main().advance(5);
    GameLogic::unpause();
    frames(1);
    EXPECT_NEAR(GameLogic::getGameTime(), before + 2.0 / 60, 1e-6);
}

TEST_F(GameLogicTest, InDragControlLiftingTheFingerNeitherFiresNorDoesTiltMoveTheCamera) {
    play();
    GameLogic::changeControlMode();
    // 0 is drag control and 1 is tilt control, the mode a load sets.
    EXPECT_EQ(GameLogic::getControlMode(), 0);
    EXPECT_FALSE(screen.isHidden(HudOutlet::bt_fire));
    EXPECT_EQ(screen.titles[HudOutlet::bt_controlMode], "drag");
    // A strong tilt, which would carry the camera well away from the centre if it were still read.
    tilt(0.5, 0.5);
    GameLogic::touchesBeganAt(1, 1);
    frames(30);
    GameLogic::touchesEnded();
    EXPECT_TRUE(probe->shots.empty());
    EXPECT_EQ(camera(), (Point{0, 0}));
    GameLogic::fire();  // the fire button
    EXPECT_EQ(probe->shots.size(), 1u);
}

TEST_F(GameLogicTest, TheScopesPlaceIsTheShotWhenTheAimMoves) {
    play();
    GameLogic::changeGameMode();
    EXPECT_EQ(GameLogic::getGameMode(), 0);
    EXPECT_EQ(screen.titles[HudOutlet::bt_gameMode], "aimMoves");
    GameLogic::getAim()->setPos({0.2f, 0.1f});
    GameLogic::setPosicaoCamera({1, 1});
    GameLogic::fire();
    ASSERT_EQ(probe->shots.size(), 1u);
    // With the scope able to move, a shot lands at the camera position plus the scope's offset: 1
    // + 0.2 and 1 + 0.1.
    EXPECT_NEAR(probe->shots[0].x, 1.2f, 1e-6);
    EXPECT_NEAR(probe->shots[0].y, 1.1f, 1e-6);
}

TEST_F(GameLogicTest, ALoadOutsideTheLevelManagersChapterStartMakesNoScope) {
    // Calls the load directly with no chapter chosen, so the calls that follow have to cope with a
    // null level and a null scope.
    GameLogic::carregaFase();
    EXPECT_EQ(GameLogic::getAim(), nullptr);
    EXPECT_EQ(GameLogic::getGameMode(), 0);  // set by the load's second half
    EXPECT_EQ(GameLogic::getControlMode(), 1);
    EXPECT_EQ(GameLogic::getLevel(), nullptr);  // no chapter: no mission
    GameLogic::startGame();
    GameLogic::setPosicaoCamera({5, -5});
    GameLogic::camBounds();  // no level: the screen's ratio and +-1
    // Without a level the sideways limit is the screen's width over its height, 568 / 320 = 1.775,
    // and the vertical one is 1.
    EXPECT_NEAR(camera().x, 568.0f / 320.0f, 1e-5);
    EXPECT_FLOAT_EQ(camera().y, -1);
    frames(5);
}

TEST_F(GameLogicTest, TheLevelIdCountsFiveMissionsAChapter) {
    LevelManager::sharedLevelManager().goChapter(3);
    LevelManager::sharedLevelManager().setLevel(2);
    // Missions are numbered through all chapters: (3 - 1) * 5 + 2 = 12.
    EXPECT_EQ(GameLogic::getCurrentLevel(), 12u);
}

TEST_F(GameLogicTest, TheBonusWheelAtMissionFourTakesThePlaceOfTheInterstitial) {
    WorldViewController::setNtpOffset(0);  // the server time is known
    auto& record = RecordsManager::sharedRecordsManager();
    GameLogic::loadABTest();
    // The load is called directly here, so the current chapter is set by hand to match the chapter
    // number passed as the second argument.
    LevelManager::sharedLevelManager().setCurChapter(record.chapters()[0]);
    GameLogic::carregaFaseDoMundoReloadTextures(4, 1, false);
    EXPECT_EQ(screen.count("goBonusRoundViewAnimated"), 0);  // never in chapter 1
    EXPECT_EQ(screen.count("goInterstitial"), 1);

    LevelManager::sharedLevelManager().setCurChapter(record.chapters()[1]);
    GameLogic::carregaFaseDoMundoReloadTextures(4, 2, false);
    EXPECT_EQ(screen.count("goBonusRoundViewAnimated"), 1);
    EXPECT_EQ(screen.count("goInterstitial"), 1);
    // When the wheel is shown, an interstitial is cached instead of displayed, so the display
    // count stays at 1.
    EXPECT_EQ(screen.count("goCacheInterstitial"), 1);
    EXPECT_EQ(record.showedBonus(), 1);
    EXPECT_TRUE(record.showedBonusInThisSession());
    GameLogic::carregaFaseDoMundoReloadTextures(4, 2, false);
    EXPECT_EQ(screen.count("goBonusRoundViewAnimated"), 1);  // once a run

    // Clears the session flag that blocked the wheel just before, and the counter below as well.
    // That leaves the three unlocks as the reason for the wheel staying away.
    record.setShowedBonusInThisSession(false);
    record.setUnlocked_gauss(true);
    record.setUnlocked_magic(true);
    record.setUnlocked_psycho(true);
    record.setShowedBonus(0);
    GameLogic::carregaFaseDoMundoReloadTextures(4, 2, false);
    EXPECT_EQ(screen.count("goBonusRoundViewAnimated"), 1);  // nothing left to discount
}

TEST_F(GameLogicTest, TheLoadSetsThePurchaseModeByTheHighestMissionBeaten) {
    auto& record = RecordsManager::sharedRecordsManager();
    LevelManager::sharedLevelManager().goChapter(1);
    EXPECT_EQ(record.IAPmode(), 2);
    EXPECT_EQ(record.lastChapterStarted(), 1);
    EXPECT_EQ(record.lastMissionStarted(), 1);
    // Changing the record alone doesn't touch the purchase mode. It is worked out during a load,
    // hence the retry: 2 with nothing beaten, 0 with mission 3 beaten.
    record.chapters()[0]->setHighestLevelBeaten(3);
    LevelManager::sharedLevelManager().retry();
    EXPECT_EQ(record.IAPmode(), 0);
}

TEST_F(GameLogicTest, ATutorCommentOpensTheDialogAtTheStartAndWhileItLasts) {
    LevelManager::sharedLevelManager().goChapter(1);
    probe->tutor = "Hold your breath";
    GameLogic::startGame();
    EXPECT_EQ(screen.count("goDialogViewAnimated"), 1);
    frames(2);
    // The call is repeated on each frame while there is a comment: one at the start plus two
    // frames makes three. The dialog screen therefore has to accept being opened when it is
    // already up.
    EXPECT_EQ(screen.count("goDialogViewAnimated"), 3);
    probe->tutor.reset();
    frames(1);
    EXPECT_EQ(screen.count("dismissDialogView"), 1);
}

TEST_F(GameLogicTest, LeavingForgetsTheLevelAndDeletesTheTextures) {
    play();
    EXPECT_NE(GameLogic::getTextureNameAtIndex(0), 0u);
    // Makes sure there is something to delete, as the zero count after leaving would otherwise
    // prove nothing.
    ASSERT_GT(graphics->liveTextureCount(), 0u);
    GameLogic::termina(true);
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
    EXPECT_EQ(GameLogic::getLevel(), nullptr);
    // GameLogic and the level manager each hold the level, and leaving clears GameLogic's pointer
    // alone.
    EXPECT_NE(LevelManager::sharedLevelManager().curLevel(), nullptr);  // kept until the next load
    EXPECT_EQ(graphics->liveTextureCount(), 0u);
    frames(3);  // out of a mission: only the clear
}

TEST_F(GameLogicTest, ScreenPositionsOfTheFloatingLabels) {
    play();
    // 568 x 320 points: the scene's origin is the centre, y = 1 the top.
    EXPECT_EQ(GameLogic::toScreenCoords({0, 0}), (Point{284, 160}));
    EXPECT_EQ(GameLogic::toScreenCoords({0, 1}), (Point{284, 0}));
    const Point working = GameLogic::workingLabelScreenPos();
    // Works out at 160 * 1.525 = 244 points from the top, below the centre. The bonus label's x is
    // 160 * 1.975 = 316.
    EXPECT_NEAR(working.y, 160 * (1 + 1.05f / 2), 1e-3);
    EXPECT_NEAR(GameLogic::bonusTimeLabelScreenPos().x, 160 * (0.2f + 568.0f / 320), 1e-3);
}

}  // namespace
}  // namespace qm
