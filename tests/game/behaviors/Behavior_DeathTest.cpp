/*
 * Kills characters of various styles at chosen game times and checks what their deaths draw at
 * chosen moments afterwards: fall, burst, pool of blood, wall splash and rocket blast. The strips
 * are compared in drawing order, so the tests also fix what lies on top of what. The pool waits
 * until a drawn frame has reached the end of the fall, so several tests draw a late frame first
 * and look at the next one. Clock, level and weapon are shared state that the tests set before the
 * kill.
 */
#include "game/behaviors/Behavior_Death.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death_Car.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// This level kind and the duel below are the two in which the rocket blast is expected to stay
// away, even with the right weapon.
struct MassiveLevel : test::SceneLevel {
    bool isMassiveKillMission() const override { return true; }
};
struct DuelLevel : test::SceneLevel {
    bool isMultiplayer() const override { return true; }
};
// Stands for the jump to the ground, known by its kind.
struct LyingDown : Behavior {
    int32_t type() const override { return kTypeJumpingGround; }
};

// Kills a character at a given game time and then samples single frames of the death, with clock
// values counted from the death's own start.
class DeathTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"dying_knees", "dying_fallback", "blood_ground", "blood_ground_nightvision", "hurt",
                   "rocket_explosion", "dying_fallback_police", "dying_knees_police", "dying_coelho", "CAR_dying",
                   "dying_president", "dying_grinch"});
    }
    // A character of this style walking in dir, then killed at game time t with this death.
    std::shared_ptr<Character> killed(std::shared_ptr<Behavior_Death> death, int32_t style, int32_t dir, double t,
                                      Point pos = {1, 1}, float size = 0.4f) {
        auto character = person(style, pos, size);
        // Origin and destination are the same point, so the walk supplies a direction and no
        // distance.
        auto walk = Behavior_Walking::atDirSizeSpeedOriginDestination(dir, size, 1, pos, pos);
        character->behaviorList() = {walk};
        character->setCurBehavior(walk);
        character->setDeathBehavior(death);
        // The walk has to be current and the clock set before die(), because the death takes its
        // direction and its start time at that moment.
        setGameTime(t);
        character->die();
        return character;
    }
    // The strips of one frame at the death's clock value.
    std::vector<GraphicsCall> at(Behavior_Death& death, Character& character, double clock) {
        // Drawing is not free of effects: the frame that reaches the end of the fall records it in
        // the death. The order of calls to at() therefore matters, and some tests call it for that
        // effect and ignore the strips.
        setGameTime(death.startTime() + clock);
        return drawn(death, character);
    }
    static std::vector<std::string> textures(const std::vector<GraphicsCall>& strips) {
        std::vector<std::string> names;
        // Keeps the drawing order, so an earlier name lies beneath a later one.
        for (const auto& s : strips) names.push_back(s.textureName);
        return names;
    }
};

TEST_F(DeathTest, DefaultDeathFallsEitherWayAboutHalfTheTime) {
    int knees = 0;
    for (int i = 0; i < 400; ++i) {
        Behavior_Death death;
        ASSERT_TRUE(death.mode() == 0 || death.mode() == 1);
        knees += death.mode() == 0;
        EXPECT_TRUE(death.shouldSpillBloodGround());
        EXPECT_FALSE(death.shouldSpillBloodWall());
        EXPECT_FALSE(death.shouldBeNightVision());
        EXPECT_EQ(death.duration(), -1);
        EXPECT_EQ(death.timeToDisappear(), -1);
    }
    // With even chances 400 deaths give 200 knee falls on average with a standard deviation of 10,
    // so the limits of 150 and 250 lie five deviations away and chance alone will hardly ever
    // cross them.
    EXPECT_GT(knees, 150);
    EXPECT_LT(knees, 250);
    Behavior_Death death;
    EXPECT_EQ(death.name(), "dead");
    EXPECT_EQ(death.type(), 4);
    death.initWithOffsetForDeathMode({0.1f, 0.2f}, 7);
    // The mode is stored as given, even one that has no drawing of its own.
    EXPECT_EQ(death.mode(), 7);
    EXPECT_EQ(death.offset(), (Point{0.1f, 0.2f}));
}

