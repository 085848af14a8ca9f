/*
 * Steps the standing and the seated gunman through time and checks when shots are counted, when
 * the victim dies and how it falls, and when the muzzle light shows. A test makes a gunman and
 * usually a victim, starts the shooting with didStart, then calls step, which moves the shared
 * game clock and the behaviour together. Sounds are counted by file path from the audio record,
 * which is cleared wherever a test needs a fresh count. The shooting shares ownership of its
 * victim, so it can still kill one that the level has dropped.
 */
#include "game/behaviors/Behavior_Shooting.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting_Sit.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/GameLogic.h"
#include "game/support/SoundManager.h"
#include "support/BehaviorScene.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class ShootingTest : public test::BehaviorSceneTest {
protected:
    // The length of a step, and so the precision to which a shot can be timed here; it is far
    // shorter than either cadence.
    static constexpr double kDt = 1.0 / 100;

    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"shooting", "killing_psicose", "shooting_osmark_killer", "hurt"});
        for (const char* file : {"revolver.wav", "psicose_woman.wav"}) test::writeToneWav(sounds / file, 0.1);
        SoundManager::setSoundFolders({sounds.path()});
        audio->clearRecord();
    }
    // A person standing about, who can be killed, falling backwards unless told otherwise.
    std::shared_ptr<Character> victimOfStyle(int32_t style) {
        auto character = person(style, {1, 0});
        auto stand = Behavior_Standing::atDirSize(Behavior::West, 0.3f);
        character->behaviorList() = {stand};
        character->setCurBehavior(stand);
        auto death = std::make_shared<Behavior_Death>();
        // Set explicitly, so that a victim who ends on its knees shows that the shooting changed
        // the mode.
        death->setMode(Behavior_Death::kModeFallback);
        character->setDeathBehavior(death);
        return character;
    }
    bool step(Behavior& behavior, Character& character) {
        // The clock moves before the behaviour runs, so the time passed in, the global time and
        // kDt agree.
        setGameTime(GameLogic::getGameTime() + kDt);
        return behavior.applyToCharacterDtCurTime(character, kDt, GameLogic::getGameTime());
    }
    int played(const std::string& file) const {
        int n = 0;
        for (const auto& effect : audio->effects())
            if (effect.path == (sounds / file).string()) ++n;
        return n;
    }

    test::TempDir sounds;
};

TEST_F(ShootingTest, RevolverFiresAtItsCadenceAndKillsOnTheNthShot) {
    struct Case {
        int32_t victimStyle;
        double cadence;
        int revolvers;  // reports heard up to the kill
    };
    // Sounds do not match shots one for one: with style 0 three shots go with a single report,
    // with style 23 two are heard.
    for (Case c : {Case{0, 0.65, 1}, Case{23, 0.585, 2}}) {
        SCOPED_TRACE(c.victimStyle);
        audio->clearRecord();
        auto gunman = person(0);
        auto victim = victimOfStyle(c.victimStyle);
        auto shooting = Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, victim, 3);
        shooting->didStart(*gunman);
        std::vector<double> shots;
        // Negative until the death is seen, so only the first frame that finds the victim dead is
        // recorded.
        double died = -1;
        // Two seconds are enough for the third shot, due at 1.3 s for a cadence of 0.65 and at
        // 1.17 s for 0.585.
        while (GameLogic::getGameTime() - shooting->startTime() < 2) {
            const int before = shooting->nShots;
            EXPECT_FALSE(step(*shooting, *gunman));
            EXPECT_LE(shooting->nShots - before, 1);  // at most one shot a frame
            if (shooting->nShots > before) shots.push_back(shooting->drawTimer());
            if (died < 0 && !victim->isAlive()) died = shooting->drawTimer();
        }
        ASSERT_GE(shots.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Shot i falls on the first step at or after i cadences: for i = 2 and 0.65 that is
            // between 1.30 s and 1.31 s. The 1e-9 absorbs rounding in the summed clock.
            EXPECT_GE(shots[i], i * c.cadence - 1e-9) << i;
            EXPECT_LT(shots[i], i * c.cadence + kDt + 1e-9) << i;
        }
        // Both values come from the same timer after the same step, so exact equality holds.
        EXPECT_EQ(died, shots[2]);  // on the frame of the third shot
        EXPECT_EQ(played("revolver.wav"), c.revolvers);
        // The knees, whatever fall the death was built with, for styles 17 and 23.
        EXPECT_EQ(std::static_pointer_cast<Behavior_Death>(victim->deathBehavior())->mode(),
                  c.victimStyle == 23 ? Behavior_Death::kModeKnees : Behavior_Death::kModeFallback);
    }
}

TEST_F(ShootingTest, NoShotOrOneShotToKillKillsOnTheFirstFrameAndAKneelingVictimKneels) {
    // A count of 0 acts like a count of 1: the first step already finds enough shots.
    for (auto [nShots, style] : {std::pair{0, 0}, {1, 17}}) {
        auto gunman = person(0);
        auto victim = victimOfStyle(style);
        auto shooting = Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::West, 0.3f, victim, nShots);
        shooting->didStart(*gunman);
        step(*shooting, *gunman);
        EXPECT_FALSE(victim->isAlive());
        EXPECT_EQ(std::static_pointer_cast<Behavior_Death>(victim->deathBehavior())->mode(),
                  style == 17 ? Behavior_Death::kModeKnees : Behavior_Death::kModeFallback);
        // A second death would restart the death behaviour 0.01 s later, which the comparison
        // after the next step would reveal.
        const double diedAt = victim->deathBehavior()->startTime();
        step(*shooting, *gunman);  // killing the dead again changes nothing
        EXPECT_EQ(victim->deathBehavior()->startTime(), diedAt);
    }
}

