/*
 * Plays a parade in which the player must protect a president riding in a car from an assassin,
 * amid five groups of five spectators. Left alone, the assassin fires at about eight seconds; a
 * loud shot or a death turns the cheering crowd to panic and speeds up the car. The fixture
 * measures the crowd by its audio tracks and reactions and the car by its movement. The tests
 * cover the lists, both outcomes, the panic and its survival of a pause, the delay before the
 * result screen and the achievement.
 */
#include "game/missions/story/Level_Tarvin.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death_Car.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/props/CarTarvin.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_TarvinTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Tarvin> play() { return StoryMissionTest::play<Level_Tarvin>(3, 5); }
    // Gives an empty string before anything has played, since back() on an empty list is
    // undefined.
    std::string lastTrack() const { return audio->tracks().empty() ? "" : audio->tracks().back().path; }
    // Counts starts, not just presence: a track begun again after a pause adds a second entry.
    size_t tracksOf(const std::string& stem) const {
        size_t n = 0;
        for (const auto& t : audio->tracks()) n += t.path.find(stem) != std::string::npos;
        return n;
    }
    // The car's speed over the next fifth of a second of play.
    float carSpeed(Level_Tarvin& tarvin) {
        // Measuring plays 12 frames, so the mission moves on while it is taken. Moving from x =
        // 1.00 to 0.92 gives -0.08 * 5 = -0.4; the sign is negative because the car drives left.
        const float from = tarvin.car()->getPos().x;
        frames(12);
        return (tarvin.car()->getPos().x - from) * 5;
    }
    static bool anySpectatorReacted(Level_Tarvin& tarvin) {
        for (int g = 1; g <= 5; ++g)
            for (int l = 0; l < 5; ++l)
                if (tarvin.spectator(g, l)->didReact()) return true;
        return false;
    }
};

TEST_F(Level_TarvinTest, TheCrowdTheCarAndTheAssassinInTheirLists) {
    auto tarvin = play();
    ASSERT_TRUE(tarvin);
    const auto& acting = tarvin->charactersList();
    ASSERT_EQ(acting.size(), 28u);
    EXPECT_EQ(acting[0], tarvin->spectator(1, 0));
    // Spectators come first, group by group: five groups of five fill places 0 to 24, and the last
    // one is group 5, member 4.
    EXPECT_EQ(acting[24], tarvin->spectator(5, 4));
    EXPECT_EQ(acting[25], tarvin->motorista());
    EXPECT_EQ(acting[26], tarvin->presidente());
    EXPECT_EQ(acting[27], tarvin->sniper());
    EXPECT_EQ(tarvin->killList(), (CharacterList{tarvin->sniper()}));
    const auto& drawn = tarvin->drawList();
    ASSERT_EQ(drawn.size(), 29u);
    EXPECT_EQ(drawn[25], tarvin->car());
    EXPECT_EQ(drawn[26], tarvin->motorista());
    EXPECT_EQ(drawn[27], tarvin->presidente());
    // The list is drawn in order, so the car lies under its passengers and the mask, coming last,
    // covers them.
    EXPECT_EQ(drawn[28], tarvin->carMask());
    EXPECT_TRUE(tarvin->carMask()->isMask());
    // Groups 1, 3 and 5 stand with the waving spectators' own style and death.
    EXPECT_EQ(tarvin->spectator(1, 4)->style(), tarvin->spectator(2, 2)->style());
    // Within group 1 member 4 has the waving style while member 0 has another, so a group is not
    // uniform.
    EXPECT_NE(tarvin->spectator(1, 4)->style(), tarvin->spectator(1, 0)->style());
    for (const auto& passenger : {tarvin->motorista(), tarvin->presidente()}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Car>(passenger->deathBehavior()));
        ASSERT_TRUE(passenger->reactionBehaviorList());
        EXPECT_EQ(passenger->reactionBehaviorList()->size(), 1u);
    }
    EXPECT_EQ(tarvin->presidente()->style(), 21);
    EXPECT_EQ(tarvin->motorista()->style(), 22);
    EXPECT_EQ(tarvin->targetLabel(), "PROTECT");
    EXPECT_EQ(*tarvin->specialTargetName(), "briefing_tarvin");
    EXPECT_EQ(tarvin->missionName()->size(), std::string("Corvell Plaza").size());
}

