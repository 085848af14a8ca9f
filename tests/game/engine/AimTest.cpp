/*
 * Drives the scopes through the real engine and checks how they fire, recoil, reload, scatter,
 * shake and draw. The fixture registers a probe as the mission of chapter 1, so shots that the
 * current scope lets through end up in the probe's list with their game time. A test normally
 * equips a weapon, opens the chapter, starts the game and then advances it frame by frame, in that
 * order. Timing is judged from the recorded shots, or by handing chosen times straight to the
 * scope. Drawing and vibration are read from the recording graphics and device objects.
 */
#include "game/engine/Aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "core/Random.h"
#include "game/behaviors/Behavior.h"
#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Target.h"
#include "game/engine/scopes/Aim_Chapter9.h"
#include "game/engine/scopes/Aim_FastReload.h"
#include "game/engine/scopes/Aim_Gauss.h"
#include "game/engine/scopes/Aim_Magic.h"
#include "game/engine/scopes/Aim_Massive.h"
#include "game/engine/scopes/Aim_Normal.h"
#include "game/engine/scopes/Aim_Psycho.h"
#include "game/engine/scopes/Aim_Rocket.h"
#include "game/engine/scopes/Aim_Silenced.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/multiplayer/Aim_Multiplayer.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// A mission that keeps every shot it was asked to resolve, with the game time
// and the steadiness range of the moment.
struct ShotProbe : Level {
    struct Shot {
        Point at;
        double time;
        float range;
    };
    std::vector<Shot> shots;
    // Copied from the fixture's flag of the same name when the mission is built, so changing the
    // fixture's flag later has no effect on a running mission.
    bool massive = false;

    // Only records: no target is tested or killed, so shooting cannot end the mission early. The
    // range is stored with the shot because a later reading could differ from the one that bounded
    // the scatter.
    void checkForDeath(Point p) override { shots.push_back({p, GameLogic::getGameTime(), GameLogic::getRange()}); }
    bool isMassiveKillMission() const override { return massive; }
    // Gaps between neighbouring shots, one fewer than the shots. Starting at 1 makes an empty or
    // single-entry list give no gaps, without computing size() - 1 on an unsigned zero.
    std::vector<double> intervals() const {
        std::vector<double> out;
        for (size_t i = 1; i < shots.size(); ++i) out.push_back(shots[i].time - shots[i - 1].time);
        return out;
    }
};

// A chapter that counts bullets.
struct CountedChapter : Chapter {
    bool shouldShowBulletsRemaining() const override { return true; }
};

class AimTest : public test::EngineTest {
protected:
    // The base set-up comes first. The seed is fixed so that whatever draws from the shared
    // generator repeats from run to run. The factory lambda runs when the mission is created, not
    // here, so probe stays null until a chapter is opened and then points to the newest mission.
    void SetUp() override {
        EngineTest::SetUp();
        Random::seedShared(7);
        LevelFactory::shared().registerLevel("Level_Ponzi", [this] {
            probe = std::make_shared<ShotProbe>();
            probe->massive = massive;
            return probe;
        });
    }
    // Chapter 1, mission 1 with the weapon equipped, running; game mode 1 moves
    // the scenery, 0 the scope.
    void play(int32_t weapon, int gameMode = 1) {
        // The weapon must be recorded before the chapter is opened, because the scope already
        // exists when goChapter returns.
        RecordsManager::sharedRecordsManager().setAim(weapon);
        LevelManager::sharedLevelManager().goChapter(1);  // tilt control, scenery moves
        // The call is a toggle without an argument, so it is made only for mode 0; calling it for
        // mode 1 as well would turn that mode off.
        if (gameMode == 0) GameLogic::changeGameMode();
        GameLogic::startGame();
        // Moves the clock off 0, since a scope ignores shots at game time 0.
        frames(1);
    }
    static std::shared_ptr<Aim> aim() { return GameLogic::getAim(); }
    // Tries to fire on every frame for the given time.
    void fireEveryFrame(double seconds) {
        // Rounds to the nearest frame count, as a quotient just under a whole number would lose a
        // frame if truncated. The shot is tried before the frame advances, so the first attempt
        // comes at the current time.
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) {
            GameLogic::fire();
            frames(1);
        }
    }

    std::shared_ptr<ShotProbe> probe;
    // Must be set before play(), because the mission takes its copy while the chapter opens.
    bool massive = false;
};

