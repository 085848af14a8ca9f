/*
 * Plays the mission frame by frame and checks its outcomes: a win in two shots that records the
 * achievement, a win in three that does not, and the two ways of losing the fugitives. The fixture
 * loads the mission through the shared story-mission base and hands back the level, which each
 * test then drives by game time, shots and frames. Records and the game mode are read through
 * shared or static accessors, so a test sets the values it depends on before checking them.
 */
#include "game/missions/events/Level_ET.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/engine/Human.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_ETTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_ET> play() {
        auto et = StoryMissionTest::play<Level_ET>(11, 4);
        setStars(1);
        return et;
    }
    void setGameMode(int mode) {
        // A single change must be enough to reach the wanted mode; the assert reports it if it was
        // not.
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        ASSERT_EQ(GameLogic::getGameMode(), mode);
    }
    bool themePlays() const { return audio->currentTrack().find("ET_tema") != std::string::npos; }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

// Agents B and C meet on their run at about 3.75 s: one shot there takes both.
TEST_F(Level_ETTest, TwoShotsWinPaysAndThreeDoNot) {
    for (bool twoShots : {true, false}) {
        SCOPED_TRACE(twoShots);
        // The record outlives the loop's first run, so without this reset the two-shot win would
        // make the three-shot case look paid.
        record().setAchievement_et(false);
        auto et = play();
        ASSERT_TRUE(et);
        if (twoShots) {
            const auto b = et->executor(1), c = et->executor(2);
            while (std::fabs(b->mainTarget()->getPos().x - c->mainTarget()->getPos().x) > 0.01f &&
                   GameLogic::getGameTime() < 5)
                frames(1);
            const Point pb = et->killCirclePosForCharacter(b), pc = et->killCirclePosForCharacter(c);
            // Halfway between the two kill circles; with the agents at most 0.01 apart in x, the
            // bullet falls within both.
            shootAt({(pb.x + pc.x) / 2, (pb.y + pc.y) / 2});
            ASSERT_FALSE(b->isAlive());
            ASSERT_FALSE(c->isAlive());
        } else {
            playUntil(2);
            shoot(et->executor(1));
            shoot(et->executor(2));
        }
        shoot(et->executor(0));
        frames(1);
        EXPECT_EQ(et->myResult, 1);
        EXPECT_EQ(et->nShots(), twoShots ? 2 : 3);
        EXPECT_EQ(record().achievement_et(), twoShots);
    }
}

TEST_F(Level_ETTest, TheFugitivesLostByTheAgentsOrByThePlayer) {
    {
        auto et = play();
        playUntil(1);
        shoot(et->innocent(0));
        frames(1);
        EXPECT_EQ(et->myResult, 8);
        EXPECT_EQ(*et->comment(), "That was mean!");
    }
    auto et = play();
    while (et->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(et->myResult, 11);
    EXPECT_EQ(*et->comment(), "R.I.P.");
}

TEST_F(Level_ETTest, TheZoomByModeTheAgentsGrowthAndTheTheme) {
    auto et = play();
    for (auto [mode, zoom] : {std::pair{1, 1.0f}, std::pair{0, 1.2f}}) {
        setGameMode(mode);
        EXPECT_EQ(et->zoom0(), zoom) << mode;
    }
    auto fresh = Human::runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
        {0, 0}, {1, 0}, 0.4f, Behavior::East, 0.28f, et->innocent(0), 2);
    // A ratio to a newly built runner leaves the absolute sprite width out of the check.
    EXPECT_NEAR(et->executor(0)->mainTarget()->getHorizDim() / fresh->mainTarget()->getHorizDim(), 1.96f, 1e-4);
    EXPECT_EQ(et->targetLabel(), "PROTECT");
    EXPECT_EQ(*et->specialTargetName(), "briefing_et");
    EXPECT_TRUE(themePlays());
    GameLogic::pause();
    EXPECT_FALSE(themePlays());
    GameLogic::unpause();
    EXPECT_TRUE(themePlays());
}

}  // namespace
}  // namespace qm
