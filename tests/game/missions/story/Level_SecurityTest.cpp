#include "game/missions/story/Level_Security.h"

#include <gtest/gtest.h>

#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/props/Car_Alley.h"
#include "game/engine/props/Garbage.h"
#include "game/engine/props/Post_Alley.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_SecurityTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Security> play() { return StoryMissionTest::play<Level_Security>(10, 2); }
    size_t alarms() const {
        size_t n = 0;
        for (const auto& e : audio->effects()) n += e.path.find("alerta") != std::string::npos;
        return n;
    }
};

TEST_F(Level_SecurityTest, AllThreeAreTargetsBetweenTheAlleysProps) {
    auto security = play();
    ASSERT_TRUE(security);
    EXPECT_EQ(security->killList(),
              (CharacterList{security->criminalA(), security->criminalB(), security->security()}));
    const auto& drawn = security->drawList();
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_TRUE(std::dynamic_pointer_cast<props::Garbage>(drawn[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<props::Car_Alley>(drawn[1]));
    EXPECT_EQ(drawn[2], security->criminalA());
    EXPECT_EQ(drawn[4], security->security());
    EXPECT_TRUE(std::dynamic_pointer_cast<props::Post_Alley>(drawn[5]));  // over them all
    EXPECT_EQ(security->DT(), 1.0);
}

// Which scope each equipped weapon plays with; a weapon number out of the table gets the silenced one.
TEST_F(Level_SecurityTest, TheSilencedScopeIsLentToEveryRifleThatHasNoneOfItsOwn) {
    for (auto [weapon, scope] : {std::pair{1, 3}, {0, 3}, {5, 5}, {10, 10}, {16, 3}, {-1, 3}}) {
        SCOPED_TRACE(weapon);
        RecordsManager::sharedRecordsManager().setAim(weapon);
        play();
        EXPECT_EQ(GameLogic::getAim()->aimType(), scope);
        EXPECT_TRUE(GameLogic::getAim()->isSilenced());  // the rocket scope is from the start
        GameLogic::termina(true);
    }
}

// Facing east at first, the partners behind him: not seen. Walking west towards them: seen.
TEST_F(Level_SecurityTest, HeSeesThePartnersOnTheSideHeFaces) {
    auto security = play();
    frames(1);
    EXPECT_FALSE(security->security()->seesCharacter(security->criminalA()));
    EXPECT_FALSE(security->security()->seesCharacter(security->criminalB()));
    playUntil(3);
    EXPECT_TRUE(security->security()->seesCharacter(security->criminalA()));
    EXPECT_TRUE(security->security()->seesCharacter(security->criminalB()));
    // Exactly at his x a partner is neither added nor removed.
    for (bool seen : {true, false}) {
        SCOPED_TRACE(seen);
        if (!seen) security->security()->removeCharacterFromVisionList(security->criminalB());
        security->criminalB()->setPos({security->security()->pos().x, -1.1f});
        security->visionLogic();
        EXPECT_EQ(security->security()->seesCharacter(security->criminalB()), seen);
        EXPECT_TRUE(security->security()->seesCharacter(security->criminalA()));
    }
}

// A partner shot while the bodyguard walks towards him: the alarm at once, and only one.
TEST_F(Level_SecurityTest, APartnerKilledInHisSightRaisesOneAlarmAtOnce) {
    auto security = play();
    playUntil(3);
    shoot(security->criminalA());
    frames(1);
    EXPECT_TRUE(security->security()->didReact());
    EXPECT_EQ(security->myResult, 13);
    EXPECT_EQ(*security->comment(), "You've raised their alarms.");
    const double at = security->security()->timeOfReaction();
    frames(60);
    EXPECT_EQ(security->security()->timeOfReaction(), at);
    EXPECT_EQ(alarms(), 1u);
}

TEST_F(Level_SecurityTest, TheBodyguardFirstSetsTheFlagForGoodAndAWinThenPays) {
    auto security = play();
    setStars(1);
    playUntil(1);
    shoot(security->security());
    EXPECT_TRUE(security->killedBodyGuardFirst());
    frames(60);
    shoot(security->criminalA());
    EXPECT_TRUE(security->killedBodyGuardFirst());
    frames(60);
    shoot(security->criminalB());
    frames(1);
    EXPECT_EQ(security->myResult, 1);
    EXPECT_EQ(*security->comment(), "Brilliant!");
    EXPECT_TRUE(security->killedBodyGuardFirst());
    EXPECT_TRUE(security->hasAccomplishedAchievement());
    EXPECT_EQ(RecordsManager::sharedRecordsManager().money(), 200 + 5400);
}

// A partner first: the flag never comes, though the others follow unseen.
TEST_F(Level_SecurityTest, APartnerFirstNeverSetsTheFlag) {
    auto security = play();
    frames(10);
    shoot(security->criminalB());  // behind his back
    frames(1);
    shoot(security->security());
    frames(1);
    EXPECT_FALSE(security->killedBodyGuardFirst());
}

// Shot first, the bodyguard leaves the partners free to run out of the alley.
TEST_F(Level_SecurityTest, PartnersLetRunEscape) {
    auto security = play();
    playUntil(1);
    shoot(security->security());
    while (security->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(security->myResult, 15);
    EXPECT_EQ(*security->comment(), "Targets have escaped!");
}

}  // namespace
}  // namespace qm
