/*
 * Checks how walking and the behaviors that share its path (jogging, sailing, riding in a car)
 * move a character, end, and choose what to draw. A test starts a behavior on a character, steps
 * it with an explicit time step and time, and compares position, hit area, speed or angle; the
 * drawing tests compare recorded strips instead. Movement depends on the step passed in, while the
 * rabbit's hops, the jogger's slow start and the walking frame also depend on the game clock, so
 * those tests set or advance that clock as well. The golden test runs both together through whole
 * engine frames.
 */
#include "game/behaviors/Behavior_Walking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/behaviors/Behavior_Jogging.h"
#include "game/behaviors/Behavior_Sailing.h"
#include "game/behaviors/Behavior_Sitting_Car.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/Circle.h"
#include "game/engine/GameLogic.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

class WalkingTest : public test::BehaviorSceneTest {
protected:
    std::shared_ptr<Behavior_Walking> walkEast(float speed, Point from, Point to) {
        return Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::East, 0.3f, speed, from, to);
    }
    // The hit area's horizontal dimension stands for its size in the growth checks, 0.05 for a
    // person that is not jogging.
    float radius(const Character& c) { return c.mainTarget()->getHorizDim(); }
};

TEST_F(WalkingTest, StartPutsTheWalkerOnTheOriginAndStepsCarryItsHitArea) {
    // The person is placed far from the path, so the position check below proves that starting the
    // walk moves it to the origin.
    auto character = person(0, {5, 5});
    auto walk = walkEast(0.5f, {0, 0}, {1, 0});
    walk->didStart(*character);
    EXPECT_EQ(character->pos(), (Point{0, 0}));
    const Point target0 = character->mainTarget()->getPos();
    // The walker stands at (0, 0), so the hit area's position equals the pose's offset with
    // nothing to subtract.
    EXPECT_EQ(target0, walk->dTargetPos());
    // One step covers speed * dt = 0.5 * 0.1 = 0.05, and the hit area must shift by the same
    // amount.
    EXPECT_FALSE(walk->applyToCharacterDtCurTime(*character, 0.1, GameLogic::getGameTime()));
    EXPECT_FLOAT_EQ(character->pos().x, 0.05f);
    EXPECT_FLOAT_EQ(character->pos().y, 0);
    EXPECT_FLOAT_EQ(character->mainTarget()->getPos().x, target0.x + 0.05f);
}

TEST_F(WalkingTest, WalkEndsOnTheFrameItsDistanceIsNoLongerBelowThePathLength) {
    auto character = person(0);
    auto walk = walkEast(0.5f, {0, 0}, {1, 0});
    walk->didStart(*character);
    int frames = 0;
    for (; frames < 100; ++frames) {
        const float before = character->pos().x;
        const bool finished = walk->applyToCharacterDtCurTime(*character, 0.1, 0);
        // The end is decided from the position before the step, so the walker first gets to or
        // past 1.0 and only the next call reports the finish.
        EXPECT_EQ(finished, before >= 1.0f) << "frame " << frames << " at " << before;
        if (finished) {
            EXPECT_EQ(character->pos().x, before);  // the finishing frame does not move
            break;
        }
    }
    // Twenty steps of 0.05 add up to 1.0, but float rounding may leave the sum just below it. The
    // walk then takes one more step and finishes at index 21 instead of 20.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_LE(character->pos().x, 1.05f + 1e-5f);  // at most one step past the destination
}

