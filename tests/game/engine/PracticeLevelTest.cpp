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

}  // namespace
}  // namespace qm