TEST_F(DeathTest, BodyFallsTheWayTheCharacterFacedAndNeverEnds) {
    auto death = std::make_shared<Behavior_Death>();
    death->setMode(Behavior_Death::kModeKnees);
    auto character = killed(death, 0, Behavior::West, 2);
    EXPECT_FALSE(character->isAlive());
    // The direction comes from the walk that was current when he was killed; the test never sets
    // it on the death.
    EXPECT_EQ(death->dir(), Behavior::West);
    EXPECT_TRUE(death->invX());
    EXPECT_FALSE(death->applyToCharacterDtCurTime(*character, 0.05, 1e6));
    auto strips = at(*death, *character, 0.5);
    ASSERT_FALSE(strips.empty());
    EXPECT_EQ(strips[0].textureName, "dying_knees.png");
    EXPECT_TRUE(mirrored(strips[0]));
}

TEST_F(DeathTest, ABodyKilledAtGameTimeZeroIsDrawnOneNeverShotIsNot) {
    auto death = std::make_shared<Behavior_Death>();
    auto character = person(0, {1, 1});
    character->setDeathBehavior(death);
    EXPECT_EQ(GameLogic::getGameTime(), 0);
    character->die();
    // A shoot time of 0 is a real shot, so zero cannot serve as the sign of a target that was
    // never hit. The same death drawn for a character who was not shot shows nothing.
    EXPECT_EQ(character->mainTarget()->shootTime(), 0);
    EXPECT_FALSE(drawn(*death, *character).empty());
    auto neverShot = person(0);
    EXPECT_TRUE(drawn(*death, *neverShot).empty());
}

TEST_F(DeathTest, SequenceIsFallThenPoolFromTheFrameAfterTheFallWithBurstFirst) {
    auto death = std::make_shared<Behavior_Death>();
    death->setMode(Behavior_Death::kModeKnees);
    auto character = killed(death, 0, Behavior::East, 1);
    // The burst shows with the body for 0.1375 s only.
    EXPECT_EQ(textures(at(*death, *character, 0.05)), (std::vector<std::string>{"dying_knees.png", "hurt.png"}));
    EXPECT_EQ(textures(at(*death, *character, 0.13)), (std::vector<std::string>{"dying_knees.png", "hurt.png"}));
    // The burst's 0.1375 s equals three fall frames of 0.0458333 s, so 0.13 is still inside and
    // 0.14 already outside.
    EXPECT_EQ(textures(at(*death, *character, 0.14)), (std::vector<std::string>{"dying_knees.png"}));
    // The plain knee fall shows 46 frames of 0.0458333 s (2.1083 s), then holds its last frame.
    auto fall = at(*death, *character, 2.10);
    ASSERT_EQ(fall.size(), 1u);
    // 2.10 divided by 0.0458333 is 45.8, which is index 45, the last of the 46 frames, with the
    // fall not yet over.
    EXPECT_EQ(frameOf(fall[0], "tc_dying_knees", 46), 45);
    // A negative value means that the end of the fall has not been recorded yet.
    EXPECT_LT(death->timeDeathAnimationFinished(), 0);
    // The frame that reaches the end of the fall stamps it; the pool starts on the next frame.
    EXPECT_EQ(textures(at(*death, *character, 2.15)), (std::vector<std::string>{"dying_knees.png"}));
    const double fellAt = death->timeDeathAnimationFinished();
    // The stamp is the clock of the frame that noticed the end, 2.15, and not the exact 2.1083. It
    // counts from the death's start: the game time at that moment is 3.15.
    EXPECT_NEAR(fellAt, 2.15, 1e-5);
    auto withPool = at(*death, *character, 2.20);
    // The pool comes first in the list because it lies under the body.
    ASSERT_EQ(textures(withPool), (std::vector<std::string>{"blood_ground.png", "dying_knees.png"}));
    EXPECT_EQ(frameOf(withPool[0], "tc_blood_ground", 34), 1);  // 0.05 s into the pool's 0.0320833 s frames
    EXPECT_EQ(frameOf(withPool[1], "tc_dying_knees", 46), 45);
    // Set once: later frames keep the first end.
    at(*death, *character, 2.8);
    EXPECT_EQ(death->timeDeathAnimationFinished(), fellAt);
    // The pool is complete 1.0908 s after the fall and stays.
    auto later = at(*death, *character, fellAt + 1.2);
    // 1.2 s is more than the pool's 34 frames of 0.0320833 s, so it rests at index 33.
    EXPECT_EQ(frameOf(later[0], "tc_blood_ground", 34), 33);
}

