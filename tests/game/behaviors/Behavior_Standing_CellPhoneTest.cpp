/*
 * Checks a person on a cell phone: the hit area moves with the phone through a repeating 3.575 s
 * cycle, and the sheet, mirroring and frame follow from style, direction and time. Each timed
 * check sets the game clock relative to startTime before asking for the pose or drawing, since
 * both depend on the current clock.
 */
#include "game/behaviors/Behavior_Standing_CellPhone.h"

#include <gtest/gtest.h>

#include "game/engine/GameLogic.h"
#include "game/engine/Target.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

class CellPhoneTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the sheets are provided for each test in this fixture.
        BehaviorSceneTest::SetUp();
        useSheets({"standing_cellphone", "standing_robber_hide"});
    }
    Point targetOffset(const Character& c) {
        const Point t = c.mainTarget()->getPos(), p = c.pos();
        return {t.x - p.x, t.y - p.y};
    }
};

TEST_F(CellPhoneTest, HitAreaFollowsThePhoneThroughEachCycle) {
    const float s = 0.5f;
    struct Case {
        double clock;
        float kx, ky;  // for size 1, facing west
    };
    // The phone rests at one place, moves to a second and comes back. At 2.49 s it is halfway: x =
    // (0.04 + 0.18) / 2 = 0.11 and y = (0.26 + 0.24) / 2 = 0.25. The same midpoint is met on the
    // way back at 3.36 s.
    const Case cases[] = {
        {0, 0.04f, 0.26f},     {1.2, 0.04f, 0.26f},   {2.44, 0.04f, 0.26f}, {2.49, 0.11f, 0.25f},
        {2.54, 0.18f, 0.24f},  {3.0, 0.18f, 0.24f},   {3.36, 0.11f, 0.25f}, {3.5, 0.04f, 0.26f},
        {3.575 + 2.49, 0.11f, 0.25f},  // the next cycle
    };
    for (int32_t dir : {Behavior::West, Behavior::East}) {
        auto caller = person(0, {1, 0.5f}, s);
        auto call = Behavior_Standing_CellPhone::atDirSize(dir, s);
        setGameTime(GameLogic::getGameTime() + 1);
        call->didStart(*caller);
        const double start = call->startTime();
        // The table holds the western values; facing east negates x and leaves y alone.
        const float sign = dir == Behavior::East ? -1 : 1;
        for (const Case& c : cases) {
            setGameTime(start + c.clock);
            // The pose reads the clock itself and needs no drawing first. Halfway at size 0.5 it
            // gives 0.11 x 0.5 = 0.055, negated for east.
            EXPECT_NEAR(call->dPosForSize(s).x, sign * c.kx * s, 1e-4) << c.clock;
            // Drawing moves the hit area with the phone.
            ASSERT_EQ(drawn(*call, *caller).size(), 1u);
            EXPECT_NEAR(targetOffset(*caller).x, sign * c.kx * s, 1e-4) << c.clock;
            EXPECT_NEAR(targetOffset(*caller).y, c.ky * s, 1e-4) << c.clock;
        }
        // No duration was set, so the call goes on through many cycles.
        EXPECT_FALSE(call->applyToCharacterDtCurTime(*caller, 0.02, start + 100));
    }
    auto north = Behavior_Standing_CellPhone::atDirSize(Behavior::North, 1);
    // North puts the phone on the same side as east, matching the shared unmirrored drawing.
    EXPECT_LT(north->dPosForSize(1).x, 0);
    EXPECT_EQ(north->name(), "standing_cellPhone");
}

TEST_F(CellPhoneTest, SouthDrawsAsWestAndNorthAsEastWithTheRobbersOwnSheet) {
    struct Case {
        int32_t style;
        int32_t dir;
        const char* texture;
        bool mirrored;
    };
    for (Case c : {Case{0, Behavior::East, "standing_cellphone.png", false},
                   Case{0, Behavior::West, "standing_cellphone.png", true},
                   Case{0, Behavior::South, "standing_cellphone.png", true},
                   Case{0, Behavior::North, "standing_cellphone.png", false},
                   Case{27, Behavior::East, "standing_robber_hide.png", false}}) {
        auto caller = person(c.style);
        auto call = Behavior_Standing_CellPhone::atDirSize(c.dir, 0.3f);
        call->didStart(*caller);
        auto strips = drawn(*call, *caller);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, c.texture);
        EXPECT_EQ(mirrored(strips[0]), c.mirrored) << c.dir;
        // The strip is as wide as the size given to atDirSize, for the robber's sheet as well.
        EXPECT_NEAR(width(strips[0]), 0.3f, 1e-5);
    }
}

TEST_F(CellPhoneTest, PhoneIsRaisedOnTheLongFirstFrameAndLoops) {
    auto caller = person(0);
    auto call = Behavior_Standing_CellPhone::atDirSize(Behavior::East, 0.3f);
    call->didStart(*caller);
    struct Case {
        double clock;
        // Counted from 0, so one less than the frame numbers in the note below. Index 9 is frame
        // 10: it begins at 2.2917 + 8 x 0.0458 = 2.658 s and holds until about 3.117 s, which is
        // why 2.7 and 3.1 both show it and 3.14 shows the next.
        int frame;
    };
    // Frame 1 lasts 2.2917 s, frame 10 0.4583 s, the rest 0.0458 s each; the cycle is 3.575 s.
    for (Case c : {Case{0, 0}, Case{2.2, 0}, Case{2.32, 1}, Case{2.7, 9}, Case{3.1, 9}, Case{3.14, 10}, Case{3.2, 11},
                   Case{3.575 + 1, 0}}) {
        // The last row lands 1 s into the second cycle, inside the long first frame again.
        setGameTime(call->startTime() + c.clock);
        auto strips = drawn(*call, *caller);
        EXPECT_EQ(frameOf(strips[0], "tc_standing_cellphone", 20), c.frame) << c.clock;
    }
}

}  // namespace
}  // namespace qm
