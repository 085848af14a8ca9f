#include "game/engine/PracticeLevel.h"

#include <gtest/gtest.h>

#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

class PracticeLevelTest : public test::EngineTest {};

TEST_F(PracticeLevelTest, TiltingHardToEachEndOfTheRangeBringsTheScopeOntoItsPerson) {
    LevelFactory::shared().registerLevel<PracticeLevel>("Level_Ponzi");  // the range in the first cell
    LevelManager::sharedLevelManager().goChapter(1);
    auto level = GameLogic::getLevel();
    ASSERT_NE(dynamic_cast<PracticeLevel*>(level.get()), nullptr);
    GameLogic::startGame();
    frames(30);
    // The people stand still: their hit areas stay on the range's ends.
    const auto& people = level->charactersList();
    ASSERT_EQ(people.size(), 3u);
    const Point centres[] = {PracticeLevel::kLeftTarget, PracticeLevel::kRightTarget, PracticeLevel::kInnocent};
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(people[i]->isPresent(centres[i])) << i;
    // The camera is held within the range.
    GameLogic::setPosicaoCamera({5, 5});
    GameLogic::camBounds();
    EXPECT_EQ(GameLogic::getPosicaoCamera(), (Point{PracticeLevel::kRightTarget.x, PracticeLevel::kInnocent.y}));
    GameLogic::setPosicaoCamera({-5, -5});
    GameLogic::camBounds();
    EXPECT_EQ(GameLogic::getPosicaoCamera(), (Point{PracticeLevel::kLeftTarget.x, 0}));
    // Nobody stands where the scope starts.
    for (const auto& person : people) EXPECT_FALSE(person->isPresent({0, 0}));
}

// Tilting hard to one end, then the other, and firing at each wins; tilting up
// onto the innocent and firing loses. (Every slot of the mission table has its
// script now, so the range is played here rather than through the executable.)
TEST_F(PracticeLevelTest, ShootingBothTargetsWinsAndShootingTheInnocentLoses) {
    LevelFactory::shared().registerLevel<PracticeLevel>("Level_Ponzi");
    const auto playRange = [&] {
        LevelManager::sharedLevelManager().goChapter(1);
        GameLogic::startGame();
        frames(8);
        return GameLogic::getLevel();
    };
    const auto tiltFor = [&](double pitch, double roll, int n) {
        tilt(pitch, roll);
        frames(n);
        tilt(0, 0);
        frames(5);
    };
    auto level = playRange();
    ASSERT_NE(dynamic_cast<PracticeLevel*>(level.get()), nullptr);
    const auto& people = level->charactersList();
    tiltFor(-0.6, 0, 70);
    GameLogic::fire();
    frames(1);
    EXPECT_EQ(people[0]->isAlive() + people[1]->isAlive(), 1);
    EXPECT_EQ(level->myResult, 0);
    tiltFor(0.6, 0, 100);
    GameLogic::fire();
    frames(1);
    EXPECT_FALSE(people[0]->isAlive());
    EXPECT_FALSE(people[1]->isAlive());
    EXPECT_EQ(level->myResult, 1);
    frames(int(4.2 / kFrame));
    EXPECT_TRUE(screen.resultShown);  // the result screen, four seconds after the second kill

    level = playRange();
    tiltFor(0, 0.6, 70);
    GameLogic::fire();
    frames(1);
    EXPECT_FALSE(level->charactersList()[2]->isAlive());
    EXPECT_EQ(level->myResult, 8);
}

}  // namespace
}  // namespace qm
