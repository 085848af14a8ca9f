// The deaths of particular people and poses: each draws its own fall only when
// the character died in the matching pose (the exact class) or style, and the
// default death's fall otherwise.
#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death_Boat_Explosion.h"
#include "game/behaviors/Behavior_Death_Fallback_Afraid.h"
#include "game/behaviors/Behavior_Death_Fallback_Cellphone.h"
#include "game/behaviors/Behavior_Death_Ground.h"
#include "game/behaviors/Behavior_Death_Knees_Irritated.h"
#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/behaviors/Behavior_Jumping_Ground.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking_Afraid.h"
#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// Poses derived from the matching ones: they must not count as them.
struct LouderIrritated : Behavior_Talking_Irritated {};
struct LouderAfraid : Behavior_Talking_Afraid {};

enum class Pose { None, Standing, Irritated, LouderIrritated, Afraid, LouderAfraid, Jumping };

std::shared_ptr<Behavior> makePose(Pose pose) {
    switch (pose) {
        case Pose::None: return nullptr;
        case Pose::Standing: return std::make_shared<Behavior_Standing>();
        case Pose::Irritated: return std::make_shared<Behavior_Talking_Irritated>();
        case Pose::LouderIrritated: return std::make_shared<LouderIrritated>();
        case Pose::Afraid: return std::make_shared<Behavior_Talking_Afraid>();
        case Pose::LouderAfraid: return std::make_shared<LouderAfraid>();
        case Pose::Jumping: return std::make_shared<Behavior_Jumping_Ground>();
    }
    return nullptr;
}

enum class Variant { Cellphone, Irritated, Afraid, Ground, Sniper };

std::shared_ptr<Behavior_Death> makeDeath(Variant variant) {
    switch (variant) {
        case Variant::Cellphone: return std::make_shared<Behavior_Death_Fallback_Cellphone>();
        case Variant::Irritated: return std::make_shared<Behavior_Death_Knees_Irritated>();
        case Variant::Afraid: return std::make_shared<Behavior_Death_Fallback_Afraid>();
        case Variant::Ground: return std::make_shared<Behavior_Death_Ground>();
        case Variant::Sniper: return std::make_shared<Behavior_Death_Sniper>();
    }
    return nullptr;
}

class DeathVariantsTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"dying_knees", "dying_fallback", "dying_fallback_beret", "dying_fallback_police", "hurt",
                   "blood_ground", "dying_fallback_cellphone", "dying_fallback_ladrao_hiding",
                   "dying_fallback_standing_front", "dying_knees_irritated", "dying_fallback_afraid_beret",
                   "jumping_ground", "dying_fallback_sniper_beret", "dying_splashing", "ny_splash", "ny_explosion"});
    }
    // A character of this style in the pose (facing dir), killed at game time 1 with the death.
    std::shared_ptr<Character> killedIn(Pose pose, const std::shared_ptr<Behavior_Death>& death, int32_t style,
                                        int32_t dir, Point pos = {1, 1}, float size = 0.4f) {
        auto character = person(style, pos, size);
        auto behavior = makePose(pose);
        if (behavior) behavior->setDir(dir);
        character->setCurBehavior(behavior);
        character->setDeathBehavior(death);
        setGameTime(1);
        character->die();
        return character;
    }
    // The body's strip at the death's clock value (drawn after the wall and ground blood, before the burst).
    std::vector<GraphicsCall> at(Behavior_Death& death, Character& character, double clock) {
        setGameTime(death.startTime() + clock);
        return drawn(death, character);
    }
};

