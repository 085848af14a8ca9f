// The seven weekly scenes as drawn and as built: each scene's first frame in
// each target kind (background, every member of the draw list, the layers, the
// window frame), the crowd's depth order, the street's walls, the alley's props.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/missions/events/Level_WeeklyAlley.h"
#include "game/missions/events/Level_WeeklyStreet.h"
#include "platform/Graphics.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

constexpr int kWeekly = 18;

class WeeklyScenesTest : public test::StoryMissionTest {
protected:
    void TearDown() override {
        LevelManager::clearWeeklyChoices();
        StoryMissionTest::TearDown();
    }
    bool wallBlood(const std::shared_ptr<Human>& who) {
        return std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior())->shouldSpillBloodWall();
    }
};

TEST_F(WeeklyScenesTest, TheFirstFrameDrawsTheSceneEveryPersonInEachKindAndTheLayers) {
    struct Case {
        int set, mission;
        const char* background;
        const char* mask;  // none: the window frame follows the people
    };
    const Case cases[] = {
        {0, 1, "street.png", nullptr},       {0, 2, "alley.png", nullptr},
        {0, 3, "graffitti.png", nullptr},    {0, 4, "bank.png", nullptr},
        {0, 5, "mansion.png", nullptr},      {1, 4, "stairs.png", "stairs_layers.png"},
        {2, 5, "construction.png", "construction_layers.png"},
    };
    for (int kind : {0, 1, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.background) + " kind " + std::to_string(kind));
            LevelManager::setWeeklyRewardDif(c.set);
            LevelManager::setWeeklyRewardTarget(kind);
            load(kWeekly, c.mission);
            frames(1);
            graphics->clearCalls();
            frames(1);
            std::vector<std::string> drawn;
            for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.front(), c.background);
            const std::string after = c.mask ? c.mask : "windowFrame.png";
            const auto at = std::find(drawn.begin(), drawn.end(), after);
            ASSERT_NE(at, drawn.end());
            if (c.mask) { EXPECT_EQ(*(at + 1), "windowFrame.png"); }
            const auto& list = GameLogic::getLevel()->drawList();
            for (size_t i = 0; i < list.size(); ++i) {
                graphics->clearCalls();
                list[i]->draw();
                EXPECT_FALSE(graphics->strips().empty()) << "member " << i << " drew nothing";
            }
        }
}

TEST_F(WeeklyScenesTest, TheCrowdIsDrawnFarFirstAndTheTargetTakesHisPlaceByDepth) {
    LevelManager::setWeeklyRewardDif(0);
    auto street = play<Level_WeeklyStreet>(kWeekly, 1);
    // At creation the target comes last, whatever his depth.
    EXPECT_EQ(street->drawList().back(), std::static_pointer_cast<SceneObject>(street->intruder()));
    frames(1);  // the first walker re-sorts the list
    float lastY = 10;
    for (const auto& member : street->drawList()) {
        const float y = std::dynamic_pointer_cast<Character>(member)->pos().y;
        EXPECT_LE(y, lastY);
        lastY = y;
    }
}

TEST_F(WeeklyScenesTest, TheStreetTargetPaintsTheWallOnlyWhereAWallStandsBehindHim) {
    LevelManager::setWeeklyRewardDif(0);
    auto street = play<Level_WeeklyStreet>(kWeekly, 1);
    const auto target = street->intruder();
    while (target->mainTarget()->getPos().x > 1.0f) frames(1);
    EXPECT_TRUE(wallBlood(target));
    while (target->mainTarget()->getPos().x > 0.2f) frames(1);
    EXPECT_FALSE(wallBlood(target));
}

TEST_F(WeeklyScenesTest, TheAlleysPropsStopNoShot) {
    LevelManager::setWeeklyRewardDif(0);
    auto alley = play<Level_WeeklyAlley>(kWeekly, 2);
    frames(10);
    // The garbage stands where tHumanA hides; a shot through it still hits him there.
    const auto a = alley->tHumanA();
    a->setPos({-0.65f, a->pos().y});
    a->updateTargetPos();
    shoot(a);
    EXPECT_FALSE(a->isAlive());
}

}  // namespace
}  // namespace qm
