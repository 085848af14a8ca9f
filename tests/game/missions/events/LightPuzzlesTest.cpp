// The light puzzles of chapter 12: the fade, who reacts to what in the dark
// and in the light, the lamps, and each mission's own rules and achievement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Light.h"
#include "game/missions/events/Level_LightCorner.h"
#include "game/missions/events/Level_LightHangar.h"
#include "game/missions/events/Level_LightHotel.h"
#include "game/missions/events/Level_LightTutorial.h"
#include "game/missions/events/LightPuzzleForm.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class LightPuzzlesTest : public test::StoryMissionTest {
protected:
    // Played with the silenced scope unless another weapon is equipped first.
    static constexpr int32_t kSilencedScope = 3, kNormalScope = 0;
    template <class Script>
    std::shared_ptr<Script> play(int mission, int32_t weapon = kSilencedScope) {
        RecordsManager::sharedRecordsManager().setAim(weapon);
        auto level = StoryMissionTest::play<Script>(12, mission);
        setStars(1);
        frames(1);
        return level;
    }
    size_t sounds(const std::string& name) const {
        size_t n = 0;
        for (const auto& t : audio->effects()) n += t.path.find(name) != std::string::npos;
        return n;
    }
    static int32_t kills() { return LevelManager::sharedLevelManager().curChapter()->nKillsTarget(); }
    // A point of the scene where nobody stands.
    static constexpr Point kNowhere{0.0f, 1.2f};
};

// ---- the fade -------------------------------------------------------------

TEST_F(LightPuzzlesTest, TheFadeTakes34StepsAndTurnsBackWhereItStands) {
    std::vector<float> down;
    for (float f = 1.0f; f > 0.0f;) down.push_back(f = LightPuzzleForm::nextFade(f, true));
    ASSERT_EQ(down.size(), 34u);
    EXPECT_NEAR(down[0], 0.97f, 1e-6);
    EXPECT_NEAR(down[32], 0.01f, 1e-5);
    EXPECT_EQ(down[33], 0.0f);
    EXPECT_EQ(LightPuzzleForm::nextFade(0.0f, true), 0.0f);

    // Through the mission: night vision from game time 0, switched off after ten frames.
    auto tutorial = play<Level_LightTutorial>(1);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->fadeout_value(), 1.0f);
    LevelManager::sharedLevelManager().toggleNightVision();
    frames(10);
    EXPECT_NEAR(tutorial->fadeout_value(), 0.70f, 1e-5);
    LevelManager::sharedLevelManager().toggleNightVision();
    frames(1);
    EXPECT_NEAR(tutorial->fadeout_value(), 0.73f, 1e-5);
    frames(9);
    EXPECT_EQ(tutorial->fadeout_value(), 1.0f);
}

// ---- who reacts -----------------------------------------------------------

// The tutorial both ways, with night vision on and off: the switch changes no list.
TEST_F(LightPuzzlesTest, TheTutorialByKillOrderWithNightVisionOnOrOff) {
    struct Row {
        bool nightVision;
        bool litOneFirst;
    };
    for (const Row row : {Row{false, false}, Row{true, false}, Row{false, true}, Row{true, true}}) {
        SCOPED_TRACE(testing::Message() << "night vision " << row.nightVision << ", lit one first " << row.litOneFirst);
        auto tutorial = play<Level_LightTutorial>(1);
        ASSERT_TRUE(tutorial);
        ASSERT_TRUE(GameLogic::getAim()->isSilenced());
        if (row.nightVision) LevelManager::sharedLevelManager().toggleNightVision();
        frames(1);
        const auto listA = tutorial->humanA()->visionList(), listB = tutorial->humanB()->visionList();
        const auto first = row.litOneFirst ? tutorial->humanA() : tutorial->humanB();
        const auto second = row.litOneFirst ? tutorial->humanB() : tutorial->humanA();
        shoot(first);
        frames(1);
        EXPECT_EQ(second->didReact(), row.litOneFirst);  // only the watcher saw his man fall
        EXPECT_EQ(tutorial->humanA()->visionList(), listA);
        EXPECT_EQ(tutorial->humanB()->visionList(), listB);
        ASSERT_EQ(listA->size(), 0u);
        ASSERT_EQ(listB->size(), 1u);
        shoot(second);
        frames(1);
        EXPECT_EQ(tutorial->myResult, 1);
        EXPECT_EQ(tutorial->turnedNightVisionOn(), row.nightVision);
        EXPECT_EQ(*tutorial->tipForGameResult(13), row.nightVision
                                                      ? "If you kill someone in the dark, nobody reacts."
                                                      : "Click the green button to activate Night Vision.");
    }
}