TEST_F(DeathTest, PoolLiesByTheFallAndMirrorsByDirectionAndMode) {
    struct Case {
        int32_t mode;
        int32_t dir;
        float dx, dy;  // times the size
        bool mirrored;
    };
    // The offsets scale with the character: for the first row at size 0.4, -0.16 and -0.26 become
    // -0.064 and -0.104, which puts the pool at (0.936, 0.896). The two modes mirror it in
    // opposite ways, the knee fall when facing west and the backward fall when facing east.
    for (Case c : {Case{0, Behavior::West, -0.16f, -0.26f, true}, Case{0, Behavior::East, 0.16f, -0.26f, false},
                   Case{1, Behavior::West, 0, -0.25f, false}, Case{1, Behavior::East, 0, -0.25f, true}}) {
        auto death = std::make_shared<Behavior_Death>();
        death->setMode(c.mode);
        auto character = killed(death, 0, c.dir, 1, {1, 1}, 0.4f);
        const Point pool = death->bloodGroundPos(*character);
        EXPECT_NEAR(pool.x, 1 + c.dx * 0.4f, 1e-6);
        EXPECT_NEAR(pool.y, 1 + c.dy * 0.4f, 1e-6);
        EXPECT_EQ(death->invXBloodGround(), c.mirrored);
        // This frame is drawn to record the end of the fall; the pool appears in the next one.
        at(*death, *character, 3);  // the fall is over
        auto strips = at(*death, *character, 3.05);
        ASSERT_EQ(strips[0].textureName, "blood_ground.png");
        EXPECT_EQ(mirrored(strips[0]), c.mirrored) << c.mode << " " << c.dir;
        EXPECT_NEAR(centreX(strips[0]), pool.x, 1e-5);
        // The body falls backwards mirrored as the character faced.
        EXPECT_EQ(mirrored(strips[1]), c.dir == Behavior::West);
    }
}

TEST_F(DeathTest, WallSplashNightVisionAndNoGroundBlood) {
    auto death = std::make_shared<Behavior_Death>();
    death->setMode(Behavior_Death::kModeFallback);
    death->setShouldSpillBloodWall(true);
    death->setShouldBeNightVision(true);
    auto character = killed(death, 7, Behavior::East, 1);
    auto first = at(*death, *character, 0.2);
    // The wall splash uses the same sheet as the burst but is drawn first, behind the body. At 0.2
    // s the burst would already be over, so the one hurt strip is the splash.
    EXPECT_EQ(textures(first), (std::vector<std::string>{"hurt.png", "dying_fallback_police.png"}));
    EXPECT_NEAR(width(first[0]), 0.2f, 1e-6);  // half the character's size
    EXPECT_EQ(frameOf(first[0], "tc_hurt_blood_wall", 2), 1);  // the last frame stays
    // Records the end of the fall, without which the next frame would have no pool.
    at(*death, *character, 2);
    EXPECT_EQ(textures(at(*death, *character, 2.05)),
              (std::vector<std::string>{"hurt.png", "blood_ground_nightvision.png", "dying_fallback_police.png"}));
    // The setting is read at each drawing, so a pool already on the ground disappears with the
    // next frame.
    death->setShouldSpillBloodGround(false);
    EXPECT_EQ(textures(at(*death, *character, 2.1)),
              (std::vector<std::string>{"hurt.png", "dying_fallback_police.png"}));
}