TEST_F(WalkingTest, ZeroLengthWalkNeverEndsByDistanceAndNeverDividesByZero) {
    auto character = person(0, {3, 3});
    auto walk = walkEast(0.5f, {0.5f, 0.5f}, {0.5f, 0.5f});
    walk->didStart(*character);
    // The walker stands exactly on the path's only point. Its distance of 0 does not count as
    // arrival, so without a duration the walk goes on, here for 500 steps.
    for (int i = 0; i < 500; ++i) ASSERT_FALSE(walk->applyToCharacterDtCurTime(*character, 0.1, 1000));
    EXPECT_EQ(character->pos(), (Point{0.5f, 0.5f}));
    walk->setDuration(2);
    walk->setStartTime(10);
    // With a duration of 2 from a start at 10, time 12 is still inside the walk; the elapsed time
    // has to exceed the duration, not just equal it.
    EXPECT_FALSE(walk->applyToCharacterDtCurTime(*character, 0.1, 12));
    EXPECT_TRUE(walk->applyToCharacterDtCurTime(*character, 0.1, 12.01));
    // Never started and away from a path of length 0: over at once, nothing moves.
    auto other = person(0, {2, 2});
    // Time 0 lies before the start at 10, so the duration cannot be what ends this walk: the
    // distance from the point does.
    EXPECT_TRUE(walk->applyToCharacterDtCurTime(*other, 0.1, 0));
    EXPECT_EQ(other->pos(), (Point{2, 2}));
    // A division by the zero path length could leave NaN in the hit area, which a check of the
    // position alone would miss.
    EXPECT_FALSE(std::isnan(other->mainTarget()->getPos().x));
}

TEST_F(WalkingTest, WalkersGetIndependentPhasesOnFrameStartsOfTheCycle) {
    std::set<double> starts;
    // The cycle has 9 frames of unequal length: frame 2 starts at 0.0458333 + 0.0916667 = 0.1375,
    // the lengths of frames 0 and 1 added up.
    for (int n = 0; n < 9; ++n) starts.insert(Behavior_Walking::timePassedForFrame(n));
    EXPECT_EQ(Behavior_Walking::timePassedForFrame(0), 0);
    EXPECT_NEAR(Behavior_Walking::timePassedForFrame(2), 0.0458333 + 0.0916667, 1e-6);
    std::set<double> phases;
    for (int i = 0; i < 40; ++i) {
        double phase = walkEast(1, {}, {1, 0})->drawPhase();
        // The lookup compares doubles exactly, so a phase has to be the very value that
        // timePassedForFrame returns, not one merely close to it.
        EXPECT_TRUE(starts.count(phase)) << phase;
        phases.insert(phase);
    }
    // The phases vary from walk to walk, so the test asks only for more than 3 distinct values
    // among 40 walks, not for each of the 9.
    EXPECT_GT(phases.size(), 3u);
}

TEST_F(WalkingTest, RabbitStandsBetweenHopsAndHopsFasterThanItsSpeed) {
    auto rabbit = person(41);
    auto walk = walkEast(1, {0, 0}, {10, 0});
    // Walks begin at varying phases. With phase 0 the times below count from the start of the hop
    // cycle.
    walk->setDrawPhase(0);
    setGameTime(1);
    walk->didStart(*rabbit);
    const double frame = 0.0458333;
    struct Case {
        double clock;
        // A steady walker would cover 0.1 in such a step. The rabbit covers nothing at either end
        // of its cycle and 0.2208 in mid-hop, more than twice its speed.
        float step;  // per 0.1 s at speed 1
    };
    // Times at half frames stay clear of the frame boundaries, where rounding could select the
    // neighbouring frame.
    for (Case c : {Case{0.01, 0}, Case{4.5 * frame, 0}, Case{5.5 * frame, 0.0138f}, Case{12.5 * frame, 0.2208f},
                   Case{22.5 * frame, 0}}) {
        setGameTime(walk->startTime() + c.clock);
        const float before = rabbit->pos().x;
        walk->applyToCharacterDtCurTime(*rabbit, 0.1, GameLogic::getGameTime());
        EXPECT_NEAR(rabbit->pos().x - before, c.step, 1e-5) << c.clock;
    }
}

