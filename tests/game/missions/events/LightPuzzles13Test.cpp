// The light puzzles of chapter 13 and the two-lamp street that no slot holds:
// the TV antenna and the window, the gang's escapes, the bridge's lamp-out,
// the swinging spotlight and the second lamp that comes on by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/Human.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Light.h"
#include "game/missions/events/Level_Light2lamps.h"
#include "game/missions/events/Level_LightBridge.h"
#include "game/missions/events/Level_LightMovingHangar.h"
#include "game/missions/events/Level_LightSuperGang.h"
#include "game/missions/events/Level_LightTV.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class LightPuzzles13Test : public test::StoryMissionTest {
protected:
    static constexpr int32_t kSilencedScope = 3;
    template <class Script>
    std::shared_ptr<Script> play(int mission) {
        RecordsManager::sharedRecordsManager().setAim(kSilencedScope);
        auto level = StoryMissionTest::play<Script>(13, mission);
        setStars(1);
        frames(1);
        return level;
    }
    // The script no chapter slot holds, played in place of the chapter's first.
    std::shared_ptr<Level_Light2lamps> playNightmare() {
        RecordsManager::sharedRecordsManager().setAim(kSilencedScope);
        load(13, 1);
        auto nightmare = std::dynamic_pointer_cast<Level_Light2lamps>(LevelFactory::shared().create("Level_Light2lamps"));
        GameLogic::setLevel(nightmare);
        GameLogic::startGame();
        setStars(1);
        frames(1);
        return nightmare;
    }
    void setGameMode(int mode) {
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        ASSERT_EQ(GameLogic::getGameMode(), mode);
    }
    static void place(const std::shared_ptr<Character>& c, Point at) {
        c->setPos(at);
        c->updateTargetPos();
    }
    void playToResult(double seconds) {
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    static std::shared_ptr<Chapter> chapter() { return LevelManager::sharedLevelManager().curChapter(); }
};

// ---- Busy life --------------------------------------------------------------------

TEST_F(LightPuzzles13Test, TheManKilledBeforeTheAntennaWinsAndUnderFourSecondsPays) {
    auto tv = play<Level_LightTV>(1);
    ASSERT_TRUE(tv);
    shoot(tv->humanA());
    frames(1);
    EXPECT_EQ(tv->myResult, 1);
    EXPECT_EQ(tv->DT(), 3.0);
    EXPECT_TRUE(record().achievement_lightTV());
}

TEST_F(LightPuzzles13Test, ThreeWindowShotsAreAllowedTheFourthLoses) {
    auto tv = play<Level_LightTV>(1);
    for (int i = 0; i < 3; ++i) shootAt({0.9f + 0.1f * float(i), -0.3f});
    frames(1);
    EXPECT_EQ(tv->myResult, 0);
    EXPECT_EQ(tv->windowShots(), 3);
    shootAt({1.25f, -0.44f});
    frames(1);
    EXPECT_EQ(tv->myResult, 13);
    EXPECT_EQ(*tv->comment(), "We must be fast!");
    EXPECT_EQ(tv->DT(), 0.5);
}

// After the antenna the window may be shot at will; the marks are the last ten shots.
TEST_F(LightPuzzles13Test, AfterTheAntennaWindowShotsNeverLoseAndTheLastTenAreMarked) {
    auto tv = play<Level_LightTV>(1);
    shoot(tv->antena());
    frames(1);
    ASSERT_TRUE(tv->antennaJustShot());
    ASSERT_TRUE(tv->humanB());
    EXPECT_FALSE(tv->contains(tv->killList(), tv->humanA()));
    for (int i = 0; i < 12; ++i) shootAt({1.2f, -0.2f - 0.02f * float(i)});
    frames(1);
    EXPECT_EQ(tv->myResult, 0);
    EXPECT_EQ(tv->windowShots(), 12);
    // Shots 11 and 12 took the places of the first two.
    EXPECT_FLOAT_EQ(tv->posOfShot()[0].y, -0.2f - 0.02f * 10);
    EXPECT_FLOAT_EQ(tv->posOfShot()[1].y, -0.2f - 0.02f * 11);
    EXPECT_FLOAT_EQ(tv->posOfShot()[2].y, -0.2f - 0.02f * 2);
}

