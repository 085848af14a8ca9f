/*
 * Follows a bomber from his walk into his detonation and checks the order of what comes after: he
 * can no longer be killed, the blast and its sound come once after half a second, and his body
 * fades. The first test lets the level's own frames drive him, the second starts the detonation by
 * hand. Drawing and sound are judged by the calls that the recording graphics and audio have kept.
 */
#include "game/behaviors/Behavior_Bomberman_Exploding.h"

#include <gtest/gtest.h>

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/support/SoundManager.h"
#include "support/BehaviorScene.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class BomberTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"bomberman_walk", "bomberman_exploding", "bomberman_explosion", "bomberman_dying"});
        // A short tone in a temporary folder serves as the explosion sound. Its full path is what
        // explosionSounds compares with, so the sound folders have to point at the same place.
        test::writeToneWav(sounds / "bomberman_explosion.wav", 0.1);
        SoundManager::setSoundFolders({sounds.path()});
    }
    size_t explosionSounds() const {
        size_t n = 0;
        for (const auto& effect : audio->effects()) n += effect.path == (sounds / "bomberman_explosion.wav").string();
        return n;
    }
    // Picks out the strips of one sheet, as body and blast are drawn in the same frame and are
    // checked separately.
    static std::vector<GraphicsCall> withTexture(const std::vector<GraphicsCall>& strips, const std::string& name) {
        std::vector<GraphicsCall> found;
        for (const auto& strip : strips)
            if (strip.textureName == name + ".png") found.push_back(strip);
        return found;
    }

    test::TempDir sounds;
};

TEST_F(BomberTest, BomberReachingHisTargetTurnsInvulnerableDetonatesFadesAndExplodesOnce) {
    auto bomber = Human::bombermanAtToSpeedDirSize({0, 0}, {0.1f, 0}, 1, Behavior::East, 0.3f);
    level->addCharacter(bomber);
    const auto explosion = std::dynamic_pointer_cast<Behavior_Bomberman_Exploding>(bomber->behaviorList()[1]);
    ASSERT_TRUE(explosion);
    // He walks east, but the detonation has its own fixed direction.
    EXPECT_EQ(explosion->dir(), Behavior::South);
    while (bomber->curBehavior() != explosion && GameLogic::getGameTime() < 5) frames(1);
    ASSERT_EQ(bomber->curBehavior(), explosion);
    // One more frame lets the detonation take its first step before his invulnerability is
    // checked.
    frames(1);
    EXPECT_TRUE(bomber->invunerable());
    bomber->die();  // a shot now does not kill him
    EXPECT_TRUE(bomber->isAlive());

    const double start = explosion->startTime();
    // Forgets the effects recorded so far, so that the counts below start from zero.
    audio->clearRecord();
    while (GameLogic::getGameTime() < start + 0.4) frames(1);
    auto strips = withTexture(drawn(*explosion, *bomber), "bomberman_explosion");
    EXPECT_TRUE(strips.empty());
    EXPECT_EQ(explosionSounds(), 0u);
    EXPECT_EQ(withTexture(drawn(*explosion, *bomber), "bomberman_exploding")[0].color.a, 1);

    // The scene's own frames: the last one is the first past 0.5 s.
    while (GameLogic::getGameTime() <= start + 0.5) {
        // Cleared before every frame, so that after the loop the record holds the strips of the
        // last frame alone.
        graphics->clearCalls();
        frames(1);
    }
    strips = withTexture(graphics->strips(), "bomberman_explosion");
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(frameOf(strips[0], "tc_bomberman_explosion", 17), 0);
    // The blast is five times as wide as the bomber: 5 times 0.3 is 1.5.
    EXPECT_NEAR(width(strips[0]), 1.5f, 1e-5);
    EXPECT_TRUE(mirrored(strips[0]));
    EXPECT_EQ(explosionSounds(), 1u);

    while (GameLogic::getGameTime() < start + 3) frames(1);
    EXPECT_EQ(explosionSounds(), 1u);
    EXPECT_EQ(bomber->curBehavior(), explosion);  // it never ends
    const auto body = withTexture(drawn(*explosion, *bomber), "bomberman_exploding");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].color.a, 0);  // faded out by 1.2 s
    // At 3 s the seventeen blast frames have run out, and the last one, index 16, stays on screen.
    EXPECT_EQ(frameOf(withTexture(drawn(*explosion, *bomber), "bomberman_explosion")[0], "tc_bomberman_explosion", 17),
              16);
    // Reached again through the reactions: the clock restarts, the fade and the sound do not.
    explosion->didStart(*bomber);
    frames(60);
    EXPECT_EQ(explosionSounds(), 1u);
    EXPECT_EQ(withTexture(drawn(*explosion, *bomber), "bomberman_exploding")[0].color.a, 0);
}

TEST_F(BomberTest, DetonationIsDrawnWhereTheBomberStoodAtTheLastStepAndAlwaysFacesSouth) {
    Behavior_Bomberman_Exploding explosion;
    explosion.initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(Behavior::North, 0.3f, 1, {5, 5}, {6, 6}, 0.5,
                                                                        0.7);
    EXPECT_EQ(explosion.dir(), Behavior::South);
    EXPECT_EQ(explosion.duration(), -1);
    auto bomber = person(15, {0.5f, 0.25f});
    explosion.didStart(*bomber);
    EXPECT_FALSE(explosion.applyToCharacterDtCurTime(*bomber, kFrame, 100));
    // The origin {5, 5} given at initialisation is replaced by the place where the bomber stands.
    EXPECT_EQ(explosion.origin, (Point{0.5f, 0.25f}));
    const auto strips = drawn(explosion, *bomber);
    // Nothing here has moved the game clock on since didStart, so the body is drawn without the
    // blast. The 100 above was just the argument of one step.
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "bomberman_exploding.png");
    EXPECT_NEAR(width(strips[0]), 0.3f, 1e-5);
}

}  // namespace
}  // namespace qm