TEST_F(ShootingTest, MuzzleLightShowsBrieflyAfterEachShotButNeverForTheKnifeOrTheKiller) {
    for (int32_t style : {0, 16, 24}) {
        SCOPED_TRACE(style);
        audio->clearRecord();
        auto gunman = person(style, {0, 0}, 0.5f);
        // Without a victim nothing is killed, and the gunman goes through his shots undisturbed.
        auto shooting = Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::West, 0.5f, nullptr, 5);
        shooting->didStart(*gunman);
        // Checked before any step, so the sound has to come from didStart itself.
        EXPECT_EQ(played("revolver.wav"), style == 0 ? 1 : 0);
        EXPECT_EQ(played("psicose_woman.wav"), style == 16 ? 1 : 0);
        int lights = 0;
        while (shooting->drawTimer() < 1.5) {
            step(*shooting, *gunman);
            auto strips = drawn(*shooting, *gunman);
            ASSERT_FALSE(strips.empty());
            EXPECT_TRUE(mirrored(strips[0]));
            const bool light = strips.back().textureName == "hurt.png";
            if (light) {
                ++lights;
                EXPECT_LE(shooting->drawTimer() - shooting->shootLightStartTime, 0.05 + 1e-9);
                EXPECT_TRUE(mirrored(strips.back()));
            }
            // The light has to be there exactly while drawShot is set, and only for style 0; the
            // other two styles count shots without it.
            EXPECT_EQ(light, style == 0 && shooting->drawShot);
        }
        // Shots at 0, 0.65 and 1.3 s, the light on for about five frames after each.
        if (style == 0) {
            // Three shots with about five lit frames each make 15, with three either way for where
            // the steps fall.
            EXPECT_GE(lights, 12);
            EXPECT_LE(lights, 18);
        }
        EXPECT_EQ(shooting->nShots, 3);  // no victim: the gunman keeps shooting
    }
}

TEST_F(ShootingTest, MuzzleIsAheadOfTheGunmanOnEitherSide) {
    auto gunman = person(0, {1, 1}, 0.5f);
    auto shooting = Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::West, 0.5f, nullptr, 1);
    // The muzzle is not symmetrical: with a size of 0.5 it is 0.01 to the left when facing west
    // but 0.02 to the right when facing east.
    EXPECT_EQ(shooting->shotPosForCharacter(*gunman), (Point{0.99f, 1}));
    shooting->setDir(Behavior::East);
    EXPECT_EQ(shooting->shotPosForCharacter(*gunman), (Point{1.02f, 1}));
    // Scaled by the size 0.5: 0.07 * 0.5 across and 0.27 * 0.5 up, for the east facing set above.
    EXPECT_NEAR(shooting->dTargetPos().x, 0.035f, 1e-6);
    EXPECT_NEAR(shooting->dTargetPos().y, 0.135f, 1e-6);
}

TEST_F(ShootingTest, GunmanKeepsItsVictimWhenTheSceneLetsGoOfIt) {
    auto gunman = person(0);
    auto victim = victimOfStyle(0);
    // A weak pointer watches the victim without keeping it alive.
    std::weak_ptr<Character> watch = victim;
    level->addCharacter(victim);
    auto shooting = Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, victim, 2);
    // Both level lists and the test's own pointer are let go, leaving the shooting as the owner;
    // it was made before this, while the victim still existed.
    level->charactersList().clear();
    level->drawList().clear();
    victim.reset();
    shooting->didStart(*gunman);
    // A hundred steps are one second, past the second shot at 0.65 s that kills.
    for (int i = 0; i < 100; ++i) step(*shooting, *gunman);
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->isAlive());
}

TEST_F(ShootingTest, SeatedGunmansVictimDiesOnTheFirstFrameAfterOnePointTwoSeconds) {
    auto gunman = person(0);
    auto victim = victimOfStyle(0);
    auto sit = Behavior_Shooting_Sit::atDirSizeVictim(Behavior::East, 0.4f, victim);
    EXPECT_NEAR(sit->dTargetPos().x, 0.02f, 1e-6);
    EXPECT_NEAR(sit->dTargetPos().y, 0.144f, 1e-6);
    EXPECT_EQ(sit->name(), "shootingSit");
    EXPECT_EQ(sit->type(), 13);
    // The times given below are absolute; they equal the time since the start only because the
    // clock stands at 0 here.
    ASSERT_EQ(GameLogic::getGameTime(), 0);
    sit->didStart(*gunman);
    EXPECT_FALSE(sit->applyToCharacterDtCurTime(*gunman, kDt, 1.2));
    EXPECT_TRUE(victim->isAlive());
    // Exactly 1.2 s is not yet enough: the victim dies on the first step later than that.
    EXPECT_FALSE(sit->applyToCharacterDtCurTime(*gunman, kDt, 1.21));
    EXPECT_FALSE(victim->isAlive());
    EXPECT_TRUE(drawn(*sit, *gunman).empty());
    // Until a duration is set the steps return false; with 5 s the step at 5.01 reports the end.
    sit->setDuration(5);
    EXPECT_TRUE(sit->applyToCharacterDtCurTime(*gunman, kDt, 5.01));
    // A victim that has gone is left alone.
    auto gone = victimOfStyle(0);
    auto other = Behavior_Shooting_Sit::atDirSizeVictim(Behavior::West, 0.4f, gone);
    // The pointer is dropped before the start, and the step at 10 s, long after the moment of the
    // shot, has to pass quietly.
    gone.reset();
    other->didStart(*gunman);
    EXPECT_FALSE(other->applyToCharacterDtCurTime(*gunman, kDt, 10));
}

}  // namespace
}  // namespace qm