TEST_F(AimTest, TheFactoryMapsWeaponNumbersToScopesAndAnythingElseToTheNormalRifle) {
    struct Row {
        int32_t type;
        const std::type_info& kind;
        int32_t aimType;
        // A scope that starts silenced does not also offer silencing: no row has both flags set.
        bool silenced, canBeSilenced;
    };
    // The last two rows are numbers without a scope of their own. They give the normal rifle,
    // which reports type 0 and not the number asked for.
    const Row rows[] = {
        {0, typeid(Aim_Normal), 0, false, false},       {1, typeid(Aim_FastReload), 1, false, false},
        {3, typeid(Aim_Silenced), 3, true, false},      {4, typeid(Aim_Magic), 4, false, true},
        {5, typeid(Aim_Psycho), 5, false, true},        {6, typeid(Aim_Gauss), 6, false, true},
        {9, typeid(Aim_Chapter9), 9, true, false},      {10, typeid(Aim_Rocket), 10, true, false},
        {14, typeid(Aim_Massive), 14, false, true},     {15, typeid(Aim_Multiplayer), 15, true, false},
        {16, typeid(Aim_Normal), 0, false, false},      {-1, typeid(Aim_Normal), 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        auto scope = Aim::aimForAimTypeRadiusAtPos(row.type, 0.86f, {0.1f, 0.2f});
        // typeid applied to a reference to a polymorphic object gives the dynamic type; applied to
        // the pointer it would only name the shared_ptr.
        const Aim& ref = *scope;
        EXPECT_EQ(typeid(ref), row.kind);
        EXPECT_EQ(scope->aimType(), row.aimType);
        EXPECT_EQ(scope->isSilenced(), row.silenced);
        EXPECT_EQ(scope->canBeSilenced(), row.canBeSilenced);
        // A new scope is ready at once, with no initial reload to wait for.
        EXPECT_TRUE(scope->done());
        EXPECT_FLOAT_EQ(scope->tempRadius(), 0.86f);
    }
    auto magic = Aim::aimForAimTypeRadiusAtPos(4, 1, {});
    EXPECT_EQ(magic->weaponName(), "SHOTGUN SNIPER");
    EXPECT_EQ(magic->priceString(), std::nullopt);  // the store has not described the product
    EXPECT_EQ(Aim::aimForAimTypeRadiusAtPos(14, 1, {})->weaponName(), "PSYCHO SNIPER");
    EXPECT_EQ(Aim::aimForAimTypeRadiusAtPos(0, 1, {})->weaponName(), std::nullopt);
}

TEST_F(AimTest, ShotToShotIsRecoilPlusReloadAndFastReloadHalvesIt) {
    struct Row {
        int32_t weapon;
        bool wonFastReload;
        int gameMode;
        // Recoil plus reload in seconds. With the scenery moving that is 0.6 + 0.4 = 1.0, with the
        // scope moving 0.4 + 0.4 = 0.8. Fast reload, whether won or equipped as weapon 1, halves
        // the sum, for example 1.0 to 0.5.
        double interval;
    };
    const Row rows[] = {
        {0, false, 0, 0.8}, {0, false, 1, 1.0}, {0, true, 0, 0.4},
        {0, true, 1, 0.5},  {1, false, 0, 0.4}, {1, false, 1, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "weapon " << row.weapon << " fast " << row.wonFastReload << " mode "
                                        << row.gameMode);
        // Each row gets a fresh engine, so the clock, the records and the probe of the previous
        // row cannot leak in. The calls stay balanced: the framework's own SetUp precedes the
        // first TearDown, and its TearDown follows the last SetUp.
        TearDown();
        SetUp();
        RecordsManager::sharedRecordsManager().setWonFastReload(row.wonFastReload);
        play(row.weapon, row.gameMode);
        // Long enough for three shots in the slowest row: they fall near 0, 1 and 2 seconds, plus
        // a few frames of delay.
        fireEveryFrame(2.6);
        ASSERT_GE(probe->shots.size(), 3u);
        for (double interval : probe->intervals()) {
            EXPECT_GE(interval, row.interval);
            EXPECT_LT(interval, row.interval + 3 * kFrame);  // the recoil and the reload each end on a frame
        }
    }
}

TEST_F(AimTest, AShotDuringRecoilOrReloadOrBeforeTheClockRunsIsIgnored) {
    LevelManager::sharedLevelManager().goChapter(1);
    GameLogic::startGame();
    // Fires on the scope directly, so the scope's own refusal is what is tested.
    aim()->fire({0, 0});  // game time 0
    EXPECT_TRUE(probe->shots.empty());
    frames(1);
    aim()->fire({0, 0});
    ASSERT_EQ(probe->shots.size(), 1u);
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->nShots(), 1);
    // Thirty frames are 0.5 s, still inside the 0.6 s recoil. The fifteen after them reach 0.75 s,
    // inside the reload that lasts until about 1.0 s.
    frames(30);
    aim()->fire({0, 0});  // recoil (0.6 s when the scenery moves)
    frames(15);
    EXPECT_GT(aim()->reloadTime(), 0);
    aim()->fire({0, 0});  // reload
    EXPECT_EQ(probe->shots.size(), 1u);
    // A refused shot is not charged to the chapter either.
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->nShots(), 1);
}

