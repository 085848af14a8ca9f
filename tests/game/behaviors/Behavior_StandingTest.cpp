/*
 * Checks what standing, talking and seated behaviours do to a person: when they end, which sheet
 * and frame they draw, whether the strip is mirrored, and where the hit area goes. A typical test
 * makes a person and a behaviour, sets the shared game clock, then steps with
 * applyToCharacterDtCurTime or draws with drawn and inspects the strips. Either route can move the
 * hit area, so the target is read only after a step or a draw. Tests that need exact times add an
 * offset to startTime instead of relying on absolute clock values.
 */
#include "game/behaviors/Behavior_Standing.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Laughing_Sit.h"
#include "game/behaviors/Behavior_Talking.h"
#include "game/behaviors/Behavior_Talking_Sit.h"
#include "game/engine/GameLogic.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

class StandingTest : public test::BehaviorSceneTest {
protected:
    // Taking the person's own position away keeps the expected values the same wherever the person
    // stands.
    Point targetOffset(const Character& c) {
        const Point t = c.mainTarget()->getPos(), p = c.pos();
        return {t.x - p.x, t.y - p.y};
    }
};

TEST_F(StandingTest, StandEndsOnlyByItsDuration) {
    auto character = person(0);
    setGameTime(4);
    auto stand = Behavior_Standing::atDirSize(Behavior::East, 0.3f);
    stand->setDuration(3);
    stand->didStart(*character);
    const double start = stand->startTime();
    // The duration must be exceeded, not just reached: exactly 3 s after the start the stand goes
    // on, and 3.02 s after it the stand is over.
    EXPECT_FALSE(stand->applyToCharacterDtCurTime(*character, 0.05, start + 3));
    EXPECT_TRUE(stand->applyToCharacterDtCurTime(*character, 0.05, start + 3.02));
    auto endless = Behavior_Standing::atDirSize(Behavior::East, 0.3f);
    endless->didStart(*character);
    // Without setDuration there is no end, even a million seconds on.
    EXPECT_FALSE(endless->applyToCharacterDtCurTime(*character, 0.05, start + 1e6));
    EXPECT_EQ(character->pos(), (Point{0, 0}));
    EXPECT_FALSE(endless->name());
    EXPECT_EQ(endless->type(), -1);
}

TEST_F(StandingTest, PoseOffsetsIncludeTheExtraTargetOffset) {
    auto east = Behavior_Standing::atDirSize(Behavior::East, 2);
    // East at size 2 gives -0.075 x 2 and 0.26 x 2.
    EXPECT_FLOAT_EQ(east->dTargetPos().x, -0.15f);
    EXPECT_FLOAT_EQ(east->dTargetPos().y, 0.52f);
    auto north = Behavior_Standing::atDirSize(Behavior::North, 2);
    EXPECT_EQ(north->dTargetPos(), (Point{0, 0}));
    auto south = Behavior_Standing::atDirSize(Behavior::South, 1);
    south->offset_target = {0.1f, 0.1f};
    // Taking off the extra 0.1 leaves 0.075 and 0.26, which is the eastern pose with x negated.
    EXPECT_FLOAT_EQ(south->dPosForSize(1).x, 0.175f);
    EXPECT_FLOAT_EQ(south->dPosForSize(1).y, 0.36f);
}

