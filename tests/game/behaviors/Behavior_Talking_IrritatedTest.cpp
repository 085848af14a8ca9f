/*
 * Checks the talking variants: an irritated talker who argues, draws and shoots, a frightened one
 * in a beret, and couple and radio poses that draw nothing themselves. The irritated and
 * frightened talkers play a part A and then a part B, and the change happens while frames are
 * being drawn, so tests must draw in time order and cannot jump straight to part B. The fixture
 * supplies a victim able to die, a recorded revolver sound and a frame helper that advances the
 * shared game clock.
 */
#include "game/behaviors/Behavior_Talking_Irritated.h"

#include <gtest/gtest.h>

#include <tuple>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_TalkingRadio.h"
#include "game/behaviors/Behavior_Talking_Afraid.h"
#include "game/behaviors/Behavior_Talking_Sit_Couple.h"
#include "game/engine/GameLogic.h"
#include "game/support/SoundManager.h"
#include "support/BehaviorScene.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class TalkingVariantsTest : public test::BehaviorSceneTest {
protected:
    // One frame at 60 per second. It also serves as the tolerance for events that can be noticed
    // only on a frame.
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"talking_irritated_A", "talking_irritated_B", "hurt", "talking_afraid_beret_A",
                   "talking_afraid_beret_B", "dying_knees", "dying_fallback"});
        // A generated tone in a temporary folder stands in for the shot, so the sound manager has
        // a real file to find under that name.
        test::writeToneWav(sounds / "revolver.wav", 0.1);
        SoundManager::setSoundFolders({sounds.path()});
        // Starts the record empty, so that revolverShots counts only what the test itself causes.
        audio->clearRecord();
    }
    // A person standing about, who can be killed.
    std::shared_ptr<Character> bystander(Point pos = {1, 0}) {
        auto character = person(0, pos);
        auto stand = Behavior_Standing::atDirSize(Behavior::West, 0.3f);
        // The stand is both listed and made current, so the person is in the middle of a behaviour
        // when the shot comes.
        character->behaviorList() = {stand};
        character->setCurBehavior(stand);
        character->setDeathBehavior(std::make_shared<Behavior_Death>());
        return character;
    }
    // One frame as the game plays it: the clock moves, the behaviour steps, then it is drawn.
    std::vector<GraphicsCall> frame(Behavior& behavior, Character& character) {
        // Time adds up from wherever the clock already is, so two talkers run in one test share a
        // single timeline.
        setGameTime(GameLogic::getGameTime() + kDt);
        // The result is ignored, so a behaviour that reports its end would still be drawn.
        behavior.applyToCharacterDtCurTime(character, kDt, GameLogic::getGameTime());
        return drawn(behavior, character);
    }
    // Compares the full path, so other sound effects are not counted.
    int revolverShots() const {
        int n = 0;
        for (const auto& effect : audio->effects())
            if (effect.path == (sounds / "revolver.wav").string()) ++n;
        return n;
    }
    static bool has(const std::vector<GraphicsCall>& strips, const std::string& texture) {
        return std::any_of(strips.begin(), strips.end(), [&](const auto& s) { return s.textureName == texture; });
    }

    test::TempDir sounds;
};