TEST_F(AimTest, TheRecoilStaysBetweenTheRadiusAndItsPeakAndTheReloadTurnsUpToThirtyDegrees) {
    play(0, 0);  // scope moves: F 1.5, T = R = 0.4 s
    const float r = aim()->radius();
    const double t0 = GameLogic::getGameTime();
    aim()->fire({0, 0});
    ASSERT_EQ(aim()->shootTime(), t0);
    float widest = 0;
    for (int i = 0; i <= 40; ++i) {
        // The scope works from the absolute time it is given, so the test can sample the curve
        // without moving the game clock, and can step back to earlier moments afterwards.
        aim()->updateDt(t0 + 0.4 * i / 40.0, kFrame);
        EXPECT_GE(aim()->tempRadius(), r);
        EXPECT_LE(aim()->tempRadius(), 1.5f * r);
        widest = std::max(widest, aim()->tempRadius());
    }
    EXPECT_FLOAT_EQ(widest, 1.5f * r);
    // Halfway through the 0.4 s recoil is the peak, one and a half times the resting radius.
    aim()->updateDt(t0 + 0.2, kFrame);
    EXPECT_FLOAT_EQ(aim()->tempRadius(), 1.5f * r);
    aim()->updateDt(t0 + 0.05, kFrame);
    EXPECT_FLOAT_EQ(aim()->tempRadius(), r);  // clamped up early in the recoil

    while (aim()->reloadTime() < 0) frames(1);  // the recoil ends on the first frame past 0.4 s
    // The end of the recoil resets the shot time to -1 and sets the reload time; the two mark
    // which phase is running.
    EXPECT_EQ(aim()->shootTime(), -1);
    EXPECT_FLOAT_EQ(aim()->tempRadius(), r);
    const double reloadStart = aim()->reloadTime();
    EXPECT_GT(reloadStart - t0, 0.4);
    // The phase changes on a frame, so it may overrun by up to one frame; the tiny extra term
    // absorbs rounding.
    EXPECT_LT(reloadStart - t0, 0.4 + kFrame + 1e-9);
    float steepest = 0;
    for (int i = 0; i <= 40; ++i) {
        aim()->updateDt(reloadStart + 0.4 * i / 40.0, kFrame);
        EXPECT_GE(aim()->angle(), 0);
        EXPECT_LE(aim()->angle(), 30);
        steepest = std::max(steepest, aim()->angle());
    }
    EXPECT_FLOAT_EQ(steepest, 30);
    // The turn also peaks halfway, at 0.2 s of 0.4 s, and the scope is not ready yet. Just past
    // the end, at 0.41 s, the angle is back to exactly 0.
    aim()->updateDt(reloadStart + 0.2, kFrame);
    EXPECT_FLOAT_EQ(aim()->angle(), 30);
    EXPECT_FALSE(aim()->done());
    aim()->updateDt(reloadStart + 0.41, kFrame);
    EXPECT_EQ(aim()->angle(), 0);
    EXPECT_TRUE(aim()->done());
}