TEST_F(WalkingTest, EggFallingSouthSpeedsUpTurnsAndSlowsBelowTheGround) {
    test::KindCharacter egg(2);
    egg.setSize(0.1f);
    auto fall = Behavior_Walking::atDirSizeSpeedAccelOriginDestination(Behavior::South, 0.1f, 0, 2, {0, 0}, {0, -4});
    fall->didStart(egg);
    // The speed is raised before the move: 0 + 2 * 0.5 = 1, then y drops by 1 * 0.5 to -0.5.
    // Moving first would have left the egg at 0.
    EXPECT_FALSE(fall->applyToCharacterDtCurTime(egg, 0.5, 0));
    EXPECT_FLOAT_EQ(fall->speed(), 1);
    EXPECT_FLOAT_EQ(egg.pos().y, -0.5f);
    EXPECT_FLOAT_EQ(fall->angle(), -50);  // nothing before it: turns as after facing east
    auto before = Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::West, 0.1f, 1, {}, {});
    // The previous behavior's direction sets the way the egg turns. After facing west the next
    // half second adds 50 degrees, which brings -50 back to 0.
    egg.setPrevBehavior(before);
    fall->applyToCharacterDtCurTime(egg, 0.5, 0);  // speed 2, y -1.5: below the ground
    EXPECT_FLOAT_EQ(fall->angle(), 0);
    EXPECT_FLOAT_EQ(egg.pos().y, -1.5f);
    fall->applyToCharacterDtCurTime(egg, 0.5, 0);
    // Below the ground the speed is set to 0.1 instead of growing to 3, so this half second moves
    // the egg by only 0.05, from -1.5 to -1.55.
    EXPECT_FLOAT_EQ(fall->speed(), 0.1f);
    EXPECT_FLOAT_EQ(egg.pos().y, -1.55f);
    // A person walking south is no egg.
    auto walker = person(0);
    auto south = Behavior_Walking::atDirSizeSpeedAccelOriginDestination(Behavior::South, 0.1f, 1, 2, {0, 0}, {0, -4});
    south->didStart(*walker);
    south->applyToCharacterDtCurTime(*walker, 0.5, 0);
    // The acceleration of 2 is ignored for a person, whose speed stays at 1.
    EXPECT_FLOAT_EQ(south->speed(), 1);
}

TEST_F(WalkingTest, JoggerStartsSlowlyFromWhereItStands) {
    auto jogger = person(0, {0.5f, 0});
    // The origin given here, x = -3, is replaced at the start by the place where the jogger
    // stands, so it does not jump back to the path's beginning.
    auto jog = Behavior_Jogging::atDirSizeSpeedOriginDestination(Behavior::East, 0.3f, 1, {-3, 0}, {2.5f, 0});
    setGameTime(1);
    jog->didStart(*jogger);
    EXPECT_EQ(jog->origin(), (Point{0.5f, 0}));
    EXPECT_EQ(jogger->pos(), (Point{0.5f, 0}));
    EXPECT_TRUE(jog->isRunning());
    jog->applyToCharacterDtCurTime(*jogger, 0.1, GameLogic::getGameTime());
    EXPECT_NEAR(jogger->pos().x, 0.52f, 1e-6);  // a fifth of its speed during the first stride
    // The first stride lasts about 0.7273 s. One millisecond later the same 0.1 s step covers the
    // full 0.1 instead of 0.02.
    setGameTime(jog->startTime() + 0.7273 + 0.001);
    const float before = jogger->pos().x;
    jog->applyToCharacterDtCurTime(*jogger, 0.1, GameLogic::getGameTime());
    EXPECT_NEAR(jogger->pos().x - before, 0.1f, 1e-6);
}

TEST_F(WalkingTest, JoggingTargetHasALargerHitAreaWhileItJogsOnly) {
    auto target = person(0);
    auto bystander = person(0);
    // Only the person added as a criminal gets the larger hit area; the one added as a plain
    // character keeps 0.05 throughout.
    level->addCriminal(target);
    level->addCharacter(bystander);
    auto jog = Behavior_Jogging::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {-1, 0});
    jog->didStart(*target);
    // The hit area grows by half, 0.05 * 1.5 = 0.075. A second growth would give 0.1125, so the
    // behavior has to remember that it has already grown the target.
    EXPECT_FLOAT_EQ(radius(*target), 0.075f);
    jog->didStart(*target);  // started again while still grown: no second growth
    EXPECT_FLOAT_EQ(radius(*target), 0.075f);
    jog->didFinish(*target);
    // Finishing undoes the growth and clears the flag, so the target is back at its old size and a
    // later jog can enlarge it again. The tolerance allows for rounding on the way up and back.
    EXPECT_NEAR(radius(*target), 0.05f, 1e-7);
    EXPECT_FALSE(jog->hasGrown());
    auto other = Behavior_Jogging::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {-1, 0});
    other->didStart(*bystander);
    EXPECT_FLOAT_EQ(radius(*bystander), 0.05f);
    other->didFinish(*bystander);
    EXPECT_FLOAT_EQ(radius(*bystander), 0.05f);
}