TEST_F(StandingTest, EachStyleStandsWithItsSheetWhereItHasOne) {
    useSheets({"standing", "standing_ak47", "standing_robber_hide", "woman_psicose", "standing_osmark",
               "standing_waving_A", "walking_santaclaus", "standing_country", "walking_suitcase"});
    struct Case {
        int32_t style;
        int32_t dir;
        const char* texture;  // nullptr: nothing drawn
        bool mirrored;
        // Shift of the strip's centre from the person's x. The loop puts the person at x = 1, so
        // style 17 facing west expects a centre at 1.04.
        float dx;
    };
    // Style and direction choose the sheet together, so one style can have a drawing for some
    // directions and none for others: style 24 is drawn facing east but not west, and style 6
    // facing west but not south. Style 31 facing west keeps its strip unmirrored, unlike the other
    // western rows that draw something.
    const Case cases[] = {
        {0, Behavior::East, "standing.png", false, 0},
        {0, Behavior::West, "standing.png", true, 0},
        {0, Behavior::South, "standing.png", true, 0},
        {38, Behavior::North, "standing.png", false, 0},
        {99, Behavior::North, "standing.png", false, 0},
        {24, Behavior::East, "standing.png", false, 0},
        {24, Behavior::West, nullptr, false, 0},
        {15, Behavior::South, nullptr, false, 0},
        {6, Behavior::South, nullptr, false, 0},
        {6, Behavior::West, "standing_country.png", true, 0},
        {1, Behavior::South, "standing_ak47.png", true, 0},
        {27, Behavior::East, nullptr, false, 0},
        {27, Behavior::South, "standing_robber_hide.png", true, 0},
        {17, Behavior::East, "woman_psicose.png", false, -0.04f},
        {17, Behavior::West, "woman_psicose.png", true, 0.04f},
        {23, Behavior::West, "standing_osmark.png", true, -0.02f},
        {31, Behavior::West, "standing_waving_A.png", false, 0},
        {31, Behavior::South, "standing_waving_A.png", false, 0},
        {36, Behavior::East, "walking_santaclaus.png", false, 0},
        {36, Behavior::South, nullptr, false, 0},
        {10, Behavior::West, "walking_suitcase.png", true, 0},
        {99, Behavior::East, nullptr, false, 0},
        {0, Behavior::SouthEast, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        // A new person and a new stand for each row keep state from one style out of the next.
        auto character = person(c.style, {1, 0});
        auto stand = Behavior_Standing::atDirSize(c.dir, 0.3f);
        auto strips = drawn(*stand, *character);
        if (!c.texture) {
            EXPECT_TRUE(strips.empty()) << c.style << " dir " << c.dir;
            // There is no strip to inspect, so the checks that index strips[0] must be skipped.
            continue;
        }
        ASSERT_EQ(strips.size(), 1u) << c.style << " dir " << c.dir;
        EXPECT_EQ(strips[0].textureName, c.texture) << c.style << " dir " << c.dir;
        EXPECT_EQ(mirrored(strips[0]), c.mirrored) << c.style << " dir " << c.dir;
        EXPECT_NEAR(centreX(strips[0]), 1 + c.dx, 1e-5) << c.style << " dir " << c.dir;
    }
}

TEST_F(StandingTest, WavingPersonsHitAreaFollowsTheWavingHand) {
    useSheets({"standing_waving_A"});
    auto waver = person(31, {1, 1}, 0.5f);
    auto stand = Behavior_Standing::atDirSize(Behavior::East, 0.5f);
    stand->didStart(*waver);
    // Drawn only for its side effect: this is what moves the hit area to the hand.
    drawn(*stand, *waver);
    EXPECT_NEAR(targetOffset(*waver).x, 0.005f, 1e-6);  // {0.01, 0.235} x size
    EXPECT_NEAR(targetOffset(*waver).y, 0.1175f, 1e-6);
    // Changing direction needs no new didStart; the next draw places the target for the new side.
    stand->setDir(Behavior::West);
    drawn(*stand, *waver);
    // 0.16 x 0.5. West has its own offset, not the eastern 0.01 negated, just as this style's
    // strip is not mirrored.
    EXPECT_NEAR(targetOffset(*waver).x, 0.08f, 1e-6);
    EXPECT_NEAR(targetOffset(*waver).y, 0.1175f, 1e-6);
}

// The interval is 1.65 s. Frames are stepped evenly and the draw timer is noted whenever the sheet
// changes.
TEST_F(StandingTest, DanceAlternatesItsTwoRoutinesEvery165Seconds) {
    useSheets({"dancingA_kaldo", "dancingB_kaldo", "dancingA_kaldo_woman", "dancingB_kaldo_woman"});
    auto dancer = person(18, {0, 0});
    auto stand = Behavior_Standing::atDirSize(Behavior::South, 0.3f);
    setGameTime(2);
    stand->didStart(*dancer);
    const double start = stand->startTime();
    // Frames every 0.05 s for 5 s: which routine each frame shows.
    std::string routines;
    // Gets an entry for the first frame too, because last starts out empty. Two real changes
    // therefore make three entries.
    std::vector<double> switches;
    std::string last;
    for (int i = 0; i <= 100; ++i) {
        // Multiplying from the start, rather than adding 0.05 each time, keeps rounding errors
        // from piling up over the 101 frames.
        setGameTime(start + 0.05 * i);
        auto strips = drawn(*stand, *dancer);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_FALSE(mirrored(strips[0]));
        EXPECT_NEAR(centreX(strips[0]), 0.015f, 1e-6);
        if (strips[0].textureName != last) switches.push_back(stand->drawTimer());
        last = strips[0].textureName;
        if (i == 0) {
            EXPECT_EQ(last, "dancingA_kaldo.png");
            EXPECT_EQ(frameOf(strips[0], "tc_dancingA_kaldo", 45), 0);
        }
    }
    // A starts at 0; it shows its last frame on the first frame past 1.65 s
    // (1.70), B follows on the next frame, and A again likewise 1.65 s later.
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_NEAR(switches[1], 1.75, 1e-3);
    // The figures fit B being timed from 1.70: 1.70 + 1.65 = 3.35 is first passed on the 3.40
    // frame, and A returns on the one after.
    EXPECT_NEAR(switches[2], 3.45, 1e-3);
    // By the same count A's second run lasts beyond 5 s, so the loop ends while it is still
    // showing.
    EXPECT_EQ(last, "dancingA_kaldo.png");
    // The woman dances on her own sheets.
    auto woman = person(19);
    auto womanStand = Behavior_Standing::atDirSize(Behavior::South, 0.3f);
    EXPECT_EQ(drawn(*womanStand, *woman)[0].textureName, "dancingA_kaldo_woman.png");
}

// Facing east, the talker leaves frame 0 only briefly, around 6.9 s. Facing west, the frames run
// from about 2.3 s up to frame 28 before returning to 0.
TEST_F(StandingTest, SingleNodFacingEastFullTalkFacingWest) {
    useSheets({"talking", "talking_bluecap", "talking_woman"});
    auto talker = person(0, {0, 0});
    auto talk = Behavior_Talking::atDirSize(Behavior::East, 0.3f);
    EXPECT_EQ(talk->name(), "talking");
    EXPECT_EQ(talk->type(), 10);
    struct Case {
        int32_t dir;
        double clock;
        int frame;
    };
    // None differs from both directions used below, so the first row also triggers a start. The
    // rows are grouped by direction, which gives two starts in total.
    int32_t startedFacing = Behavior::None;
    for (Case c : {Case{Behavior::East, 0.1, 0}, Case{Behavior::East, 6.8, 0}, Case{Behavior::East, 6.9, 1},
                   Case{Behavior::East, 6.98, 0}, Case{Behavior::West, 2.28, 0}, Case{Behavior::West, 2.3, 1},
                   Case{Behavior::West, 2.8, 6}, Case{Behavior::West, 6.87, 28}, Case{Behavior::West, 6.88, 0}}) {
        if (c.dir != startedFacing) {  // each direction from a fresh start
            talk->setDir(c.dir);
            // Moves the clock on so that the second start gets a later start time than the first.
            setGameTime(GameLogic::getGameTime() + 1);
            talk->didStart(*talker);
            startedFacing = c.dir;
        }
        setGameTime(talk->startTime() + c.clock);
        auto strips = drawn(*talk, *talker);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, "talking.png");
        EXPECT_EQ(frameOf(strips[0], "tc_talking", 29), c.frame) << c.dir << " at " << c.clock;
        EXPECT_EQ(mirrored(strips[0]), c.dir == Behavior::West);
    }
    // South has no talking strip for this person, and style 3 below has none even facing east,
    // where style 0 does.
    talk->setDir(Behavior::South);
    EXPECT_TRUE(drawn(*talk, *talker).empty());
    auto other = person(3);
    talk->setDir(Behavior::East);
    EXPECT_TRUE(drawn(*talk, *other).empty());
}