TEST_F(AimTest, NoBulletLeftBlocksFiring) {
    play(0);
    // Swapped in after play(), because opening chapter 1 installs a chapter of its own.
    auto chapter = std::make_shared<CountedChapter>();
    chapter->setBulletsRemaining(0);
    LevelManager::sharedLevelManager().setCurChapter(chapter);
    // Readiness covers ammunition too: no recoil or reload is running here, yet the scope is not
    // done.
    EXPECT_FALSE(aim()->done());
    fireEveryFrame(1);
    EXPECT_TRUE(probe->shots.empty());
    EXPECT_EQ(chapter->nShots(), 0);
    chapter->setBulletsRemaining(1);  // the counter itself is the chapter's
    // A tenth of a second is far shorter than the 1.0 s shot interval, so one shot is all that can
    // happen, whatever the counter says.
    fireEveryFrame(0.1);
    EXPECT_EQ(probe->shots.size(), 1u);
}

TEST_F(AimTest, ThePsychoFiresWhileTheFingerIsDownOncePerTenthOfASecondPlusTwoFrames) {
    play(5);
    GameLogic::touchesBeganAt(100, 100);
    // Nobody calls fire() here; the frames themselves shoot while the touch lasts. At about 0.133
    // s a shot, 120 frames allow some fifteen, so ten leaves room.
    frames(120);
    ASSERT_GE(probe->shots.size(), 10u);
    for (double interval : probe->intervals()) {
        // Gaps are whole frames. The limits of 1.5 and 3.5 accept two or three frames on top of
        // the 0.1 s, since rounding may push the end of a phase to the next frame.
        EXPECT_GT(interval, 0.1 + 1.5 * kFrame);
        EXPECT_LT(interval, 0.1 + 3.5 * kFrame);
    }
    const size_t held = probe->shots.size();
    GameLogic::touchesEnded();  // lifting the finger still fires when ready
    frames(60);
    // At most one more shot may follow the release, and the remaining frames must add none.
    EXPECT_LE(probe->shots.size(), held + 1);
}

TEST_F(AimTest, ThePsychoStopsWhenTheChapterRunsOutOfBullets) {
    play(5);
    auto chapter = std::make_shared<CountedChapter>();
    chapter->setBulletsRemaining(0);
    LevelManager::sharedLevelManager().setCurChapter(chapter);
    GameLogic::touchesBeganAt(100, 100);
    frames(60);
    EXPECT_TRUE(probe->shots.empty());
}

TEST_F(AimTest, TheMassiveGunScattersWithinTheSteadinessRangeAndIsDrawnOnlyZoomedIn) {
    massive = true;
    play(0);  // the wave missions lend it whatever is equipped
    ASSERT_EQ(aim()->aimType(), Aim::kMassive);
    GameLogic::touchesBeganAt(100, 100);
    frames(240);
    ASSERT_GE(probe->shots.size(), 20u);
    // One reading serves all the shots, so the check counts on the camera standing still during
    // the run.
    const Point camera = GameLogic::getPosicaoCamera();
    bool spread = false;
    for (const auto& shot : probe->shots) {
        EXPECT_LE(std::fabs(shot.at.x - camera.x), shot.range + 1e-6f);
        EXPECT_LE(std::fabs(shot.at.y - camera.y), shot.range + 1e-6f);
        // Without this, a gun that always hit the exact centre would pass the two limits above.
        spread = spread || std::fabs(shot.at.x - camera.x) > 0.005f;
    }
    EXPECT_TRUE(spread);

    graphics->clearCalls();
    aim()->draw();
    EXPECT_TRUE(graphics->strips().empty());
    GameLogic::toggleZoom();
    ASSERT_TRUE(GameLogic::getZoomedIn());
    aim()->draw();
    EXPECT_EQ(graphics->strips().size(), 5u);  // the scope and its four black sides
}