TEST_F(DeathVariantsTest, EachVariantPicksItsFallByThePoseAndStyleItDiedIn) {
    struct Case {
        Variant variant;
        Pose pose;
        int32_t style;
        int32_t dir;
        int32_t mode;
        const char* texture;
        bool mirrored;
    };
    const Case cases[] = {
        // The phone fall goes by style alone; the plain caller is mirrored whichever way it faced.
        {Variant::Cellphone, Pose::Standing, 0, Behavior::East, 0, "dying_fallback_cellphone.png", true},
        {Variant::Cellphone, Pose::None, 0, Behavior::West, 0, "dying_fallback_cellphone.png", true},
        {Variant::Cellphone, Pose::Standing, 27, Behavior::West, 0, "dying_fallback_ladrao_hiding.png", false},
        {Variant::Cellphone, Pose::Standing, 31, Behavior::West, 0, "dying_fallback_standing_front.png", false},
        {Variant::Cellphone, Pose::Standing, 7, Behavior::West, 1, "dying_fallback_police.png", true},
        // The irritated talker kneels in its own sheet only when shot while talking.
        {Variant::Irritated, Pose::Irritated, 0, Behavior::West, 1, "dying_knees_irritated.png", true},
        {Variant::Irritated, Pose::Irritated, 5, Behavior::East, 1, "dying_knees_irritated.png", false},
        {Variant::Irritated, Pose::Standing, 0, Behavior::East, 0, "dying_knees.png", false},
        {Variant::Irritated, Pose::LouderIrritated, 0, Behavior::East, 1, "dying_fallback.png", false},
        {Variant::Irritated, Pose::None, 0, Behavior::East, 0, "dying_knees.png", false},
        // The afraid talker needs the pose and the beret; never mirrored.
        {Variant::Afraid, Pose::Afraid, 2, Behavior::West, 0, "dying_fallback_afraid_beret.png", false},
        {Variant::Afraid, Pose::Afraid, 0, Behavior::West, 1, "dying_fallback.png", true},
        {Variant::Afraid, Pose::Standing, 2, Behavior::East, 1, "dying_fallback_beret.png", false},
        {Variant::Afraid, Pose::LouderAfraid, 2, Behavior::East, 1, "dying_fallback_beret.png", false},
        // Lying after the jump; any other pose falls as usual.
        {Variant::Ground, Pose::Jumping, 0, Behavior::West, 0, "jumping_ground.png", true},
        {Variant::Ground, Pose::Standing, 0, Behavior::West, 0, "dying_knees.png", true},
        {Variant::Ground, Pose::None, 0, Behavior::East, 1, "dying_fallback.png", false},
        // The sniper's fall whatever the style or pose.
        {Variant::Sniper, Pose::None, 0, Behavior::East, 0, "dying_fallback_sniper_beret.png", false},
        {Variant::Sniper, Pose::Standing, 7, Behavior::West, 1, "dying_fallback_sniper_beret.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texture) + " style " + std::to_string(c.style) + " pose " +
                     std::to_string(int(c.pose)));
        auto death = makeDeath(c.variant);
        death->setMode(c.mode);
        auto character = killedIn(c.pose, death, c.style, c.dir);
        auto strips = at(*death, *character, 0.2);
        ASSERT_FALSE(strips.empty());
        EXPECT_EQ(strips[0].textureName, c.texture);
        EXPECT_EQ(mirrored(strips[0]), c.mirrored);
        EXPECT_NEAR(width(strips[0]), 0.4f, 1e-5);
    }
}

TEST_F(DeathVariantsTest, OwnFallsRunTheirFramesOnceThenTheGroundBloodStarts) {
    struct Case {
        Variant variant;
        Pose pose;
        int32_t style;
        const char* frames;
        int count;
        double length;
    };
    for (Case c : {Case{Variant::Cellphone, Pose::Standing, 0, "tc_dying_fallback_cellphone", 24, 1.1},
                   Case{Variant::Irritated, Pose::Irritated, 0, "tc_dying_knees_irritated", 45, 2.0625},
                   Case{Variant::Afraid, Pose::Afraid, 2, "tc_dying_fallback_afraid_beret", 23, 1.0542},
                   Case{Variant::Sniper, Pose::Standing, 2, "tc_dying_fallback_sniper_beret", 14, 0.6417}}) {
        SCOPED_TRACE(c.frames);
        auto death = makeDeath(c.variant);
        auto character = killedIn(c.pose, death, c.style, Behavior::East);
        auto early = at(*death, *character, 0.2);
        EXPECT_EQ(frameOf(early[0], c.frames, c.count), 4);  // 0.2 s of 0.0458333 s frames
        at(*death, *character, c.length - 0.01);
        EXPECT_LT(death->timeDeathAnimationFinished(), 0);
        auto last = at(*death, *character, c.length + 0.01);
        EXPECT_EQ(frameOf(last[0], c.frames, c.count), c.count - 1);
        EXPECT_NEAR(death->timeDeathAnimationFinished(), c.length + 0.01, 1e-5);
        auto pool = at(*death, *character, c.length + 0.05);
        EXPECT_EQ(pool[0].textureName, "blood_ground.png");
    }
}