TEST_F(LightPuzzlesTest, TheWatcherWhoSawTheBodyRunsOutAndTheTutorialIsLost) {
    auto tutorial = play<Level_LightTutorial>(1);
    shoot(tutorial->humanA());
    playUntil(5);
    EXPECT_EQ(tutorial->myResult, 13);
    EXPECT_EQ(*tutorial->comment(), "You let the targets run away!");
    EXPECT_EQ(*tutorial->tipForGameResult(13), "Click the green button to activate Night Vision.");
}

TEST_F(LightPuzzlesTest, TheTutorialsAchievementNeedsAWinBeforeFourSeconds) {
    for (const double at : {3.9, 4.0}) {
        SCOPED_TRACE(at);
        RecordsManager::sharedRecordsManager().setAchievement_lightTutorial(false);
        auto tutorial = play<Level_LightTutorial>(1);
        while (GameLogic::getGameTime() + kFrame / 2 < at) frames(1);
        shoot(tutorial->humanB());
        shoot(tutorial->humanA());
        frames(2);
        ASSERT_EQ(tutorial->myResult, 1);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_lightTutorial(), at < 4.0);
    }
}

// A body that comes into someone's sight later alarms him at the next shot, even a miss.
TEST_F(LightPuzzlesTest, ABodyEnteringAListAlarmsAtTheNextShot) {
    auto tutorial = play<Level_LightTutorial>(1);
    shoot(tutorial->humanB());
    frames(1);
    EXPECT_FALSE(tutorial->humanA()->didReact());
    tutorial->humanA()->addCharacterToVisionList(tutorial->humanB());
    frames(1);
    EXPECT_FALSE(tutorial->humanA()->didReact());
    shootAt(kNowhere);
    EXPECT_TRUE(tutorial->humanA()->didReact());
}

// Without a silencer (a scope that cannot be silenced and is not from the
// start) every shot, a miss too, sets every living one running.
TEST_F(LightPuzzlesTest, AnUnsilencedScopeAlarmsEverybodyAtAMiss) {
    auto hangar = play<Level_LightHangar>(2, kNormalScope);
    ASSERT_TRUE(hangar);
    ASSERT_FALSE(GameLogic::getAim()->isSilenced());
    shootAt(kNowhere);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(hangar->human(i)->didReact()) << i;
}

// ---- Dark Side --------------------------------------------------------------

TEST_F(LightPuzzlesTest, TheHangarLampFlickers) {
    EXPECT_FLOAT_EQ(Level_LightHangar::lightEffectAlpha(0.4), 1.0f);
    EXPECT_NEAR(Level_LightHangar::lightEffectAlpha(0.2), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(Level_LightHangar::lightEffectAlpha(0.0), 0.2f);
    EXPECT_NEAR(Level_LightHangar::lightEffectAlpha(1.0), 0.6f, 1e-5);  // 0.2 into the next 0.8 s
}

TEST_F(LightPuzzlesTest, UnderTheHangarLampAnyKillSendsTheRestRunning) {
    auto hangar = play<Level_LightHangar>(2);
    shoot(hangar->human(3));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(hangar->human(i)->didReact()) << i;
}

// The lamp first: it alarms nobody and counts as no kill; then nobody sees anybody.
TEST_F(LightPuzzlesTest, TheHangarWonInFourShotsInTheDark) {
    auto hangar = play<Level_LightHangar>(2);
    shoot(hangar->lightA());
    EXPECT_FALSE(hangar->lightA()->isAlive());
    EXPECT_EQ(kills(), 0);
    frames(1);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(hangar->human(i)->didReact()) << i;
        ASSERT_TRUE(hangar->human(i)->visionList());
        EXPECT_EQ(hangar->human(i)->visionList(), hangar->human(0)->visionList());
    }
    // The walker passing the one who stands: one shot for both.
    hangar->human(3)->mainTarget()->setPos(hangar->human(2)->mainTarget()->getPos());
    shoot(hangar->human(2));
    EXPECT_EQ(kills(), 2);
    shoot(hangar->human(0));
    frames(1);
    shoot(hangar->human(1));
    frames(2);
    EXPECT_FALSE(hangar->human(1)->didReact());
    EXPECT_EQ(hangar->myResult, 1);
    EXPECT_EQ(hangar->nShots(), 4);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_lightHangar());
}

