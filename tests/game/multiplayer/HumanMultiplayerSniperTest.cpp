// The duel opponent's figure: where it stands on the lane, its pose switches, the blink
// after a spawn, the armour test and the muzzle flash.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Target.h"
#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/MultiplayerInputController.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// Drives one figure by hand: poses and positions change only when a test calls the frame functions
// itself with a step of 1/60 s.
class HumanMultiplayerSniperTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The previous plane offset is kept per class, not per figure, so a value left by an
        // earlier test would move the next test's figure.
        HumanMultiplayerSniper::resetPreviousPlaneOffset();
    }
    // The lane runs from -1.15 to 1.15. The hit box sits 0.04 to the left of the figure, and size
    // 0.5 scales the muzzle flash offsets tested further down.
    std::shared_ptr<HumanMultiplayerSniper> figureAt(float x) {
        return HumanMultiplayerSniper::withPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
            {x, 0.2f}, Behavior::South, 0.5f, 0.1f, 0.3f, {x - 0.04f, 0.15f}, 1.15f, -1.15f,
            std::make_shared<MultiplayerInputControllerAI>());
    }
    // Compares identity, not content. Pointers to derived behaviours convert to Behavior here, so
    // differently typed ones can be compared.
    static bool is(const std::shared_ptr<Behavior>& a, const std::shared_ptr<Behavior>& b) { return a == b; }
};

TEST_F(HumanMultiplayerSniperTest, AFigureKeepsItsPlaceUntilItsControllerMovesIt) {
    auto figure = figureAt(0.46f);
    // The position is stored as a fraction of the lane: 0.46 lies 1.61 from the left end of 2.3,
    // which is 0.7.
    EXPECT_FLOAT_EQ(figure->lastPositionX(), (0.46f + 1.15f) / 2.3f);
    EXPECT_EQ(figure->style(), HumanMultiplayerSniper::kStyleSniper);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Sniper>(figure->deathBehavior()));
    for (int i = 0; i < 30; ++i) figure->updatePlaneOffset(1.0f / 60, {0, 0});
    EXPECT_NEAR(figure->pos().x, 0.46f, 1e-5);

    // With the far plane moved, the figure is carried along and its hit box with it.
    for (int i = 0; i < 120; ++i) figure->updatePlaneOffset(1.0f / 60, {0.5f, 0});
    // The plane's offset is added to the place on the lane: 0.46 + 0.5.
    EXPECT_NEAR(figure->pos().x, 0.96f, 1e-3);
    // The hit box keeps its distance of 0.04, so it ends at 0.92.
    EXPECT_NEAR(figure->mainTarget()->getPos().x, 0.92f, 1e-3);
    // Eased towards a new fraction, never beyond the lane.
    figure->setLastPositionAndMovementState(1.0f, 0);
    // Fraction 1 is the right end at 1.15, plus the plane's 0.5. The 200 frames let the easing run
    // out.
    for (int i = 0; i < 200; ++i) figure->updatePlaneOffset(1.0f / 60, {0.5f, 0});
    EXPECT_NEAR(figure->pos().x, 1.65f, 1e-3);
}

TEST_F(HumanMultiplayerSniperTest, AWalkKeepsItsDirectionUntilItStopsAndAShotResumesIt) {
    auto figure = figureAt(0);
    figure->setLastPositionAndMovementState(0.5f, 1);
    // A new state is followed by one frame before the pose is checked. Fraction 0.5 is x = 0,
    // where the figure already stands, so the walk comes from the state alone.
    figure->updatePlaneOffset(1.0f / 60, {0, 0});
    ASSERT_TRUE(is(figure->curBehavior(), figure->behaviorWalking()));
    EXPECT_EQ(figure->behaviorWalking()->dir(), Behavior::East);
    // State 2 arrives during a walk, with no stop in between, so the direction is kept.
    figure->setLastPositionAndMovementState(0.5f, 2);
    figure->updatePlaneOffset(1.0f / 60, {0, 0});
    EXPECT_EQ(figure->behaviorWalking()->dir(), Behavior::East) << "the walk goes on drawn eastwards";

    figure->shoot();
    EXPECT_TRUE(is(figure->curBehavior(), figure->behaviorShooting()));
    // The walk is queued again behind the shot, as the third and last entry of the list.
    ASSERT_EQ(figure->behaviorList().size(), 3u);
    EXPECT_TRUE(is(figure->behaviorList()[2], figure->behaviorWalking())) << "walking resumes after the shot";

    figure->resetBehaviorsToStanding();
    figure->setCurBehavior(figure->behaviorWalking());
    figure->setLastPositionAndMovementState(0.5f, 0);
    figure->updatePlaneOffset(1.0f / 60, {0, 0});
    // State 0 ends the walk and returns to the first behaviour in the list.
    EXPECT_TRUE(is(figure->curBehavior(), figure->behaviorList().front()));
    // Starting from a stand, the figure does take the new direction.
    figure->startMovingToDir(Behavior::West);
    EXPECT_EQ(figure->behaviorWalking()->dir(), Behavior::West);
}

TEST_F(HumanMultiplayerSniperTest, ADeadFigureIgnoresEverySwitch) {
    auto figure = figureAt(0);
    figure->die();
    ASSERT_FALSE(figure->isAlive());
    // Kept for comparison: each call below would replace the current behaviour of a living figure.
    const auto death = figure->curBehavior();
    figure->shoot();
    figure->startMovingToDir(Behavior::East);
    figure->stopMoving();
    figure->resetBehaviorsToStanding();
    EXPECT_EQ(figure->curBehavior(), death);
    EXPECT_EQ(figure->behaviorList().size(), 1u);
    // A dead figure stays where it fell.
    figure->setLastPositionAndMovementState(1.0f, 1);
    // Fraction 1 would ease a living figure towards 1.15.
    figure->updatePlaneOffset(1.0f / 60, {0, 0});
    EXPECT_FLOAT_EQ(figure->pos().x, 0);
}