TEST_F(AimTest, TheRocketShakesTheCameraForOnePointTwoSecondsAndVibratesOnce) {
    play(10);
    EXPECT_FALSE(aim()->shouldShake());
    GameLogic::fire();
    ASSERT_EQ(probe->shots.size(), 1u);
    EXPECT_EQ(device->vibrationCount(), 1);
    const double t0 = probe->shots[0].time;
    bool up = false, down = false;
    double lastShaking = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // Skipped frames leave lastShaking at the latest shaking frame, which gives the duration
        // after the loop. The 120 frames run well past the 1.2 s.
        if (!aim()->shouldShake()) continue;
        lastShaking = GameLogic::getGameTime() - t0;
        up = up || aim()->cameraShake().y > 0;
        down = down || aim()->cameraShake().y < 0;
        EXPECT_EQ(aim()->cameraShake().x, 0);
        EXPECT_LE(std::fabs(aim()->cameraShake().y), 1.0f);
    }
    EXPECT_TRUE(up && down);
    EXPECT_NEAR(lastShaking, 1.2, 2 * kFrame);
    EXPECT_FALSE(aim()->shouldShake());
    EXPECT_EQ(aim()->cameraShake(), (Point{0, 0}));
}

TEST_F(AimTest, TheShotgunGrowsTheTargetsFourTimesOnce) {
    auto makeTarget = [] {
        return std::make_shared<Character>(1.0f, Target::initWithRadiusAtPos(0.1f, {}), Point{},
                                           BehaviorList{std::make_shared<Behavior>()});
    };
    // play() is not used because the target has to be in the mission before the game starts, and
    // the scope must be seen before it has grown anything.
    RecordsManager::sharedRecordsManager().setAim(4);
    LevelManager::sharedLevelManager().goChapter(1);
    auto target = makeTarget();
    probe->addCriminal(target);
    auto magic = std::dynamic_pointer_cast<Aim_Magic>(aim());
    ASSERT_TRUE(magic);
    EXPECT_FALSE(magic->hasGrownTargets());
    GameLogic::startGame();
    frames(1);
    EXPECT_TRUE(magic->hasGrownTargets());
    EXPECT_FLOAT_EQ(target->mainTarget()->getHorizDim(), 0.4f);
    frames(60);
    // Growing again on a later frame would show here: a second factor of four makes 1.6 out of
    // 0.4.
    EXPECT_FLOAT_EQ(target->mainTarget()->getHorizDim(), 0.4f);
    auto later = makeTarget();
    probe->addCriminal(later);  // the level keeps the factor for targets added later
    EXPECT_FLOAT_EQ(later->mainTarget()->getHorizDim(), 0.4f);
}

TEST_F(AimTest, TheScopeIsDrawnInItsBlackFrameThatFollowsTheBloom) {
    play(0);  // scenery moves: frame at 3.54
    graphics->clearCalls();
    aim()->draw();
    const auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 5u);
    // Only the scope itself carries texture coordinates; the four sides are plain opaque black.
    EXPECT_FALSE(strips[0].uv.empty());
    const float r = aim()->radius();
    EXPECT_NEAR(strips[0].xy[0], -0.4990234375f * 2 * r, 1e-5);  // left edge of the anchored quad
    EXPECT_NEAR(strips[0].xy[1], r, 1e-5);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(strips[i].uv.empty());
        EXPECT_EQ(strips[i].color, (Color{0, 0, 0, 1}));
    }
    EXPECT_NEAR(strips[1].xy[0], 3.54f - 2.5f, 1e-5);  // inner edge of the right side, just inside the circle
}

}  // namespace
}  // namespace qm