// The expected course is the argument until 2.42 s, a flash between 4.45 and 4.5 s, and the
// victim's death just after 4.7667 s.
TEST_F(TalkingVariantsTest, IrritatedTalkerArguesDrawsAndShootsItsVictimOnTimeline) {
    auto talker = person(0, {0, 0}, 0.4f);
    auto victim = bystander();
    auto talk = Behavior_Talking_Irritated::atDirSizeVictim(Behavior::East, 0.4f, victim);
    // -0.24 x 0.4.
    EXPECT_NEAR(talk->dTargetPos().x, -0.096f, 1e-6);
    talk->didStart(*talker);
    // -1 means not seen yet. The events are caught by polling after each frame, so a recorded time
    // can lag the event slightly.
    double partAEnded = -1, died = -1, firstFlash = -1, lastFlash = -1;
    while (GameLogic::getGameTime() < 6) {
        auto strips = frame(*talk, *talker);
        const double t = talk->drawTimer();
        if (partAEnded < 0 && talk->finished_part_A) partAEnded = t;
        // The frame on which part A is first found finished is left out, so the check covers only
        // frames clearly inside the argument.
        if (partAEnded < 0) {
            EXPECT_TRUE(has(strips, "talking_irritated_A.png")) << t;
        }
        // The muzzle flash is the only thing expected from this sheet. Keeping the first and last
        // sighting bounds the whole flash.
        if (has(strips, "hurt.png")) {
            if (firstFlash < 0) firstFlash = t;
            lastFlash = t;
        }
        if (died < 0 && !victim->isAlive()) died = t;
        // Strictly later than the end of part A, because sheet B is required only from the
        // following frame. The check stops at 4.7, shortly before the death.
        if (partAEnded > 0 && t > partAEnded && t < 4.7) {
            EXPECT_TRUE(has(strips, "talking_irritated_B.png")) << t;
        }
    }
    // The small slack absorbs rounding in the summed clock; the upper bound allows less than one
    // frame of delay.
    EXPECT_GE(partAEnded, 2.42 - 1e-4);
    EXPECT_LT(partAEnded, 2.42 + kDt);
    EXPECT_GT(firstFlash, 4.45);
    EXPECT_LT(lastFlash, 4.5);
    EXPECT_GT(died, 4.7667);
    // Two frames of leeway put the limit at 4.7667 + 0.0333 = 4.8 s.
    EXPECT_LT(died, 4.7667 + 2 * kDt);
    EXPECT_EQ(revolverShots(), 1);
    EXPECT_FALSE(talk->applyToCharacterDtCurTime(*talker, kDt, GameLogic::getGameTime()));  // endless
}

TEST_F(TalkingVariantsTest, IrritatedTalkerThatSkipsTheArgumentShootsAfterAboutAQuarterPastOneSecond) {
    auto talker = person(0, {0, 0}, 0.4f);
    auto victim = bystander();
    auto talk = Behavior_Talking_Irritated::atDirSizeVictimSkipA(Behavior::East, 0.4f, victim, true);
    // 0.06 x 0.4 and 0.245 x 0.4, a different pose from the one used when the argument is played.
    EXPECT_NEAR(talk->dTargetPos().x, 0.024f, 1e-6);
    EXPECT_NEAR(talk->dTargetPos().y, 0.098f, 1e-6);
    talk->setDir(Behavior::West);
    // 0.08 x 0.4: west is not the eastern offset negated.
    EXPECT_NEAR(talk->dPosForSize(0.4f).x, 0.032f, 1e-6);
    talk->setDir(Behavior::East);
    talk->didStart(*talker);
    double died = -1;
    // The time limit ends the loop if nobody dies; died then stays at -1 and the check below
    // fails.
    while (died < 0 && GameLogic::getGameTime() < 3) {
        auto strips = frame(*talk, *talker);
        EXPECT_FALSE(has(strips, "talking_irritated_A.png"));
        if (!victim->isAlive()) died = talk->drawTimer();
    }
    // This is 4.7667 - 3.52, although part A lasts only 2.42 s. Skipping the argument therefore
    // also shortens what follows by 1.1 s.
    EXPECT_GT(died, 1.2467);
    EXPECT_LT(died, 1.2467 + 2 * kDt);
}

TEST_F(TalkingVariantsTest, IrritatedTalkerWithoutAVictimShootsThePlayerOnce) {
    auto talker = person(0);
    // A null victim makes the player the target, which the level records as result 19.
    auto talk = Behavior_Talking_Irritated::atDirSizeVictim(Behavior::West, 0.3f, nullptr);
    talk->didStart(*talker);
    while (GameLogic::getGameTime() < 7) frame(*talk, *talker);
    // The run goes to 7 s, more than 2 s past the usual moment of the shot, so a second shot would
    // show up in the count.
    EXPECT_EQ(level->myResult, 19);
    EXPECT_TRUE(level->playerWasKilled());
    EXPECT_EQ(revolverShots(), 1);
}

TEST_F(TalkingVariantsTest, IrritatedTalkerLeavesADeadOrVanishedVictimAndThePlayerAlone) {
    auto talker = person(0);
    auto dead = bystander();
    dead->die();
    // Remembered because a second death would start the death behaviour again; an unchanged start
    // time shows that the dead victim was left alone.
    const double diedAt = dead->deathBehavior()->startTime();
    auto talk = Behavior_Talking_Irritated::atDirSizeVictim(Behavior::East, 0.3f, dead);
    talk->didStart(*talker);
    while (GameLogic::getGameTime() < 6) frame(*talk, *talker);
    // The talker still plays part B to its end, only without firing.
    EXPECT_TRUE(talk->finished_part_B);
    EXPECT_EQ(dead->deathBehavior()->startTime(), diedAt);
    EXPECT_EQ(revolverShots(), 0);

    auto gone = bystander();
    auto other = Behavior_Talking_Irritated::atDirSizeVictim(Behavior::East, 0.3f, gone);
    gone.reset();  // taken off the scene: the talker does not keep it
    // This start comes at about 6 s on the shared clock, so running to 12 gives the second talker
    // as long as the first.
    other->didStart(*talker);
    while (GameLogic::getGameTime() < 12) frame(*other, *talker);
    EXPECT_TRUE(other->finished_part_B);
    EXPECT_EQ(revolverShots(), 0);
    // A victim that has vanished is not treated like a null one: the player is not shot in its
    // place.
    EXPECT_EQ(level->myResult, 0);
}