// The lamp and the antenna are props: no kill of any kind; the lamp only stops its layer.
TEST_F(LightPuzzles13Test, TheLampAndTheAntennaAreNoKills) {
    auto tv = play<Level_LightTV>(1);
    shoot(tv->poste());
    shoot(tv->antena());
    EXPECT_FALSE(tv->poste()->isAlive());
    EXPECT_EQ(chapter()->nKillsTarget() + chapter()->nKillsInnocent() + chapter()->nKillsClient(), 0);
    frames(1);
    EXPECT_EQ(tv->myResult, 0);
}

// Two seconds after the antenna he is still on his way to the window; the
// return test fires on his way back, west of 0.6.
TEST_F(LightPuzzles13Test, TheReturnFromTheWindowLosesOnlyOnTheWayBack) {
    auto tv = play<Level_LightTV>(1);
    shoot(tv->antena());
    frames(1);
    const double shotAt = GameLogic::getGameTime();
    playUntil(shotAt + 2.05);
    EXPECT_EQ(tv->myResult, 0);
    EXPECT_NEAR(tv->humanB()->pos().x, 0.75f, 0.02f);
    float furthest = 0;
    while (tv->myResult == 0 && GameLogic::getGameTime() < 30) {
        furthest = std::max(furthest, tv->humanB()->pos().x);
        frames(1);
    }
    EXPECT_EQ(tv->myResult, 13);
    EXPECT_NEAR(furthest, 1.0f, 0.01f);
    EXPECT_LT(tv->humanB()->pos().x, 0.6f);
    EXPECT_GT(GameLogic::getGameTime(), shotAt + 8);
}

TEST_F(LightPuzzles13Test, TheTvNoiseCyclesAndTheTrackFollowsTheAntenna) {
    const std::pair<double, int> noise[] = {{0, 1}, {0.3, 2}, {0.5, 3}, {0.7, 2}, {0.9, 1}, {1.05, 2}};
    for (const auto& [t, picture] : noise) EXPECT_EQ(Level_LightTV::noiseAt(t), picture) << t;

    auto tv = play<Level_LightTV>(1);
    auto lastTrack = [this] { return audio->tracks().empty() ? std::string() : audio->tracks().back().path; };
    EXPECT_NE(lastTrack().find("tv_ligada_2"), std::string::npos) << lastTrack();
    shoot(tv->antena());
    frames(1);
    EXPECT_NE(lastTrack().find("tv_hum"), std::string::npos) << lastTrack();
    // A pause and its return keep the track of the moment.
    tv->stopSound();
    tv->startSound();
    EXPECT_NE(lastTrack().find("tv_hum"), std::string::npos) << lastTrack();
}

// ---- Cyber Gang ---------------------------------------------------------------------

TEST_F(LightPuzzles13Test, AGangsterWhoRanOutLosesInBothGameModes) {
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        auto gang = play<Level_LightSuperGang>(2);
        ASSERT_TRUE(gang);
        setGameMode(mode);
        place(gang->target(0), {5, -0.8f});
        frames(1);
        EXPECT_EQ(gang->myResult, 15);
        EXPECT_EQ(*gang->comment(), "Targets have escaped!");
    }
}

TEST_F(LightPuzzles13Test, ThreeThenTwoPaysTheGangsAchievement) {
    struct Row {
        std::vector<std::vector<size_t>> shots;  // who stands together at each shot
        bool paid;
    };
    for (const Row& row : {Row{{{0, 2, 3}, {1, 4}}, true}, Row{{{0, 2, 3}, {1}, {4}}, false}}) {
        SCOPED_TRACE(row.shots.size());
        record().setAchievement_lightSuperGang(false);
        auto gang = play<Level_LightSuperGang>(2);
        bool first = true;
        for (const auto& together : row.shots) {
            for (size_t i : together) place(gang->target(i), {-1.0f, -0.8f});
            for (size_t i : together) gang->target(i)->mainTarget()->setPos(gang->target(together[0])->mainTarget()->getPos());
            shoot(gang->target(together[0]));
            if (first) {
                // Everybody notices the first kill: the two left run.
                for (size_t i : {1, 4}) EXPECT_TRUE(gang->target(i)->didReact()) << i;
                first = false;
            }
        }
        frames(2);
        ASSERT_EQ(gang->myResult, 1);
        EXPECT_EQ(record().achievement_lightSuperGang(), row.paid);
    }
}

// ---- Crossing the line ----------------------------------------------------------------

