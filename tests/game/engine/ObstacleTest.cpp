/*
 * Checks where props and their hit areas are, first at rest, then as cars and trains move. A
 * prop's hit area is a target with a position of its own, so the tests compare both after each
 * kind of move. Trains take their speed from a profile over game time: tests that call
 * updatePosition directly stay at time 0 and full speed, while the last one runs a whole level so
 * that the clock advances.
 */
#include "game/engine/Obstacle.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/engine/props/Car.h"
#include "game/engine/props/CarStreetRacer.h"
#include "game/engine/props/CarStreetRacerBack.h"
#include "game/engine/props/CarTarvin.h"
#include "game/engine/props/CarWithStickInside.h"
#include "game/engine/props/Train.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using props::Train;

class ObstacleTest : public test::EngineTest {};

TEST_F(ObstacleTest, APropWithoutAHitAreaHoldsNoPoint) {
    auto booth = Obstacle::initWithPosSize({0.5f, 0.25f}, 0.4f);
    EXPECT_EQ(booth->getPos(), (Point{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(booth->size(), 0.4f);
    // Not even the prop's own position counts as a hit.
    for (Point p : {Point{0.5f, 0.25f}, Point{0, 0}}) EXPECT_FALSE(booth->isPresent(p));
    booth->setPos({1, 1});  // no hit area to move
    EXPECT_EQ(booth->getPos(), (Point{1, 1}));
}

TEST_F(ObstacleTest, TheHitAreaIsARectangleCentredAtTheOffset) {
    // The centre is {1, 0} + {0, 0.1} and the half sizes are 0.1 and 0.2, so the area spans x 0.9
    // to 1.1 and y -0.1 to 0.3. The points below lie just inside a corner, above the top and
    // beyond the right side.
    auto post = Obstacle::initWithPosSizeTargetDPosTargetWidthTargetHeight({1, 0}, 0.3f, {0, 0.1f}, 0.2f, 0.4f);
    EXPECT_TRUE(post->isPresent({1, 0.1f}));
    EXPECT_TRUE(post->isPresent({1.09f, 0.29f}));
    EXPECT_FALSE(post->isPresent({1, 0.35f}));
    EXPECT_FALSE(post->isPresent({1.15f, 0.1f}));
}

// Mended: the hit area used to land on the new position itself, losing its offset.
TEST_F(ObstacleTest, MovingAPropCarriesItsHitAreaWithItsOffset) {
    auto post = Obstacle::initWithPosSizeTargetDPosTargetWidthTargetHeight({0, 0}, 0.3f, {0, 0.1f}, 0.2f, 0.2f);
    post->setPos({2, -1});
    EXPECT_NEAR(post->mainTarget()->getPos().x, 2, 1e-6);
    EXPECT_NEAR(post->mainTarget()->getPos().y, -0.9f, 1e-6);
    EXPECT_TRUE(post->isPresent({2, -0.9f}));
    // The old centre must be given up, which shows that the area moved and was not merely added
    // to.
    EXPECT_FALSE(post->isPresent({0, 0.1f}));
}

// Mended: the cars drove away from their hit areas.
TEST_F(ObstacleTest, EveryCarDrivesSidewaysWithItsHitArea) {
    using Drive = std::function<std::shared_ptr<Obstacle>(double, float)>;
    // The tag carries the car's type into a generic lambda, which lets one list hold a builder for
    // each class. Every call of a builder makes a fresh car, so no case starts from where another
    // ended.
    auto make = [](auto tag) {
        using CarType = typename decltype(tag)::type;
        // The car is moved through its concrete type and only then returned as an Obstacle, so
        // each class's own updatePositionVel is what gets tested.
        return Drive([](double dt, float v) {
            auto car = std::make_shared<CarType>(Point{0.5f, 0.2f}, 1.0f, Point{0.1f, 0}, 0.2f, 0.2f);
            car->updatePositionVel(dt, v);
            return std::static_pointer_cast<Obstacle>(car);
        });
    };
    for (const Drive& drive : {make(std::type_identity<props::Car>{}), make(std::type_identity<props::CarTarvin>{}),
                               make(std::type_identity<props::CarWithStickInside>{}),
                               make(std::type_identity<props::CarStreetRacer>{}),
                               make(std::type_identity<props::CarStreetRacerBack>{})}) {
        // The step is 0.05 * -0.2 = -0.01: the car goes from 0.5 to 0.49 and its hit area, 0.1
        // ahead, from 0.6 to 0.59.
        auto car = drive(0.05, -0.2f);
        EXPECT_NEAR(car->getPos().x, 0.49f, 1e-6);
        EXPECT_FLOAT_EQ(car->getPos().y, 0.2f);
        EXPECT_NEAR(car->mainTarget()->getPos().x, 0.59f, 1e-6);
        EXPECT_FLOAT_EQ(car->mainTarget()->getPos().y, 0.2f);
    }
    props::Car car({0, 0}, 1, {0, 0.05f}, 0.2f, 0.2f);
    // Half a second at {1, -2} moves the car by {0.5, -1}; the hit area keeps its 0.05 offset and
    // ends at y = -0.95.
    car.updatePositionVelXVelY(0.5, 1, -2);
    EXPECT_EQ(car.getPos(), (Point{0.5f, -1}));
    EXPECT_NEAR(car.mainTarget()->getPos().y, -0.95f, 1e-6);
}

TEST_F(ObstacleTest, TheTrainSlowsIntoTheStationStandsAndPullsOut) {
    struct Case {
        double t;
        float speed;
    };
    // The samples fit a straight slowdown from 3 to 4 s, a stand until 6 s and a slower pull-out
    // until 8 s, with half speed midway through each ramp.
    for (const Case& c : {Case{0, 1.5f}, Case{2.9, 1.5f}, Case{3.5, 0.75f}, Case{4, 0}, Case{5.9, 0},
                          Case{7, 0.75f}, Case{8, 1.5f}, Case{20, 1.5f}}) {
        EXPECT_NEAR(Train::speedAtTime(c.t), c.speed, 1e-6) << c.t;
    }
}

TEST_F(ObstacleTest, TheLinesTrainRepeatsItsStopEveryEightSeconds) {
    struct Case {
        double t;
        float speed;
    };
    // 18.5 is 10.5 + 8 and gives the same 0.75, while 17.9 is still at full speed just before the
    // next slowdown.
    for (const Case& c : {Case{1, 1.5f}, Case{10.5, 0.75f}, Case{11.5, 0}, Case{12.5, 0.75f}, Case{13.5, 1.5f},
                          Case{17.9, 1.5f}, Case{18.5, 0.75f}}) {
        EXPECT_NEAR(Train::speedForLineAtTime(c.t), c.speed, 1e-6) << c.t;
    }
}

TEST_F(ObstacleTest, TheTrainsSpeedAtCreationGivesWayToItsProfile) {
    auto train = Train::initWithPosSizeTargetDPosTargetWidthTargetHeightStopDestSpeed({-3, 0}, 2, {0, 0.1f}, 1, 0.5f,
                                                                                      {0, 0}, {3, 0}, 9);
    EXPECT_EQ(train->origin(), (Point{-3, 0}));
    // Read before speedFunction is called, because that call replaces the stored speed as well as
    // returning the new one.
    EXPECT_FLOAT_EQ(train->speed(), 9);
    EXPECT_FLOAT_EQ(train->speedFunction(), 1.5f);  // game time 0
    EXPECT_FLOAT_EQ(train->speed(), 1.5f);
}

// Mended: the last step onto the destination left the hit area behind.
TEST_F(ObstacleTest, ATrainOvershootsOnceThenStandsOnItsDestinationWithItsHitArea) {
    Train train({0, 0}, 1, {0, 0.1f}, 0.4f, 0.4f, {0.5f, 0}, {1, 0}, 1.5f);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        // The steps reach 0.75 and then 1.5, past the destination at 1; the next update puts the
        // train back on it exactly.
        train.updatePosition(0.5);  // 0.75 units a step at game time 0
        xs.push_back(train.getPos().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.75f, 1.5f, 1, 1}));
    EXPECT_NEAR(train.mainTarget()->getPos().x, 1, 1e-6);
    EXPECT_NEAR(train.mainTarget()->getPos().y, 0.1f, 1e-6);
}

// A mission that runs its train on the game clock.
struct TrainLevel : Level {
    std::shared_ptr<Train> train = std::make_shared<Train>(Point{-3, 0}, 1.0f, Point{0, 0}, 0.5f, 0.5f, Point{0, 0},
                                                           Point{3, 0}, 1.5f);
    std::vector<std::pair<double, float>> track;  // game time, x
    // Records the position after the move, so each entry pairs the game time with where the train
    // stands at the end of that step.
    void logic(double dt) override {
        train->updatePosition(dt);
        track.emplace_back(GameLogic::getGameTime(), train->getPos().x);
    }
};

TEST_F(ObstacleTest, OnTheGameClockTheTrainRunsStopsAndArrives) {
    std::shared_ptr<TrainLevel> level;
    // The factory keeps a second pointer to the level it makes, so the test can read the track of
    // the very object the engine runs. It must be registered before goChapter, which looks the
    // mission's level up.
    LevelFactory::shared().registerLevel("Level_Ponzi", [&] {
        level = std::make_shared<TrainLevel>();
        return level;
    });
    LevelManager::sharedLevelManager().goChapter(1);
    GameLogic::startGame();
    frames(60 * 10);
    // Gives x at the first sample at or after t, or the last one when t is beyond the run. The
    // track must not be empty.
    auto xAt = [&](double t) {
        for (const auto& [time, x] : level->track)
            if (time >= t) return x;
        return level->track.back().second;
    };
    // One frame at 1.5 units a second covers 0.025, so the tolerance allows for about two frames
    // of sampling error.
    EXPECT_NEAR(xAt(2.0), -3 + 1.5 * 2, 0.05);
    EXPECT_NEAR(xAt(4.2), xAt(5.8), 1e-6);          // standing in the station
    EXPECT_NEAR(xAt(4.2), -3 + 4.5 + 0.75, 0.05);  // 3 s at full speed, 1 s slowing
    // The train leaves x = 2.25 at 6 s and needs about 1.4 s of its pull-out to cover the last
    // 0.75, so ten seconds are enough. The match can be exact because arrival sets the position to
    // the destination.
    EXPECT_EQ(level->train->getPos(), (Point{3, 0}));
}

}  // namespace
}  // namespace qm