// A shot that puts the lamp out and kills the one under it counts one kill.
TEST_F(LightPuzzlesTest, ALampAndAPersonInOneShotCountOneKill) {
    auto hangar = play<Level_LightHangar>(2);
    const Point lamp = hangar->lightA()->mainTarget()->getPos();
    hangar->human(2)->setPos(lamp);
    hangar->human(2)->updateTargetPosWithDPos({0, 0});
    shoot(hangar->lightA());
    EXPECT_FALSE(hangar->lightA()->isAlive());
    EXPECT_FALSE(hangar->human(2)->isAlive());
    EXPECT_EQ(kills(), 1);
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter()->nKillsInnocent(), 0);  // the lamp is nobody
    EXPECT_EQ(sounds("lampada_4"), 1u);
}

// ---- Fake Charity -----------------------------------------------------------

TEST_F(LightPuzzlesTest, TheLobbyWalkerAlarmsByWhereHeFalls) {
    struct Row {
        float x;
        bool alarms;
    };
    for (const Row row : {Row{-0.5f, true}, Row{0.5f, false}}) {
        SCOPED_TRACE(row.x);
        auto hotel = play<Level_LightHotel>(3);
        ASSERT_TRUE(hotel);
        hotel->humanC()->setPos({row.x, -1.31f});
        hotel->humanC()->updateTargetPos();
        frames(1);
        shoot(hotel->humanC());
        for (const auto& other : {hotel->humanA(), hotel->humanB(), hotel->humanD()})
            EXPECT_EQ(other->didReact(), row.alarms);
    }
}

TEST_F(LightPuzzlesTest, NoLobbyEscapeCountsBeforeTwoSeconds) {
    auto hotel = play<Level_LightHotel>(3);
    hotel->humanD()->setPos({5, -1.25f});
    hotel->humanD()->updateTargetPos();
    while (GameLogic::getGameTime() + kFrame / 2 < 2.0) {
        frames(1);
        hotel->humanD()->setPos({5, -1.25f});
        hotel->humanD()->updateTargetPos();
        ASSERT_EQ(hotel->myResult, 0) << GameLogic::getGameTime();
    }
    frames(2);
    EXPECT_EQ(hotel->myResult, 13);
}

// The lamp out: a living talker gets up as a walker; a dead one stays dead where he lies.
TEST_F(LightPuzzlesTest, TheLobbyLampOutReplacesOnlyTheLiving) {
    auto hotel = play<Level_LightHotel>(3);
    const auto deadA = hotel->humanA(), oldB = hotel->humanB();
    shoot(deadA);
    shoot(hotel->lightA());
    frames(1);
    ASSERT_TRUE(hotel->lightAjustShot());
    EXPECT_EQ(hotel->humanA(), deadA);
    EXPECT_FALSE(hotel->humanA()->isAlive());
    EXPECT_TRUE(hotel->contains(hotel->killList(), deadA));
    EXPECT_TRUE(hotel->contains(hotel->charactersList(), deadA));
    EXPECT_NE(hotel->humanB(), oldB);
    EXPECT_TRUE(hotel->humanB()->isAlive());
    EXPECT_FALSE(hotel->contains(hotel->killList(), oldB));
    EXPECT_TRUE(hotel->humanB()->seesCharacter(hotel->humanD()));
    const float x0 = hotel->humanB()->pos().x;
    frames(60);
    EXPECT_GT(hotel->humanB()->pos().x, x0 + 0.2f);  // walking east
}