TEST_F(StandingTest, TalkersKeepTheirHitAreaOnTheSpeakerEveryFrame) {
    auto blueCap = person(4, {1, 1}, 0.3f);
    auto talk = Behavior_Talking::atDirSize(Behavior::West, 0.3f);
    // Moved after creation, so the check passes only if the step carries the target along. The
    // expected offset is -0.16 x 0.3 and 0.245 x 0.3.
    blueCap->setPos({2, 2});
    EXPECT_FALSE(talk->applyToCharacterDtCurTime(*blueCap, 0.05, 0));
    EXPECT_NEAR(targetOffset(*blueCap).x, -0.048f, 1e-6);
    EXPECT_NEAR(targetOffset(*blueCap).y, 0.0735f, 1e-6);
    auto plain = person(0, {1, 1}, 0.3f);
    // The same behaviour object now serves another style and gives 0.036 x 0.3, so the offset
    // depends on the person as well as on direction and size.
    talk->applyToCharacterDtCurTime(*plain, 0.05, 0);
    EXPECT_NEAR(targetOffset(*plain).x, 0.0108f, 1e-6);

    auto seated = person(0, {3, 3}, 0.4f);
    auto sit = Behavior_Talking_Sit::atDirSize(Behavior::East, 0.4f);
    EXPECT_EQ(sit->name(), "talkingSit");
    EXPECT_EQ(sit->type(), 11);
    for (int i = 0; i < 3; ++i) {
        // The person moves one unit between steps while the offset stays at 0.05 x 0.4 and 0.18 x
        // 0.4, so each step must place the target afresh.
        seated->setPos({3.0f + i, 3});
        EXPECT_FALSE(sit->applyToCharacterDtCurTime(*seated, 0.05, 100));
        EXPECT_NEAR(targetOffset(*seated).x, 0.02f, 1e-6);
        EXPECT_NEAR(targetOffset(*seated).y, 0.072f, 1e-6);
    }
    EXPECT_TRUE(drawn(*sit, *seated).empty());
    sit->setDuration(1);
    // This pose was never given a didStart, yet a time of 1.5 already counts as past the new
    // duration of 1.
    EXPECT_TRUE(sit->applyToCharacterDtCurTime(*seated, 0.05, 1.5));

    auto laugh = Behavior_Laughing_Sit::atDirSize(Behavior::North, 0.5f);
    EXPECT_EQ(laugh->name(), "laughingSit");
    EXPECT_EQ(laugh->type(), 12);
    // Height is 0.4 x 0.5 here. West also shifts sideways, while a diagonal direction gets no
    // offset at all.
    EXPECT_EQ(laugh->dTargetPos(), (Point{0, 0.2f}));
    EXPECT_EQ(Behavior_Laughing_Sit::atDirSize(Behavior::West, 1)->dTargetPos(), (Point{-0.55f, 0.4f}));
    EXPECT_EQ(Behavior_Laughing_Sit::atDirSize(Behavior::SouthWest, 1)->dTargetPos(), (Point{0, 0}));
    EXPECT_TRUE(drawn(*laugh, *seated).empty());
}

}  // namespace
}  // namespace qm