TEST_F(WalkingTest, BoatSailsTheWalkingPathWithItsSplashAtTheBow) {
    useSheets({"ny_boat", "ny_splash"});
    auto boat = person(0, {0, 0}, 0.5f);
    auto sail = Behavior_Sailing::atDirSizeSpeedOriginDestination(Behavior::West, 0.5f, 1, {0, 0}, {-1, 0});
    EXPECT_FLOAT_EQ(sail->dTargetPos().x, 0.185f);
    EXPECT_FLOAT_EQ(sail->dTargetPos().y, 0.04f);
    sail->didStart(*boat);
    EXPECT_FALSE(sail->applyToCharacterDtCurTime(*boat, 0.1, 0));
    EXPECT_FLOAT_EQ(boat->pos().x, -0.1f);
    // Changing the direction without a further step leaves the boat at x = -0.1 and affects only
    // the drawing. Both sheets turn over for east.
    for (int dir : {Behavior::West, Behavior::East}) {
        sail->setDir(dir);
        auto strips = drawn(*sail, *boat);
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0].textureName, "ny_boat.png");
        EXPECT_TRUE(isFrame(strips[0], "tc_background"));
        EXPECT_EQ(mirrored(strips[0]), dir == Behavior::East);
        EXPECT_EQ(strips[1].textureName, "ny_splash.png");
        EXPECT_EQ(mirrored(strips[1]), dir == Behavior::East);
        EXPECT_NEAR(width(strips[1]), 0.8f, 1e-5);
        EXPECT_NEAR(centreX(strips[1]), -0.1f + 0.16f, 1e-5);  // the offset itself is not mirrored
    }
    // Only the side views are drawn, so facing south yields no strip at all, neither boat nor
    // splash.
    sail->setDir(Behavior::South);
    EXPECT_TRUE(drawn(*sail, *boat).empty());
}

TEST_F(WalkingTest, CarIsDrawnTheSameWayWhateverItsDirection) {
    useSheets({"waving_president", "dying_driver", "CAR_dying"});
    struct Case {
        int32_t style;
        const char* texture;
    };
    // Styles 21 and 22 have sheets of their own; style 0 stands for a style without one and gets
    // the dying car.
    for (Case c : {Case{21, "waving_president.png"}, Case{22, "dying_driver.png"}, Case{0, "CAR_dying.png"}}) {
        auto car = person(c.style, {0, 0}, 1);
        auto ride = std::make_shared<Behavior_Sitting_Car>();
        ride->initWithDirSizeSpeedOriginDestination(Behavior::West, 1, 1, {0, 0}, {-2, 0});
        ride->didStart(*car);
        ride->applyToCharacterDtCurTime(*car, 0.5, 0);
        // The ride moves like a walk: speed 1 for 0.5 s to the west ends at x = -0.5.
        EXPECT_FLOAT_EQ(car->pos().x, -0.5f);
        for (int dir : {Behavior::West, Behavior::East, Behavior::South, Behavior::None}) {
            ride->setDir(dir);
            auto strips = drawn(*ride, *car);
            ASSERT_EQ(strips.size(), 1u) << c.style;
            EXPECT_EQ(strips[0].textureName, c.texture);
            EXPECT_FALSE(mirrored(strips[0]));
        }
    }
}