TEST_F(HumanMultiplayerSniperTest, TheSpawnBlinkRunsFiveRampsAndThenEnds) {
    auto figure = figureAt(0);
    // Five ramps over 2 s give 0.4 s each, which is 24 frames of 1/60 s.
    figure->beImmortalForSeconds(2.0);
    EXPECT_TRUE(figure->isImmortal());
    EXPECT_NEAR(figure->blinkAlpha(), 0, 1e-6);
    // Alpha over the 2 s, a frame at a time: up, down, up, down, up.
    std::vector<float> alpha;
    for (int i = 0; i < 120; ++i) {
        figure->behaviourLogicCurTime(1.0 / 60, 0);
        alpha.push_back(figure->blinkAlpha());
    }
    // A turn is where two successive differences have opposite signs, so their product is
    // negative. Five ramps meet at four such points; the loop starts at 2 because it needs three
    // samples.
    int turns = 0;
    for (size_t i = 2; i < alpha.size(); ++i)
        if ((alpha[i] - alpha[i - 1]) * (alpha[i - 1] - alpha[i - 2]) < 0) ++turns;
    EXPECT_EQ(turns, 4);
    EXPECT_NEAR(alpha[23], 1.0f, 0.05f) << "the first ramp peaks at 0.4 s";
    // Index 47 is the 48th frame, at 0.8 s, where the second ramp has come down.
    EXPECT_NEAR(alpha[47], 0.0f, 0.05f);
    EXPECT_GT(alpha.back(), 0.9f);
    EXPECT_TRUE(figure->isImmortal()) << "still blinking at the end of its time";
    // A few spare frames, since rounding in the summed steps may shift the end by a frame.
    for (int i = 0; i < 3; ++i) figure->behaviourLogicCurTime(1.0 / 60, 0);
    EXPECT_FALSE(figure->isImmortal()) << "dropped in the first frame after it finished";
}

TEST_F(HumanMultiplayerSniperTest, ArmourAbsorbsAShotOnlyWhenAWholePointIsLeft) {
    // D is what the shot takes from the armour, and at least 1 must remain of current - D. For
    // power 30 and maxProtection 92, 31 leaves 1 and absorbs, while 30 leaves 0 and does not.
    struct Case {
        int power, maxProtection, current;
        bool absorbed;
    };
    for (const Case& c : {Case{1, 25, 5, false},    // D = 4.5: 0.5 left is nothing
                          Case{1, 25, 6, true},     // 1.5 left
                          Case{30, 92, 92, true},   // D = 30
                          Case{30, 92, 31, true},   Case{30, 92, 30, false},
                          Case{5000, 100, 95, true},  // D at most 90
                          Case{5000, 100, 90, false}}) {
        SCOPED_TRACE(std::to_string(c.power) + " " + std::to_string(c.maxProtection) + " " + std::to_string(c.current));
        EXPECT_EQ(HumanMultiplayerSniper::absorbsShot(c.power, c.maxProtection, c.current), c.absorbed);
    }
}

TEST_F(HumanMultiplayerSniperTest, TheMuzzleFlashShowsForOneFrameLeftOfAndBelowTheFigure) {
    auto figure = figureAt(0.2f);
    const Point flash = Behavior_Multiplayer_Shooting_Sniper::shotPosForCharacter(*figure);
    // Both offsets scale with the size of 0.5, so the flash lies at (0, 0.075) for a figure at
    // (0.2, 0.2).
    EXPECT_FLOAT_EQ(flash.x, 0.2f - 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(flash.y, 0.2f - 0.25f * 0.5f);
    EXPECT_TRUE(Behavior_Multiplayer_Shooting_Sniper::flashShowsAt(0));
    EXPECT_TRUE(Behavior_Multiplayer_Shooting_Sniper::flashShowsAt(0.045));
    EXPECT_FALSE(Behavior_Multiplayer_Shooting_Sniper::flashShowsAt(0.046));

    figure->shoot();
    auto shot = figure->behaviorShooting();
    // Drawn right after the shot, inside the 0.045 s window, so the light is not yet marked as
    // finished.
    shot->drawSouth(*figure);
    EXPECT_FALSE(shot->hasFinishedLight);
    // Moves the start back instead of the clock forward; 0.05 s is just past the window.
    shot->setStartTime(GameLogic::getGameTime() - 0.05);  // a few frames later
    shot->drawSouth(*figure);
    EXPECT_TRUE(shot->hasFinishedLight);
    // The next shot shows it again.
    figure->shoot();
    // The same behaviour object serves each shot, so shoot() has to clear the flag or the flash
    // would appear only once.
    EXPECT_FALSE(shot->hasFinishedLight);
}

TEST_F(HumanMultiplayerSniperTest, TheWestWalkRunsTheFramesBackwards) {
    using Walk = Behavior_Multiplayer_Walking_Sniper;
    // Frames last 0.05 s and run from 0 to 14; going west, the index is 14 minus the eastward one.
    EXPECT_EQ(Walk::eastFrameAt(0), 0);
    EXPECT_EQ(Walk::westFrameAt(0), 14);
    EXPECT_EQ(Walk::eastFrameAt(0.05), 1);
    EXPECT_EQ(Walk::westFrameAt(0.05), 13);
}

}  // namespace
}  // namespace qm