// The first frame cheers; the assassin's shot at eight seconds is the loss.
TEST_F(Level_TarvinTest, LeftAloneTheAssassinKillsThePresident) {
    auto tarvin = play();
    frames(1);
    EXPECT_TRUE(tarvin->playedCheer());
    ASSERT_FALSE(audio->tracks().empty());
    EXPECT_NE(lastTrack().find("crowd_cheer_3_maior"), std::string::npos);
    // The cheer plays once through and does not repeat.
    EXPECT_FALSE(audio->tracks().back().loop);
    while (tarvin->myResult == 0 && GameLogic::getGameTime() < 12) frames(1);
    EXPECT_EQ(tarvin->myResult, 11);
    EXPECT_GT(tarvin->timeOfResult(), 8.0);
    EXPECT_FALSE(tarvin->presidente()->isAlive());
    EXPECT_EQ(*tarvin->comment(), "The president was killed!");
    EXPECT_EQ(*tarvin->tipForGameResult(11), "Check the windows carefully to find him...");
}

// With a silenced scope a miss stirs nobody; the president's death does.
TEST_F(Level_TarvinTest, UnderASilencedScopeOnlyTheFirstDeathPanicsTheCrowd) {
    // The scope is picked when the mission starts, so the weapon has to be set before play.
    RecordsManager::sharedRecordsManager().setAim(3);
    auto tarvin = play();
    ASSERT_TRUE(GameLogic::getAim()->isSilenced());
    frames(60);
    shootAt({1.7f, 1.7f});
    EXPECT_EQ(tarvin->nShots(), 1);
    EXPECT_NEAR(carSpeed(*tarvin), -0.4f, 0.01f);
    // Measuring the speed has already run 12 frames since the shot, time enough for a panic to
    // have shown.
    EXPECT_FALSE(tarvin->playedPanic());
    EXPECT_NE(lastTrack().find("crowd_cheer"), std::string::npos);
    EXPECT_FALSE(anySpectatorReacted(*tarvin));
    while (tarvin->presidente()->isAlive() && GameLogic::getGameTime() < 12) frames(1);
    // The crowd answers a death in the mission's own frame logic, so one more frame may be needed
    // after he falls.
    frames(1);
    EXPECT_EQ(tarvin->nDead(), 1);
    EXPECT_TRUE(tarvin->playedPanic());
    EXPECT_NE(lastTrack().find("crowd_panic"), std::string::npos);
    // Panic triples the car's speed, from 0.4 to 1.2 to the left.
    EXPECT_NEAR(carSpeed(*tarvin), -1.2f, 0.01f);
    for (int g = 1; g <= 5; ++g)
        for (int l = 0; l < 5; ++l) EXPECT_TRUE(tarvin->spectator(g, l)->didReact()) << g << l;
    EXPECT_TRUE(tarvin->motorista()->didReact());
}

TEST_F(Level_TarvinTest, AnUnsilencedShotPanicsTheCrowdAtOnce) {
    auto tarvin = play();
    frames(30);
    // Taken before the shot as the base to compare with; the same car must be at -1.2 once the
    // crowd panics.
    EXPECT_NEAR(carSpeed(*tarvin), -0.4f, 0.01f);
    shootAt({1.7f, 1.7f});
    frames(1);
    EXPECT_TRUE(tarvin->playedPanic());
    EXPECT_NEAR(carSpeed(*tarvin), -1.2f, 0.01f);
}

// A pause stops the crowd's track; resumed, the crowd panics on, it does not cheer again.
TEST_F(Level_TarvinTest, APauseDuringThePanicResumesThePanic) {
    auto tarvin = play();
    frames(30);
    shootAt({1.7f, 1.7f});
    frames(2);
    ASSERT_EQ(tracksOf("crowd_panic"), 1u);
    // Counted before the pause, so that a cheer started by mistake on resuming would show as one
    // more.
    const size_t cheers = tracksOf("crowd_cheer");
    GameLogic::pause();
    // Pausing clears both flags along with the track, which lets the mission start a track again;
    // it must still remember that the crowd was in panic.
    EXPECT_FALSE(tarvin->playedPanic());
    EXPECT_FALSE(tarvin->playedCheer());
    EXPECT_FALSE(audio->isBackgroundPlaying());
    GameLogic::unpause();
    frames(2);
    // The second entry is the panic track started anew after the pause.
    EXPECT_EQ(tracksOf("crowd_panic"), 2u);
    EXPECT_EQ(tracksOf("crowd_cheer"), cheers);
    EXPECT_NE(lastTrack().find("crowd_panic"), std::string::npos);
}

