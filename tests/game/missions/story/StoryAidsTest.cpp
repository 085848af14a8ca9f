/*
 * Checks the two aids a story mission can give the player: the red dot on the point of impact and
 * the timed hint lines. The dot is found by redrawing the level into a cleared call log and
 * filtering the strips by colour, while the hints are read straight from the running level. Both
 * depend on the game clock and on the easier-levels group, so a test sets the group, starts the
 * mission and then steps to the wanted time, in that order.
 */
#include "game/missions/story/StoryAids.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/missions/story/Level_Distance.h"
#include "game/missions/story/Level_FarAwayAndWindy.h"
#include "game/missions/story/Level_Helicopter.h"
#include "game/missions/story/Level_Windy.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Frames of 1/32 s keep the game clock on exact binary fractions, so a bound
// is met exactly.
constexpr double kExactFrame = 1.0 / 32;

class StoryAidsTest : public test::StoryMissionTest {
protected:
    static void group(int g) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", g); }
    // Steps whole exact frames up to game time t (a multiple of 1/32).
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
    // The red, untextured strips the last frame drew.
    std::vector<GraphicsCall> dots() {
        // The log is emptied first, so strips from earlier frames are not counted; drawing does
        // not step the game.
        graphics->clearCalls();
        GameLogic::getLevel()->draw();
        std::vector<GraphicsCall> red;
        for (const auto& s : graphics->strips())
            if (s.uv.empty() && s.color == (Color{1, 0, 0, 1})) red.push_back(s);
        return red;
    }
};

TEST_F(StoryAidsTest, TheDotSwellsAndShrinksEveryEightTenthsOfASecond) {
    // The radius runs in straight lines from 0.012 up to 0.03 in 0.4 s and back down in the next
    // 0.4 s. At 10.01 the phase is 10.01 - 12 * 0.8 = 0.41, which is 0.01 past the peak: 0.03 -
    // 0.018 * 0.01 / 0.4 = 0.02955.
    EXPECT_NEAR(StoryAids::markerRadiusAt(10.01), 0.02955f, 1e-5);  // phase 0.41
    EXPECT_NEAR(StoryAids::markerRadiusAt(0.4), 0.03f, 1e-6);
    EXPECT_NEAR(StoryAids::markerRadiusAt(0.8), 0.012f, 1e-6);
    EXPECT_NEAR(StoryAids::markerRadiusAt(1.0), 0.021f, 1e-5);
}

// Drawn last, over the scope, on the point a shot fired now would land on.
TEST_F(StoryAidsTest, TheDotShowsJustAfterItsDelayWhereTheShotWouldLand) {
    group(2);
    auto distance = play<Level_Distance>(3, 1);
    stepTo(10.0);
    ASSERT_EQ(GameLogic::getGameTime(), 10.0);
    EXPECT_TRUE(dots().empty());
    // A short frame moves the clock from the bound itself, where nothing shows, to 10.01, the time
    // whose radius is worked out in the test above.
    frames(1, 0.01);
    const auto shown = dots();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(graphics->strips().back().uv.size(), 0u) << "the dot is the last strip of the frame";
    EXPECT_EQ(graphics->color(), (Color{1, 1, 1, 1}));
    const Point centre = distance->shotPosWithWindAndDistance(GameLogic::getPosicaoCamera());
    const auto& xy = shown[0].xy;
    // The strip stores x and y in turn, so 360 floats are 180 points, and the loop below steps by
    // two.
    ASSERT_EQ(xy.size(), 360u);
    for (size_t i = 0; i < xy.size(); i += 2)
        EXPECT_NEAR(std::hypot(xy[i] - centre.x, xy[i + 1] - centre.y), 0.02955, 1e-5) << i;
    // Gone with the target.
    shoot(distance->humanA());
    frames(1, kExactFrame);
    EXPECT_TRUE(dots().empty());
}

TEST_F(StoryAidsTest, NoDotOutsideTheEasierLevelsGroups) {
    for (int g : {0, 1, 4}) {
        SCOPED_TRACE(g);
        group(g);
        play<Level_Distance>(3, 1);
        // Well past the 10 s delay, so an empty result comes from the group and not from the
        // clock.
        stepTo(12.0);
        EXPECT_TRUE(dots().empty());
        GameLogic::termina(true);
    }
}

// Each mission's rows at their bounds: open bounds show nothing on them,
// closed ones show their row; the helper's rows are the easier groups' only.
TEST_F(StoryAidsTest, EachHintHoldsExactlyItsWindow) {
    struct Case {
        int mission, group;
        double t;
        const char* hint;  // none: nullptr
    };
    const char* distance1 = "Look at the bottom of the screen, the target is far at 1000m distance.";
    const char* distance2 = "Align target's head with the scope mark 1000m to compensate.";
    const char* shoot = "When you're ready, shoot!";
    const char* windy1 = "In this level, look at the bottom, you got -20 wind.";
    const char* windy2 = "Align target's head with the scope mark -20 to compensate.";
    const char* bridge1 = "Look at the bottom, now you should compensate both wind and distance.";
    const char* helper = "Align target's head with the red blinking helper.";
    // Times are multiples of 1/32, so neighbouring rows sit one frame apart around a bound. For
    // mission 2, 6.46875 is 207/32 and still has the first line, while 6.5 is 208/32 and already
    // has the second.
    const Case cases[] = {
        {1, 0, 1.0, nullptr},      {1, 0, 1.03125, distance1}, {1, 0, 6.5, distance2}, {1, 0, 12.5, shoot},
        {1, 0, 17.5, nullptr},     {2, 0, 1.0, nullptr},       {2, 0, 6.46875, windy1}, {2, 0, 6.5, windy2},
        {2, 0, 17.46875, shoot},   {2, 0, 17.5, nullptr},      {3, 0, 6.46875, bridge1}, {3, 0, 6.5, nullptr},
        {3, 2, 6.5, helper},       {3, 3, 15.46875, helper},   {3, 2, 15.5, nullptr},   {4, 0, 5.0, nullptr},
        {4, 2, 4.0, nullptr},      {4, 2, 4.03125, helper},    {4, 3, 9.96875, helper}, {4, 2, 10.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + " group " + std::to_string(c.group) + " at " + std::to_string(c.t));
        group(c.group);
        load(3, c.mission);
        stepTo(c.t);
        // A clock that missed the exact time would test the wrong side of a bound, so the case
        // stops here if it did.
        ASSERT_EQ(GameLogic::getGameTime(), c.t);
        const Text hint = GameLogic::getLevel()->tutorComment();
        if (c.hint)
            EXPECT_EQ(hint.value_or("(none)"), c.hint);
        else
            EXPECT_FALSE(hint) << *hint;
        GameLogic::termina(true);
    }
}

TEST_F(StoryAidsTest, ADeadTargetHasItsOwnLine) {
    auto windy = play<Level_Windy>(3, 2);
    // In the table above mission 2 has no hint at 1.0 and its wind line by 6.46875; the line for a
    // dead target must win over the timed ones.
    stepTo(2.0);
    shoot(windy->humanA());
    frames(1, kExactFrame);
    EXPECT_EQ(windy->tutorComment().value_or(""), "Well done, agent.");
}

}  // namespace
}  // namespace qm