// The drawing of a walker by style and direction: sheet, frames and mirroring.
TEST_F(WalkingTest, EachStyleWalksWithItsOwnSheetFramesAndMirroring) {
    useSheets({"walking", "walking_police", "walking_woman", "shooting_osmark_killer", "egg_01", "walking_coelho",
               "walking_ak47_south", "walking_santaclaus_south", "walking_grinch", "walking_tambor", "background"});
    struct Case {
        int32_t style;
        int32_t dir;
        const char* texture;  // nullptr: nothing drawn
        const char* frames;
        // A count of 1 means a single frame, compared directly; a larger count is the length of
        // the animation in which the drawn frame has to be found.
        int count;
        bool mirrored;
        Point offset;
    };
    const Case cases[] = {
        {0, Behavior::East, "walking.png", "tc_walking", 9, false, {}},
        {0, Behavior::West, "walking.png", "tc_walking", 9, true, {}},
        {7, Behavior::South, "walking_police.png", "tc_walking", 9, true, {}},
        {14, Behavior::West, "walking_woman.png", "tc_walking_woman", 16, true, {}},
        {24, Behavior::West, "shooting_osmark_killer.png", "tc_shooting_osmark_killer_01", 1, false, {-0.05f, 0}},
        {44, Behavior::West, "egg_01.png", "tc_background", 1, false, {0, 0.08f}},
        {41, Behavior::East, "walking_coelho.png", "tc_walking_coelho", 46, false, {0, 0.04f}},
        {32, Behavior::South, "walking_ak47_south.png", "tc_walking", 9, true, {}},
        {36, Behavior::South, "walking_santaclaus_south.png", "tc_standing", 25, false, {}},
        {37, Behavior::South, "walking_grinch.png", "tc_assassin_walking_01", 1, false, {0.05f, -0.05f}},
        {37, Behavior::East, "walking_grinch.png", "tc_assassin_walking", 16, false, {0.03f, 0.05f}},
        {57, Behavior::East, "walking_tambor.png", "tc_walking", 8, false, {0, 0.01f}},
        {0, Behavior::North, nullptr, nullptr, 0, false, {}},
        {0, Behavior::NorthEast, nullptr, nullptr, 0, false, {}},
    };
    for (const Case& c : cases) {
        auto walker = person(c.style, {1, 1}, 0.3f);
        auto walk = Behavior_Walking::atDirSizeSpeedOriginDestination(c.dir, 0.3f, 1, {1, 1}, {2, 1});
        // Offsets can depend on the way the character faces, which comes from its current
        // behavior, so the walk has to be set before it is drawn.
        walker->setCurBehavior(walk);
        auto strips = drawn(*walk, *walker);
        // North and northeast have no picture, so there is no first strip to look at and the loop
        // moves on.
        if (!c.texture) {
            EXPECT_TRUE(strips.empty()) << c.style << " dir " << c.dir;
            continue;
        }
        ASSERT_EQ(strips.size(), 1u) << c.style << " dir " << c.dir;
        EXPECT_EQ(strips[0].textureName, c.texture) << c.style << " dir " << c.dir;
        if (c.count > 1)
            EXPECT_GE(frameOf(strips[0], c.frames, c.count), 0) << c.style;
        else
            EXPECT_TRUE(isFrame(strips[0], c.frames)) << c.style;
        EXPECT_EQ(mirrored(strips[0]), c.mirrored) << c.style << " dir " << c.dir;
        EXPECT_NEAR(centreX(strips[0]), 1 + c.offset.x, 1e-5) << c.style;  // default frames are centred
        EXPECT_NEAR(width(strips[0]), 0.3f, 1e-5);
    }
}

TEST_F(WalkingTest, GrinchOffsetTurnsWithTheCharactersFacingAndEggsTurnAsTheyFall) {
    useSheets({"walking_grinch", "egg_02"});
    auto grinch = person(37, {0, 0});
    auto west = Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::West, 0.3f, 1, {}, {-1, 0});
    grinch->setCurBehavior(west);
    auto strips = drawn(*west, *grinch);
    ASSERT_EQ(strips.size(), 1u);
    // Facing east the offset is +0.03. Facing west it changes sign along with the mirrored
    // picture.
    EXPECT_NEAR(centreX(strips[0]), -0.03f, 1e-6);
    EXPECT_TRUE(mirrored(strips[0]));

    test::KindCharacter egg(2);
    egg.setStyle(45);
    egg.setSize(0.2f);
    auto fall = Behavior_Walking::atDirSizeSpeedAccelOriginDestination(Behavior::South, 0.2f, 0, 1, {}, {0, -3});
    // Positive angles turn counterclockwise: relative to the egg's centre, the corner at (-0.1,
    // 0.1) moves to (-0.1, -0.1).
    fall->setAngle(90);
    strips = drawn(*fall, egg);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "egg_02.png");
    // Turned a quarter about {0, 0.08}: the upper-left corner (-0.1, 0.18) goes to (-0.1, -0.02).
    EXPECT_NEAR(strips[0].xy[0], -0.1f, 1e-5);
    EXPECT_NEAR(strips[0].xy[1], -0.02f, 1e-5);
}