// The crowd flees the president's death, but the dead stay where they fell
// (a spectator shot just before it, so the mission still runs when he dies).
TEST_F(Level_TarvinTest, TheFleeingCrowdLeavesItsDeadLying) {
    auto tarvin = play();
    while (GameLogic::getGameTime() < 7.9) frames(1);
    // Fired at about 7.9 s, just ahead of the assassin's shot. The result is already 8 here, but
    // play goes on until the result screen, long enough for the president to die too.
    shoot(tarvin->spectator(1, 0));
    EXPECT_EQ(tarvin->myResult, 8);
    while (tarvin->presidente()->isAlive() && screen.results.empty()) frames(1);
    ASSERT_FALSE(tarvin->presidente()->isAlive());
    // Gives the crowd time to react, so that the neighbour's flight and the dead spectator's
    // stillness are seen in the same panic.
    frames(2);
    EXPECT_FALSE(tarvin->spectator(1, 0)->isAlive());
    EXPECT_TRUE(tarvin->spectator(1, 1)->didReact());
}

TEST_F(Level_TarvinTest, TheResultScreenFollowsTheDriver) {
    {
        auto tarvin = play();
        EXPECT_EQ(tarvin->DT(), 3.0);  // at the start he is still off the right edge
        while (tarvin->presidente()->isAlive()) frames(1);
        // DT is worked out from the driver's state at the moment of asking, so it can change after
        // the result: 3.0 while he lives and has not left on the left side, 0.5 once he has.
        EXPECT_EQ(tarvin->DT(), 3.0);
        while (!tarvin->isOutOfBoundsLeft(tarvin->motorista())) {
            ASSERT_EQ(tarvin->DT(), 3.0) << GameLogic::getGameTime();
            frames(1);
        }
        EXPECT_EQ(tarvin->DT(), 0.5);
        GameLogic::termina(true);
    }
    auto tarvin = play();
    frames(10);
    shoot(tarvin->motorista());
    EXPECT_EQ(tarvin->myResult, 8);
    // A dead driver shortens the wait at once, though his car is nowhere near the left edge.
    EXPECT_EQ(tarvin->DT(), 0.5);
}

// Killing the assassin wins; the car rolls on after the result.
TEST_F(Level_TarvinTest, TheAssassinsDeathSavesThePresident) {
    auto tarvin = play();
    frames(60);
    shoot(tarvin->sniper());
    EXPECT_EQ(tarvin->myResult, 1);
    EXPECT_EQ(*tarvin->comment(), "You must be honoured!");
    const float carAt = tarvin->car()->getPos().x;
    while (screen.results.empty() && GameLogic::getGameTime() < 10) frames(1);
    EXPECT_EQ(screen.results, std::vector<int>{1});
    EXPECT_TRUE(tarvin->presidente()->isAlive());
    // Smaller x is further left, so the car kept moving while the result was held.
    EXPECT_LT(tarvin->car()->getPos().x, carAt);
}

TEST_F(Level_TarvinTest, TwoDeadBesidesThePassengersPayWhateverTheResult) {
    struct Case {
        std::vector<std::pair<int, int>> spectators;
        bool sniper, paid;
    };
    // One dead spectator is too few and two are enough. The assassin counts as well, so he and one
    // spectator also make two.
    const Case cases[] = {{{{1, 0}}, false, false}, {{{1, 0}, {2, 3}}, false, true}, {{{3, 2}}, true, true}};
    for (const Case& c : cases) {
        RecordsManager::sharedRecordsManager().reset();
        auto tarvin = play();
        setStars(1);
        frames(10);
        // He is shot before the spectators because the first result stands: the win stays 1
        // although an innocent dies right after. Without him the first spectator's death gives 8.
        if (c.sniper) shoot(tarvin->sniper());
        for (auto [g, l] : c.spectators) shoot(tarvin->spectator(g, l));
        frames(1);
        EXPECT_EQ(tarvin->hasAccomplishedAchievement(), c.paid) << c.spectators.size() << c.sniper;
        EXPECT_EQ(tarvin->myResult, c.sniper ? 1 : 8);
        GameLogic::termina(true);
    }
}

}  // namespace
}  // namespace qm