TEST_F(DeathVariantsTest, AJumperShotOnTheGroundLiesInTheJumpsLastFrameAndBleedsAtOnce) {
    auto death = std::make_shared<Behavior_Death_Ground>();
    auto character = killedIn(Pose::Jumping, death, 0, Behavior::East);
    auto first = at(*death, *character, 0.02);
    ASSERT_EQ(first.size(), 1u);  // no head-shot burst for a body lying on the ground
    EXPECT_TRUE(isFrame(first[0], "tc_jumping_ground_35"));
    EXPECT_NEAR(death->timeDeathAnimationFinished(), 0.02, 1e-5);
    auto next = at(*death, *character, 0.05);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].textureName, "blood_ground.png");
    EXPECT_TRUE(isFrame(next[1], "tc_jumping_ground_35"));
}

TEST_F(DeathVariantsTest, BoatExplosionFliesTheBodyOffThenSplashesItWhereItLanded) {
    auto death = std::make_shared<Behavior_Death_Boat_Explosion>();
    EXPECT_FALSE(death->finished_part_A());
    EXPECT_EQ(death->timePartAFinished(), -1);
    death->setShouldSpillBloodGround(false);
    const Point at0{1, 1};
    const float size = 0.3f;
    auto character = killedIn(Pose::Standing, death, 0, Behavior::East, at0, size);
    // In the air: drawn twice over itself, then the explosion five times the size wide.
    auto flying = at(*death, *character, 0.5);
    ASSERT_GE(flying.size(), 3u);
    EXPECT_EQ(flying[0].textureName, "dying_splashing.png");
    EXPECT_EQ(flying[1].xy, flying[0].xy);
    EXPECT_NEAR(centreX(flying[0]), at0.x - 0.6f * 0.5f + 0.2f, 1e-4);
    EXPECT_NEAR(width(flying[0]), size / 2.5f, 1e-5);
    EXPECT_FALSE(mirrored(flying[0]));
    EXPECT_EQ(flying[2].textureName, "ny_explosion.png");
    EXPECT_NEAR(width(flying[2]), 5 * size, 1e-5);
    EXPECT_NEAR(centreX(flying[2]), at0.x + 0.35f, 1e-4);
    // The flight lasts 1.1 s (20 frames of 0.055 s).
    at(*death, *character, 1.09);
    EXPECT_FALSE(death->finished_part_A());
    at(*death, *character, 1.11);
    ASSERT_TRUE(death->finished_part_A());
    EXPECT_NEAR(death->timePartAFinished(), 1.11, 1e-5);
    // The splash plays where the body came down, on its own clock.
    auto splash = at(*death, *character, 1.2);
    ASSERT_GE(splash.size(), 2u);
    EXPECT_EQ(splash[0].textureName, "ny_splash.png");
    EXPECT_NEAR(centreX(splash[0]), at0.x - 0.6f * 1.11f + 0.18f, 1e-4);
    EXPECT_NEAR(width(splash[0]), size / 1.5f, 1e-5);
    EXPECT_EQ(frameOf(splash[0], "tc_ny_splash_dying", 25), 1);
    EXPECT_EQ(splash[1].textureName, "ny_explosion.png");
    // The explosion decides the end: 46 frames, 2.1083 s.
    at(*death, *character, 2.1);
    EXPECT_LT(death->timeDeathAnimationFinished(), 0);
    at(*death, *character, 2.12);
    EXPECT_NEAR(death->timeDeathAnimationFinished(), 2.12, 1e-5);
}

}  // namespace
}  // namespace qm
