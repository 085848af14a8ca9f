/*
 * Checks a robber half hidden by large people in the foreground: who is drawn in front, what a
 * bullet does when one of them covers him, and how he is lost. Shots here are carried off by wind
 * and distance, so a test that needs cover works out where the bullet will land. The last test
 * draws the mission into recorded graphics calls and counts the red marker, for this mission and
 * for the next one of the chapter.
 */
#include "game/missions/story/Level_Obstruction.h"

#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/missions/story/Level_Armed.h"
#include "platform/Graphics.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// With 1/32 s the clock reads exactly 4.0 after 128 frames, which the marker test needs to look at
// the limit itself.
constexpr double kExactFrame = 1.0 / 32;

class Level_ObstructionTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Obstruction> play() { return StoryMissionTest::play<Level_Obstruction>(8, 3); }
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
    // The red marker's strips in a fresh drawing of the mission.
    size_t dots() {
        // Old calls are thrown away first, so that the count covers this one drawing and not the
        // frames before it.
        graphics->clearCalls();
        GameLogic::getLevel()->draw();
        size_t red = 0;
        for (const auto& s : graphics->strips())
            if (s.uv.empty() && s.color == (Color{1, 0, 0, 1})) ++red;
        return red;
    }
};

TEST_F(Level_ObstructionTest, SixNearPeopleDrawnLastInFrontOfEverybody) {
    auto obstruction = play();
    ASSERT_TRUE(obstruction);
    ASSERT_EQ(obstruction->drawList().size(), 12u);
    EXPECT_EQ(obstruction->killList(), (CharacterList{obstruction->criminal()}));
    EXPECT_EQ(obstruction->wind(), 15.0f);
    for (size_t i = 0; i < obstruction->drawList().size(); ++i) {
        const auto* person = dynamic_cast<const Character*>(obstruction->drawList()[i].get());
        ASSERT_TRUE(person);
        // The comparison works both ways: each of the last kNearPeople entries must have size 2,
        // and nobody before them may.
        EXPECT_EQ(person->size() == 2.0f, i >= 12 - Level_Obstruction::kNearPeople) << i;
    }
}

// Nothing absorbs the shot: the near passer-by in front dies with the robber, and that is 8.
TEST_F(Level_ObstructionTest, ANearPasserByCoveringTheRobberDiesWithHim) {
    auto obstruction = play();
    std::shared_ptr<Character> cover;
    while (!cover && GameLogic::getGameTime() < 20) {
        frames(1);
        // With a wind of 15 the bullet does not land where it is aimed. The cover is therefore
        // sought at the landing point of a shot aimed at the robber's kill circle, not at the
        // circle itself.
        const Point landing =
            obstruction->shotPosWithWindAndDistance(obstruction->killCirclePosForCharacter(obstruction->criminal()));
        for (const auto& person : obstruction->charactersList())
            if (person != obstruction->criminal() && person->size() == 2.0f && person->isPresent(landing))
                cover = person;
    }
    ASSERT_TRUE(cover);
    // No frame runs between finding the cover and firing, so both still stand where they were
    // measured.
    shoot(obstruction->criminal());
    EXPECT_FALSE(obstruction->criminal()->isAlive());
    EXPECT_FALSE(cover->isAlive());
    // The robber falls to the same bullet, but the innocent death outweighs his and the mission is
    // lost.
    EXPECT_EQ(obstruction->myResult, 8);
    EXPECT_EQ(*obstruction->comment(), "Ya killed an innocent!");
}

// He is inside the scene from the start, so leaving it loses at once.
TEST_F(Level_ObstructionTest, AMissSendsHimEastAndOutHeIsLostAtOnce) {
    auto obstruction = play();
    frames(30);
    shootAt({1.5f, 1.5f});
    while (obstruction->myResult == 0 && GameLogic::getGameTime() < 15) frames(1);
    EXPECT_EQ(obstruction->myResult, 15);
    EXPECT_GT(obstruction->criminal()->pos().x, 1.0f);
    EXPECT_EQ(*obstruction->comment(), "You let the robber run away!");
    EXPECT_EQ(*obstruction->tipForGameResult(15), "Take wind into account!");
}

// The easier levels' marker of both missions: none at 4.0 s, one just after,
// gone with the target; none in the other groups.
TEST_F(Level_ObstructionTest, TheMarkerComesJustAfterFourSecondsForTheEasierLevelsOnly) {
    for (int mission : {3, 4}) {
        for (int group : {2, 0}) {
            SCOPED_TRACE(std::to_string(mission) + " group " + std::to_string(group));
            // The group is set before load, so that the mission starts with it; group 0 is the
            // counterpart that must show no marker at any step.
            ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
            load(8, mission);
            auto level = GameLogic::getLevel();
            const auto target = level->killList().front();
            stepTo(4.0);
            EXPECT_EQ(dots(), 0u);
            // This frame takes the clock from 4.0 to 4.03125 s, so the marker needs more than four
            // seconds, not just four.
            frames(1, kExactFrame);
            EXPECT_EQ(dots(), group == 2 ? 1u : 0u);
            shoot(target);
            frames(1, kExactFrame);
            EXPECT_FALSE(target->isAlive());
            EXPECT_EQ(dots(), 0u);
            GameLogic::termina(true);
        }
    }
}

}  // namespace
}  // namespace qm
