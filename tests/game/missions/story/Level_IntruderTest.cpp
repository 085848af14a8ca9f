/*
 * Follows a crowd that keeps filling up around one wanted man, and checks who stands where, when
 * new walkers come, and when his death or his leaving ends the mission. SetUp picks the test group
 * first, because the group decides which mission the slot holds; play then loads it, and stepTo or
 * frames drives the clock on which walkers and escape depend. The crowd is drawn at random, so the
 * tests check ranges, counts and order, and compare exact places only under an equal seed.
 */
#include "game/missions/story/Level_Intruder.h"

#include <gtest/gtest.h>

#include "core/Random.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Sixteen of these make exactly half a second, so stepTo can stop right on the moment a walker
// falls due.
constexpr double kExactFrame = 1.0 / 32;

class Level_IntruderTest : public test::StoryMissionTest {
protected:
    void SetUp() override {
        StoryMissionTest::SetUp();
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    }
    std::shared_ptr<Level_Intruder> play() { return StoryMissionTest::play<Level_Intruder>(6, 5); }
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
};

// Holds when y never rises along the list: the larger y is drawn first, and people with equal y
// may stand in either order. The casts are not checked for null, so it fits only a draw list made
// up of Characters.
bool backToFront(const Level& level) {
    for (size_t i = 1; i < level.drawList().size(); ++i) {
        const auto* a = dynamic_cast<const Character*>(level.drawList()[i - 1].get());
        const auto* b = dynamic_cast<const Character*>(level.drawList()[i].get());
        if (a->pos().y < b->pos().y) return false;
    }
    return true;
}

TEST_F(Level_IntruderTest, ThirtyInTheCrowdThenTheManInSunglasses) {
    auto intruder = play();
    ASSERT_TRUE(intruder);
    EXPECT_EQ(intruder->nCharacters(), 30);
    EXPECT_EQ(intruder->removeList().size(), 30u);
    ASSERT_EQ(intruder->charactersList().size(), 31u);
    EXPECT_EQ(intruder->charactersList().back(), intruder->intruder());
    EXPECT_EQ(intruder->drawList().back(), intruder->intruder());
    EXPECT_EQ(intruder->killList(), (CharacterList{intruder->intruder()}));
    EXPECT_EQ(intruder->intruder()->style(), Level_Intruder::kSunglassesStyle);
    for (const auto& person : intruder->removeList()) {
        EXPECT_GE(person->pos().x, -1.5f);
        EXPECT_LE(person->pos().x, 1.5f);
        EXPECT_GE(person->pos().y, -1.14f);
        EXPECT_LE(person->pos().y, -1.0f);
        EXPECT_EQ(std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior())->mode(),
                  Behavior_Death::kModeFallback);
    }
    frames(1, kExactFrame);
    EXPECT_TRUE(backToFront(*intruder));
}

// On steady frames the k-th walker comes on the first frame after k/2 s; a long frame brings one only.
TEST_F(Level_IntruderTest, OneWalkerEachHalfSecondAndOneAfterALongFrame) {
    auto intruder = play();
    frames(1, kExactFrame);
    EXPECT_EQ(intruder->iSpawnWalking(), 1);
    for (int k = 1; k <= 8; ++k) {
        stepTo(0.5 * k);
        EXPECT_EQ(intruder->iSpawnWalking(), k) << k;
        frames(1, kExactFrame);
        // For k = 1 the count is still 1 at 0.5 s and becomes 2 at 0.53125 s: a walker comes once
        // his time is past, not when it is reached.
        EXPECT_EQ(intruder->iSpawnWalking(), k + 1) << k;
    }
    frames(1, 3.0);
    // The loop leaves the clock at 4.03125 s with nine walkers. This frame takes it past 7 s,
    // where steady frames would have brought fifteen, but only the tenth comes.
    EXPECT_EQ(intruder->iSpawnWalking(), 10);
    EXPECT_TRUE(backToFront(*intruder));
}

// The crowd never passes 61; once the first crowd has left nobody new comes.
TEST_F(Level_IntruderTest, TheCrowdNeverPassesItsCapOf61) {
    auto intruder = play();
    // Without him nobody escapes, and the crowd can be watched for a minute.
    intruder->removeCriminal(intruder->intruder());
    intruder->intruder()->setPos({0, -1});
    intruder->intruder()->updateTargetPos();
    int32_t most = 0;
    while (GameLogic::getGameTime() < 60) {
        frames(1);
        most = std::max(most, intruder->nCharacters());
        ASSERT_LE(intruder->nCharacters(), Level_Intruder::kCrowdCap);
        // The two counts agree only because he was taken out of the mission; with him the list is
        // one longer, 31 against 30 at the start.
        ASSERT_EQ(int32_t(intruder->charactersList().size()), intruder->nCharacters());
        ASSERT_EQ(intruder->myResult, 0);
    }
    EXPECT_EQ(most, Level_Intruder::kCrowdCap);
    EXPECT_TRUE(backToFront(*intruder));
}

// He starts at the street's end: being out is no escape before 4 s.
TEST_F(Level_IntruderTest, HisEscapeCountsOnlyAfterFourSeconds) {
    auto intruder = play();
    frames(1);
    const auto& man = intruder->intruder();
    man->setPos({3.0f, -1.0f});
    man->updateTargetPos();
    ASSERT_TRUE(intruder->isOutOfBounds(man));
    EXPECT_FALSE(intruder->enemyEscaped());
    stepTo(3.9);
    shootAt({1.5f, 0.9f});  // the sky: he runs off east
    while (intruder->myResult == 0 && GameLogic::getGameTime() < 8) frames(1);
    EXPECT_EQ(intruder->myResult, 15);
    EXPECT_GT(intruder->timeOfResult(), 4.0);
    EXPECT_EQ(*intruder->comment(), "Geezz.. Not telling our boss...");
}

TEST_F(Level_IntruderTest, KilledWhileRunningFromAShotPays) {
    for (bool scared : {false, true}) {
        SCOPED_TRACE(scared);
        // Both rounds win, so only the achievement tells them apart. The reset here and the
        // termina at the end keep one round's records and mission out of the next.
        RecordsManager::sharedRecordsManager().reset();
        auto intruder = play();
        setStars(1);
        stepTo(1.0);
        if (scared) {
            shootAt({1.5f, 0.9f});
            frames(5);
        }
        shoot(intruder->intruder());
        frames(1);
        EXPECT_EQ(intruder->myResult, 1);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_intruder(), scared);
        GameLogic::termina(true);
    }
}

// Made outside its slot it plays the same; the table gives it to groups 2 and 3 only.
TEST_F(Level_IntruderTest, OtherGroupsMeetTheWaveDefenceButTheScriptPlaysAnyway) {
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 0);
    load(6, 5);
    EXPECT_EQ(GameLogic::getLevel()->className(), "Level_BriefingTeste");
    GameLogic::termina(true);
    // The crowd's places come from the shared generator, so it is seeded alike before each
    // construction; seeded once, it would give the second mission later draws than the first.
    Random::seedShared(11);
    Level_Intruder first;
    Random::seedShared(11);
    Level_Intruder second;
    ASSERT_EQ(first.charactersList().size(), second.charactersList().size());
    for (size_t i = 0; i < first.charactersList().size(); ++i)
        EXPECT_EQ(first.charactersList()[i]->pos(), second.charactersList()[i]->pos());
    EXPECT_EQ(first.nCharacters(), 30);
}

}  // namespace
}  // namespace qm