TEST_F(LightPuzzles13Test, WhileTheBridgeLampBurnsAnyKillAlarmsTheOthers) {
    auto bridge = play<Level_LightBridge>(3);
    ASSERT_TRUE(bridge);
    shoot(bridge->humanC());
    EXPECT_TRUE(bridge->humanA()->didReact());
    EXPECT_TRUE(bridge->humanB()->didReact());
}

// The lamp out with one man already dead: he stays dead where he lies; the
// living one gets up as a walker who sees humanA, unseen in the dark middle.
TEST_F(LightPuzzles13Test, TheBridgeLampOutReplacesOnlyTheLivingAndTheDarkHidesAKill) {
    auto bridge = play<Level_LightBridge>(3);
    const auto deadB = bridge->humanB(), oldC = bridge->humanC();
    place(deadB, {0.5f, -0.1f});  // in the dark beyond the lamp's reach: nobody sees him fall
    frames(1);
    shoot(deadB);
    EXPECT_FALSE(bridge->humanA()->didReact());
    shoot(bridge->lightB());
    frames(1);
    ASSERT_TRUE(bridge->lightBjustShot());
    EXPECT_EQ(bridge->humanB(), deadB);
    EXPECT_TRUE(bridge->contains(bridge->killList(), deadB));
    EXPECT_NE(bridge->humanC(), oldC);
    EXPECT_TRUE(bridge->humanC()->seesCharacter(bridge->humanA()));
    place(bridge->humanC(), {-0.5f, -0.1f});  // the dark middle now
    frames(1);
    EXPECT_FALSE(bridge->humanA()->seesCharacter(bridge->humanC()));
    shoot(bridge->humanC());
    EXPECT_FALSE(bridge->humanA()->didReact());
    shoot(bridge->humanA());
    frames(2);
    EXPECT_EQ(bridge->myResult, 1);
    EXPECT_FALSE(record().achievement_lightBridge());  // the lamp was shot
}

// ---- Lighthouse ---------------------------------------------------------------------------

TEST_F(LightPuzzles13Test, TheSpotlightSwingsOnTheGameClock) {
    struct Row {
        double t;
        float angle, xC;
    };
    for (const Row row : {Row{0, -55, -5.7067f}, Row{3, 0, 0}, Row{6, 55, 5.7067f}, Row{12, -55, -5.7067f}}) {
        SCOPED_TRACE(row.t);
        const float angle = Level_LightMovingHangar::angleAt(row.t);
        EXPECT_NEAR(angle, row.angle, 1e-4);
        EXPECT_NEAR(Level_LightMovingHangar::bandCentreFor(angle), row.xC, 1e-3);
    }
}

TEST_F(LightPuzzles13Test, TheBandsEdgesAreLit) {
    auto lighthouse = play<Level_LightMovingHangar>(4);
    ASSERT_TRUE(lighthouse);
    const auto& a = lighthouse->human(0);
    for (const float dx : {0.5f, -0.5f}) {
        a->setPos({lighthouse->xC() + dx, -0.9f});
        EXPECT_FALSE(lighthouse->isInDark(a)) << dx;
        a->setPos({lighthouse->xC() + dx * 1.01f, -0.9f});
        EXPECT_TRUE(lighthouse->isInDark(a)) << dx;
    }
}

// Killed in the dark at 5 s, a man alarms nobody, until the band comes back
// over his body: then every living one runs in that same frame.
TEST_F(LightPuzzles13Test, ABodyTheBandSweepsOverAlarmsTheLivingWithoutAShot) {
    auto lighthouse = play<Level_LightMovingHangar>(4);
    playUntil(5);
    shoot(lighthouse->human(3));
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(lighthouse->human(i)->didReact()) << i;
    while (lighthouse->isInDark(lighthouse->human(3)) && GameLogic::getGameTime() < 9) {
        for (size_t i = 0; i < 3; ++i) ASSERT_FALSE(lighthouse->human(i)->didReact()) << GameLogic::getGameTime();
        frames(1);
    }
    EXPECT_NEAR(GameLogic::getGameTime(), 7.95, 0.05);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(lighthouse->human(i)->didReact()) << i;
}

TEST_F(LightPuzzles13Test, AKillInTheBandAlarmsAtTheShot) {
    auto lighthouse = play<Level_LightMovingHangar>(4);
    playUntil(2.1);
    ASSERT_FALSE(lighthouse->isInDark(lighthouse->human(0)));
    shoot(lighthouse->human(0));
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(lighthouse->human(i)->didReact()) << i;
}