TEST_F(DeathTest, NoBurstForABodyThatWasLyingOnTheGround) {
    auto death = std::make_shared<Behavior_Death>();
    death->setMode(Behavior_Death::kModeKnees);
    auto character = person(0, {1, 1});
    auto lying = std::make_shared<LyingDown>();
    character->setCurBehavior(lying);
    character->setDeathBehavior(death);
    setGameTime(1);
    character->die();
    // At 0.05 s a character killed while walking would still show the burst, so its absence here
    // comes from the behaviour he was in when he died.
    EXPECT_EQ(textures(at(*death, *character, 0.05)), (std::vector<std::string>{"dying_knees.png"}));
}

TEST_F(DeathTest, RocketExplosionOnlyWithTheRocketLauncherOutsideMassiveAndDuelLevels) {
    struct Case {
        int32_t weapon;
        int levelKind;  // 0 plain, 1 massive kills, 2 duel
        bool explosion;
    };
    for (Case c : {Case{10, 0, true}, Case{0, 0, false}, Case{9, 0, false}, Case{10, 1, false}, Case{10, 2, false}}) {
        std::shared_ptr<test::SceneLevel> scene;
        if (c.levelKind == 1) scene = std::make_shared<MassiveLevel>();
        if (c.levelKind == 2) scene = std::make_shared<DuelLevel>();
        // The level and the weapon are in place before the kill, and the plain case keeps the
        // fixture's own level.
        if (scene) LevelManager::sharedLevelManager().setCurLevel(scene);
        RecordsManager::sharedRecordsManager().setAim(c.weapon);
        auto death = std::make_shared<Behavior_Death>();
        death->setMode(Behavior_Death::kModeKnees);
        // Each case dies one second after the time left by the previous one, so the shared game
        // clock keeps moving forward through the loop.
        auto character = killed(death, 0, Behavior::East, GameLogic::getGameTime() + 1, {1, 1}, 0.4f);
        auto strips = at(*death, *character, 0.5);
        // The blast is drawn last, on top of the body, so looking at the last strip is enough.
        const bool exploded = !strips.empty() && strips.back().textureName == "rocket_explosion.png";
        EXPECT_EQ(exploded, c.explosion) << c.weapon << " level " << c.levelKind;
        if (exploded) {
            // Twice the character's size of 0.4.
            EXPECT_NEAR(width(strips.back()), 0.8f, 1e-6);
        }
        // The level manager is shared, so the fixture's level goes back before the next case,
        // which may be a plain one.
        LevelManager::sharedLevelManager().setCurLevel(level);
    }
}