TEST_F(TalkingVariantsTest, IrritatedTalkerFlashesAtTheMuzzleMirroredWestwards) {
    for (auto [dir, dx, flip] : {std::tuple{Behavior::East, 0.004f, false}, {Behavior::West, -0.004f, true}}) {
        auto talker = person(0, {1, 0}, 0.4f);
        // The bystander is a temporary that the talker does not keep alive, so the flash is
        // checked here without a living victim.
        auto talk = Behavior_Talking_Irritated::atDirSizeVictim(dir, 0.4f, bystander());
        talk->didStart(*talker);
        // 0.01 x 0.4 to the side the talker faces, added to the person's x of 1.
        EXPECT_NEAR(talk->shotPosForCharacter(*talker).x, 1 + dx, 1e-6);
        // 2.5 is just past the 2.42 s of part A, and 4.47 falls inside the short flash between
        // 4.45 and 4.5.
        for (double t : {2.5, 4.47}) {
            setGameTime(talk->startTime() + t);
            auto strips = drawn(*talk, *talker);  // part A ends at the first, the flash at the second
            if (t < 3) continue;
            // The body comes first and the flash second, so the flash is drawn over it.
            ASSERT_EQ(strips.size(), 2u);
            EXPECT_EQ(strips[0].textureName, "talking_irritated_B.png");
            EXPECT_EQ(mirrored(strips[0]), flip);
            EXPECT_EQ(strips[1].textureName, "hurt.png");
            EXPECT_TRUE(isFrame(strips[1], "tc_hurt_shooting_light"));
            EXPECT_EQ(mirrored(strips[1]), flip);
        }
    }
}

TEST_F(TalkingVariantsTest, AfraidTalkerInABeretPlaysBothPartsAndHoldsTheLastPose) {
    // Mirroring is the other way round from the irritated talker: here the eastern strip is the
    // flipped one.
    for (auto [dir, flip] : {std::pair{Behavior::East, true}, {Behavior::West, false}}) {
        SCOPED_TRACE(dir);
        auto talker = person(2, {0, 0}, 0.4f);
        auto talk = Behavior_Talking_Afraid::atDirSize(dir, 0.4f);
        talk->didStart(*talker);
        const double frame = 0.0733333;
        struct Shown {
            double clock;
            const char* sheet;
            const char* frames;
            int count;
            int index;
        };
        // The rows must run in this order, as each draw can move the talker on. 33 frames of
        // 0.0733 s end at 2.42 s; the first draw after that still shows the last frame of A, and
        // only the next one begins B at frame 0. At 70 frames both parts, 33 + 32 = 65, are over
        // and the last pose of B stays.
        for (Shown s : {Shown{0.01, "talking_afraid_beret_A.png", "tc_talking_afraid_beret_A", 33, 0},
                        Shown{32.5 * frame, "talking_afraid_beret_A.png", "tc_talking_afraid_beret_A", 33, 32},
                        Shown{33 * frame + 0.01, "talking_afraid_beret_A.png", "tc_talking_afraid_beret_A", 33, 32},
                        Shown{33 * frame + 0.02, "talking_afraid_beret_B.png", "tc_talking_afraid_beret_B", 32, 0},
                        Shown{70 * frame, "talking_afraid_beret_B.png", "tc_talking_afraid_beret_B", 32, 31}}) {
            setGameTime(talk->startTime() + s.clock);
            auto strips = drawn(*talk, *talker);
            ASSERT_EQ(strips.size(), 1u) << s.clock;
            EXPECT_EQ(strips[0].textureName, s.sheet) << s.clock;
            EXPECT_EQ(frameOf(strips[0], s.frames, s.count), s.index) << s.clock;
            EXPECT_EQ(mirrored(strips[0]), flip);
        }
        EXPECT_FALSE(talk->applyToCharacterDtCurTime(*talker, kDt, GameLogic::getGameTime()));
    }
    // Without a beret nothing is drawn, and the hit area is placed all the same.
    auto plain = person(0, {1, 1}, 0.5f);
    auto talk = Behavior_Talking_Afraid::atDirSize(Behavior::East, 0.5f);
    talk->didStart(*plain);
    EXPECT_TRUE(drawn(*talk, *plain).empty());
    // The person's x of 1 plus 0.26 x 0.5; the height is 1 plus 0.245 x 0.5.
    EXPECT_NEAR(plain->mainTarget()->getPos().x, 1.13f, 1e-6);
    EXPECT_NEAR(plain->mainTarget()->getPos().y, 1.1225f, 1e-6);
    EXPECT_EQ(talk->name(), "alarm");
    EXPECT_EQ(talk->type(), Behavior::kTypeAlarm);
}