// A walker seen through whole frames of the engine: what each frame draws, kept
// as a golden listing (texture, frame, quad).
TEST_F(WalkingTest, GoldenFramesOfAWalkerHeadingWest) {
    useSheets({"walking"});
    auto walk = Behavior_Walking::atDirSizeSpeedOriginDestination(Behavior::West, 0.4f, 0.6f, {1, -0.2f}, {0, -0.2f});
    // Without a fixed phase the frame numbers in the listing would differ from run to run.
    walk->setDrawPhase(0);
    auto walker = person(0, {1, -0.2f}, 0.4f);
    // The path of 1 takes about 1.67 s at speed 0.6, so the 12 frames, 0.6 s in all, stay within
    // the walk and do not reach the standing pose.
    walker->behaviorList() = {walk, Behavior_Standing::atDirSize(Behavior::West, 0.4f)};
    walker->setCurBehavior(walk);
    level->addCriminal(walker);
    walk->didStart(*walker);
    std::string listing;
    for (int frame = 0; frame < 12; ++frame) {
        frames(1, 0.05);
        for (const auto& strip : graphics->strips()) {
            if (frameOf(strip, "tc_walking", 9) < 0) continue;  // the scene's other quads
            char line[200];
            // Mirroring puts the right edge first. After one step the walker is at x = 0.97, so
            // the quad runs from 0.97 + 0.2 = 1.17 to 0.77, and from y = 0 to -0.4.
            std::snprintf(line, sizeof line, "%2d frame %d quad %.4f %.4f %.4f %.4f\n", frame,
                          frameOf(strip, "tc_walking", 9), strip.xy[0], strip.xy[1], strip.xy[4], strip.xy[3]);
            listing += line;
        }
        // The recorder keeps its calls until cleared; without this every later frame would list
        // the earlier strips again.
        graphics->clearCalls();
    }
    // 0.03 units left per 0.05 s frame, mirrored (west), 0.4 wide, the cycle's
    // frames (from 0) changing on their boundaries: 0.0458, 0.1375, 0.2292, ...
    EXPECT_EQ(listing,
              " 0 frame 1 quad 1.1700 0.0000 0.7700 -0.4000\n"
              " 1 frame 1 quad 1.1400 0.0000 0.7400 -0.4000\n"
              " 2 frame 2 quad 1.1100 0.0000 0.7100 -0.4000\n"
              " 3 frame 2 quad 1.0800 0.0000 0.6800 -0.4000\n"
              " 4 frame 3 quad 1.0500 0.0000 0.6500 -0.4000\n"
              " 5 frame 3 quad 1.0200 0.0000 0.6200 -0.4000\n"
              " 6 frame 4 quad 0.9900 0.0000 0.5900 -0.4000\n"
              " 7 frame 4 quad 0.9600 0.0000 0.5600 -0.4000\n"
              " 8 frame 5 quad 0.9300 0.0000 0.5300 -0.4000\n"
              " 9 frame 5 quad 0.9000 0.0000 0.5000 -0.4000\n"
              "10 frame 6 quad 0.8700 0.0000 0.4700 -0.4000\n"
              "11 frame 7 quad 0.8400 0.0000 0.4400 -0.4000\n");
    // The hit area walked along: the west pose's offset from where the walker is now.
    EXPECT_NEAR(walker->mainTarget()->getPos().x, walker->pos().x + 0.036f * 0.4f, 1e-5);
}

}  // namespace
}  // namespace qm