TEST_F(LightPuzzlesTest, TheLobbyAchievementTakesExactlyThreeShots) {
    for (const bool stacked : {true, false}) {
        SCOPED_TRACE(stacked);
        RecordsManager::sharedRecordsManager().setAchievement_lightHotel(false);
        auto hotel = play<Level_LightHotel>(3);
        // Two in one shot (when they stand on one spot), then one shot each.
        if (stacked) {
            hotel->humanB()->setPos(hotel->humanA()->pos());
            hotel->humanB()->updateTargetPos();
        }
        for (const auto& h : {hotel->humanA(), hotel->humanB(), hotel->humanC(), hotel->humanD()})
            if (h->isAlive()) shoot(h);
        frames(2);
        ASSERT_EQ(hotel->myResult, 1);
        EXPECT_EQ(hotel->nShots(), stacked ? 3 : 4);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_lightHotel(), stacked);
    }
}

// ---- Bohemia ------------------------------------------------------------------

TEST_F(LightPuzzlesTest, TheNeonBlinksBySecondsAndBuzzesWhenItLightsAgain) {
    auto corner = play<Level_LightCorner>(4);
    ASSERT_TRUE(corner);
    EXPECT_TRUE(Level_LightCorner::neonLitAt(0.5));
    EXPECT_FALSE(Level_LightCorner::neonLitAt(1.5));
    EXPECT_TRUE(Level_LightCorner::neonLitAt(2.0));
    EXPECT_FALSE(Level_LightCorner::neonLitAt(3.99));
    std::vector<int> buzzAt;
    size_t heard = sounds("neon");
    while (GameLogic::getGameTime() < 6.5) {
        frames(1);
        if (sounds("neon") != heard) {
            heard = sounds("neon");
            buzzAt.push_back(int(GameLogic::getGameTime()));
        }
    }
    EXPECT_EQ(buzzAt, (std::vector<int>{2, 4, 6}));
}

TEST_F(LightPuzzlesTest, BohemiasAchievementAllowsNightVisionSwitchedOnOnce) {
    struct Row {
        int switches;
        int32_t state;
        bool paid;
    };
    for (const Row row : {Row{0, 0, true}, Row{1, 1, true}, Row{3, 2, false}}) {
        SCOPED_TRACE(row.switches);
        RecordsManager::sharedRecordsManager().setAchievement_lightCorner(false);
        auto corner = play<Level_LightCorner>(4);
        for (int i = 0; i < row.switches; ++i) {
            LevelManager::sharedLevelManager().toggleNightVision();
            frames(1);
        }
        EXPECT_EQ(corner->nightVisionSwitch(), row.state);
        // The one in the dark first alarms nobody; then the watching pair together.
        shoot(corner->humanA());
        EXPECT_FALSE(corner->humanB()->didReact());
        EXPECT_FALSE(corner->humanC()->didReact());
        shoot(corner->humanC());
        EXPECT_TRUE(corner->humanB()->didReact());
        shoot(corner->humanB());
        frames(2);
        ASSERT_EQ(corner->myResult, 1);
        EXPECT_EQ(RecordsManager::sharedRecordsManager().achievement_lightCorner(), row.paid);
    }
}

// ---- the start ------------------------------------------------------------------

// Making a script (the achievement lists, the unlock rules) leaves the record alone; starting the tutorial takes
// down the chapter's tag and sends its first-play event once.
TEST_F(LightPuzzlesTest, OnlyTheTutorialsStartClearsTheChaptersTag) {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    ASSERT_TRUE(record.shouldShowTag12());
    { Level_LightTutorial made; }
    EXPECT_TRUE(record.shouldShowTag12());
    EXPECT_FALSE(record.alreadyPlayed_lightTutorial());
    play<Level_LightTutorial>(1);
    EXPECT_FALSE(record.shouldShowTag12());
    EXPECT_TRUE(record.alreadyPlayed_lightTutorial());
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jogou 1a vez fase LightTutorial"), 1);
    EXPECT_TRUE(GameLogic::getLevel()->shouldShowNightVisionButton());
    EXPECT_EQ(screen.hidden[HudOutlet::bt_nightVision], false);
}

}  // namespace
}  // namespace qm
