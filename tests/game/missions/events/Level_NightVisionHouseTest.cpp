/*
 * Runs the night-vision house to each of its outcomes: the assassin shot in time for the
 * achievement or too late for it, and the operative shot by the player or killed by the assassin.
 * The fixture creates the level by name and puts it in place of a loaded one before the game
 * starts.
 */
#include "game/missions/events/Level_NightVisionHouse.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/LevelFactory.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_NightVisionHouseTest : public test::StoryMissionTest {
protected:
    // The script no chapter slot holds, played in place of the chapter's first.
    std::shared_ptr<Level_NightVisionHouse> play() {
        // The load comes first to set up a chapter; the level it brings is then replaced before
        // startGame.
        load(11, 1);
        auto house =
            std::dynamic_pointer_cast<Level_NightVisionHouse>(LevelFactory::shared().create("Level_NightVisionHouse"));
        GameLogic::setLevel(house);
        GameLogic::startGame();
        setStars(1);
        return house;
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(Level_NightVisionHouseTest, TheAssassinShotBeforeThreeSecondsPays) {
    for (auto [at, pays] : {std::pair{2.9, true}, std::pair{3.0, false}}) {
        SCOPED_TRACE(at);
        record().setAchievement_nightVisionHouse(false);
        auto house = play();
        ASSERT_TRUE(house);
        while (GameLogic::getGameTime() + kFrame / 2 < at) frames(1);
        // The loop above stops within half a frame of the wanted time, so rounding in the clock
        // cannot shift the shot by a whole frame.
        shoot(house->assassin());
        frames(1);
        EXPECT_EQ(house->myResult, 1);
        EXPECT_EQ(record().achievement_nightVisionHouse(), pays);
    }
}

TEST_F(Level_NightVisionHouseTest, TheOperativeShotOrKilledLoses) {
    {
        auto house = play();
        playUntil(1);
        shoot(house->victimA());
        frames(1);
        EXPECT_EQ(house->myResult, 8);
    }
    auto house = play();
    while (house->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(house->myResult, 11);
    EXPECT_FALSE(house->victimA()->isAlive());
    EXPECT_FALSE(house->timeHasElapsed());
}

}  // namespace
}  // namespace qm