TEST_F(DeathTest, StyleTablesPickSheetsOffsetsAndMirroring) {
    struct Case {
        int32_t style;
        int32_t mode;
        int32_t dir;
        const char* texture;
        bool mirrored;
        Point offset;
    };
    // Styles 7 and 4 share the police sheet, and a style without an entry, 99, falls back to the
    // plain one. Style 24 uses the plain backward fall but mirrors it when facing east, the
    // reverse of the usual rule, and style 41 lifts its body by 0.04.
    const Case cases[] = {
        {7, 0, Behavior::East, "dying_knees_police.png", false, {}},
        {4, 0, Behavior::East, "dying_knees_police.png", false, {}},
        {99, 0, Behavior::West, "dying_knees.png", true, {}},
        {7, 1, Behavior::West, "dying_fallback_police.png", true, {}},
        {24, 1, Behavior::East, "dying_fallback.png", true, {0, 0}},
        {41, 1, Behavior::East, "dying_coelho.png", false, {0, 0.04f}},
    };
    for (const Case& c : cases) {
        auto death = std::make_shared<Behavior_Death>();
        death->setMode(c.mode);
        auto character = killed(death, c.style, c.dir, GameLogic::getGameTime() + 1);
        // At 0.2 s the fall is still running and there is no pool yet, so the first strip is the
        // body.
        auto strips = at(*death, *character, 0.2);
        ASSERT_FALSE(strips.empty());
        EXPECT_EQ(strips[0].textureName, c.texture) << c.style;
        EXPECT_EQ(mirrored(strips[0]), c.mirrored) << c.style;
        EXPECT_EQ(death->offset(), c.offset) << c.style;
        EXPECT_NEAR(centreX(strips[0]), 1 + c.offset.x, 1e-6) << c.style;
    }
    // An egg falling backwards draws no body; an unknown mode none either.
    test::KindCharacter egg(2);
    auto eggDeath = std::make_shared<Behavior_Death>();
    eggDeath->setMode(Behavior_Death::kModeFallback);
    EXPECT_FALSE(eggDeath->drawDeathAnimation(egg));
    eggDeath->setMode(5);
    // Drops what was recorded earlier, so the check at the end speaks for the unknown mode.
    graphics->clearCalls();
    EXPECT_FALSE(eggDeath->drawDeathAnimation(egg));
    EXPECT_TRUE(graphics->strips().empty());
}

TEST_F(DeathTest, CarRollsOnToTheLeftAndTheSleighVanishesAfterHalfASecond) {
    auto carDeath = std::make_shared<Behavior_Death_Car>();
    auto car = killed(carDeath, 21, Behavior::West, 1, {1, 0.5f});
    auto strips = at(*carDeath, *car, 0.5);
    // The car rolls at 1.2 units a second from where it was hit at x = 1: after 0.5 s it is at
    // 0.4, after a full second at -0.2. The character itself is moved, not just its picture, and
    // the height stays the same.
    EXPECT_NEAR(car->pos().x, 1 - 0.6f, 1e-5);
    EXPECT_EQ(car->pos().y, 0.5f);
    ASSERT_FALSE(strips.empty());
    EXPECT_EQ(strips[0].textureName, "dying_president.png");
    // Facing west does not mirror this sheet, unlike the falls of people on foot.
    EXPECT_FALSE(mirrored(strips[0]));
    at(*carDeath, *car, 1.0);
    EXPECT_NEAR(car->pos().x, 1 - 1.2f, 1e-5);

    auto sleighDeath = std::make_shared<Behavior_Death_Car>();
    sleighDeath->setShouldSpillBloodGround(false);
    auto sleigh = killed(sleighDeath, 37, Behavior::East, GameLogic::getGameTime() + 1, {0, 0});
    auto early = at(*sleighDeath, *sleigh, 0.2);
    EXPECT_EQ(textures(early), (std::vector<std::string>{"dying_grinch.png"}));
    // The sleigh moves right and slightly up instead, by 0.16 and 0.04 in the first 0.2 s.
    EXPECT_NEAR(sleigh->pos().x, 0.16f, 1e-5);
    EXPECT_NEAR(sleigh->pos().y, 0.04f, 1e-5);
    // With ground blood switched off nothing else is left to draw once the sleigh is gone.
    EXPECT_TRUE(at(*sleighDeath, *sleigh, 0.6).empty());
}

TEST_F(DeathTest, DisappearingIsOnlyAnAnswer) {
    auto death = std::make_shared<Behavior_Death>();
    auto character = killed(death, 0, Behavior::East, 1);
    death->setTimeToDisappear(3);
    at(*death, *character, 2);
    EXPECT_FALSE(death->shouldDisappear());
    EXPECT_FALSE(at(*death, *character, 3.5).empty());
    // At 3.5 s the limit of 3 has passed and the answer turns true, yet the same frame still drew
    // the body. The death does not hide itself, so acting on the answer is left to whoever asks.
    EXPECT_TRUE(death->shouldDisappear());
}

}  // namespace
}  // namespace qm