TEST_F(TalkingVariantsTest, CoupleAndRadioPosesOnlyPlaceTheHitArea) {
    const float s = 0.4f;
    struct Case {
        const char* pose;
        int32_t dir;
        Point offset;
    };
    // At size 0.4 the full offset is 0.02 sideways and 0.144 up. Facing north or south, the couple
    // keeps the height but the radio pose has no offset at all.
    for (Case c : {Case{"couple", Behavior::East, {s / 20, 0.36f * s}}, Case{"couple", Behavior::West, {-s / 20, 0.36f * s}},
                   Case{"couple", Behavior::North, {0, 0.36f * s}}, Case{"couple", Behavior::South, {0, 0.36f * s}},
                   Case{"couple", Behavior::NorthEast, {0, 0}}, Case{"radio", Behavior::East, {s / 20, 0.36f * s}},
                   Case{"radio", Behavior::West, {-s / 20, 0.36f * s}}, Case{"radio", Behavior::North, {0, 0}},
                   Case{"radio", Behavior::South, {0, 0}}}) {
        SCOPED_TRACE(std::string(c.pose) + " " + std::to_string(c.dir));
        auto character = person(0, {1, 1}, s);
        std::shared_ptr<Behavior> pose;
        // The pose is a plain character pointer, so it is turned into a string to compare the text
        // and not the addresses.
        if (c.pose == std::string("couple"))
            pose = Behavior_Talking_Sit_Couple::atDirSizeFriend(c.dir, s, person(0));
        else
            pose = Behavior_TalkingRadio::atDirSize(c.dir, s);
        EXPECT_EQ(pose->dTargetPos(), c.offset);
        pose->setDuration(2);
        pose->didStart(*character);
        EXPECT_TRUE(drawn(*pose, *character).empty());
        // The end comes only after the duration has been exceeded: exactly 2 s is still running.
        EXPECT_FALSE(pose->applyToCharacterDtCurTime(*character, kDt, pose->startTime() + 2));
        EXPECT_TRUE(pose->applyToCharacterDtCurTime(*character, kDt, pose->startTime() + 2.01));
    }
    // The friend may be null; the pose is still built and keeps its direction.
    auto couple = Behavior_Talking_Sit_Couple::atDirSizeFriend(Behavior::West, s, nullptr);
    EXPECT_EQ(couple->name(), "alarm");
    EXPECT_EQ(couple->type(), Behavior::kTypeAlarm);
    EXPECT_EQ(couple->direction(), Behavior::West);
}

TEST_F(TalkingVariantsTest, PersonShotOnTheRadioIsNotTakenForOneLyingOnTheGround) {
    auto radio = Behavior_TalkingRadio::atDirSize(Behavior::East, 0.3f);
    EXPECT_NE(radio->name(), "jumpingGround");
    EXPECT_NE(radio->type(), Behavior::kTypeJumpingGround);
    // Its death shows the head-shot burst, which a person lying on the ground does not get.
    auto talker = person(0, {0, 0}, 0.3f);
    auto death = std::make_shared<Behavior_Death>();
    talker->behaviorList() = {radio};
    // The radio pose has to be current before die() is called, since the death drawing depends on
    // what the person was doing.
    talker->setCurBehavior(radio);
    talker->setDeathBehavior(death);
    setGameTime(1);
    talker->die();
    // 0.05 s into the death, while the burst is still on show.
    setGameTime(1.05);
    auto strips = drawn(*death, *talker);
    EXPECT_TRUE(has(strips, "hurt.png"));
}

}  // namespace
}  // namespace qm