TEST_F(LightPuzzles13Test, FourKillsInTheDarkBeforeEightSecondsPay) {
    auto lighthouse = play<Level_LightMovingHangar>(4);
    playUntil(5);
    for (size_t i = 0; i < 4; ++i) {
        shoot(lighthouse->human(i));
        frames(1);
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(lighthouse->human(i)->isAlive());
    EXPECT_EQ(lighthouse->myResult, 1);
    frames(1);
    EXPECT_TRUE(record().achievement_lightMovingHangar());
    EXPECT_EQ(lighthouse->nShots(), 4);
}

// ---- Nightmare ------------------------------------------------------------------------------

TEST_F(LightPuzzles13Test, WithoutAShotTheStreetNeverEnds) {
    auto nightmare = playNightmare();
    ASSERT_TRUE(nightmare);
    playUntil(20);
    EXPECT_EQ(nightmare->myResult, 0);
    EXPECT_NEAR(nightmare->humanC()->pos().x, -0.3f, 1e-3);
    EXPECT_FALSE(nightmare->isInDark(nightmare->humanC()));
}

TEST_F(LightPuzzles13Test, LampAOutSendsTheLivingOffAndLampBComesOnLater) {
    for (const bool lampBShotFirst : {false, true}) {
        SCOPED_TRACE(lampBShotFirst);
        auto nightmare = playNightmare();
        playUntil(9);  // vandal C stands with the others
        if (lampBShotFirst) shoot(nightmare->lightB());
        const auto oldB = nightmare->humanB();
        shoot(nightmare->lightA());
        frames(1);
        ASSERT_TRUE(nightmare->lightAjustShot());
        EXPECT_NE(nightmare->humanB(), oldB);
        EXPECT_NEAR(nightmare->humanB()->pos().x, -0.35f, 0.01f);
        for (const auto& v : {nightmare->humanA(), nightmare->humanB(), nightmare->humanC()}) {
            EXPECT_FALSE(v->didReact());
            EXPECT_EQ(v->visionList(), nightmare->humanA()->visionList());  // one list for the successors
        }
        const double out = nightmare->timeLightAjustShot();
        playUntil(out + 1.45);
        EXPECT_FALSE(nightmare->lightBisON());
        playUntil(out + 1.55);
        EXPECT_EQ(nightmare->lightBisON(), !lampBShotFirst);
    }
}

// Nobody reacts to a vandal shot in darkness; once lamp B lights his body, they do.
TEST_F(LightPuzzles13Test, ABodyLitLaterByLampBAlarmsTheLiving) {
    auto nightmare = playNightmare();
    playUntil(9);
    shoot(nightmare->lightA());
    frames(1);
    place(nightmare->humanC(), {0.5f, -1.31f});
    frames(1);
    shoot(nightmare->humanC());
    frames(1);
    EXPECT_FALSE(nightmare->humanA()->didReact());
    EXPECT_FALSE(nightmare->humanB()->didReact());
    playUntil(nightmare->timeLightAjustShot() + 1.6);
    EXPECT_TRUE(nightmare->humanA()->didReact());
    EXPECT_TRUE(nightmare->humanB()->didReact());
}

TEST_F(LightPuzzles13Test, NightmareFourShotsPayFiveDoNot) {
    for (const bool shootLampB : {false, true}) {
        SCOPED_TRACE(shootLampB);
        record().setAchievement_light2lamps(false);
        auto nightmare = playNightmare();
        playUntil(9);
        if (shootLampB) shoot(nightmare->lightB());
        shoot(nightmare->lightA());
        frames(1);
        // The three walk off east through the dark; shot there, nobody sees.
        for (const auto& v : {nightmare->humanA(), nightmare->humanB(), nightmare->humanC()}) {
            shoot(v);
            frames(1);
        }
        frames(1);
        ASSERT_EQ(nightmare->myResult, 1);
        EXPECT_EQ(nightmare->nShots(), shootLampB ? 5 : 4);
        EXPECT_EQ(record().achievement_light2lamps(), !shootLampB);
    }
}

TEST_F(LightPuzzles13Test, LampBsGlowPulses) {
    EXPECT_FLOAT_EQ(Level_Light2lamps::glowAlphaAt(0.8), 0.4f);
    EXPECT_FLOAT_EQ(Level_Light2lamps::glowAlphaAt(0.0), 0.1f);
    EXPECT_NEAR(Level_Light2lamps::glowAlphaAt(0.8 + 0.4), 0.25f, 1e-4);  // g = 0.4, on the slope
}

}  // namespace
}  // namespace qm
