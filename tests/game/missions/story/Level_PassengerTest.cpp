/*
 * Plays the mission opened as (10, 3), which runs on a timetable: the criminal and another
 * passenger appear at about four seconds, two passengers leave just after twelve and twenty, and
 * the criminal escapes just after twenty-seven. Trains stop bullets, so tests that need a hit
 * first play frames until no train's hit area covers the person. The later limits are checked on
 * the exact second and again one frame after it. Results are 1 for a win, 8 for a passenger shot
 * and 15 for the escape.
 */
#include "game/missions/story/Level_Passenger.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/engine/props/Train.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_PassengerTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Passenger> play() { return StoryMissionTest::play<Level_Passenger>(10, 3); }
    // Frames of 1/32 s land the clock on whole seconds exactly.
    static constexpr double kExactFrame = 1.0 / 32;
    // Lands on t itself only if the clock has moved in such steps from the start: 12.0 is 384 of
    // them, and as 1/32 is a power of two the sum has no rounding error.
    void exactlyUntil(double t) {
        while (GameLogic::getGameTime() < t) frames(1, kExactFrame);
    }
    // Whether a train's hit area covers the person's hit centre now.
    static bool behindATrain(const Level_Passenger& m, const std::shared_ptr<Human>& person) {
        const Point at = m.killCirclePosForCharacter(person);
        for (const auto& train : m.trains())
            if (train->isPresent(at)) return true;
        return false;
    }
};

TEST_F(Level_PassengerTest, NobodyToKillBeforeFourSecondsAndNoShotThenWins) {
    auto passenger = play();
    ASSERT_TRUE(passenger);
    EXPECT_TRUE(passenger->killList().empty());
    EXPECT_EQ(passenger->charactersList().size(), 2u);
    EXPECT_EQ(passenger->drawList().size(), 2u + 4u + 3u);
    playUntil(3.9);
    // An empty killList has nobody left alive in it, so a bare test for that would turn this shot
    // into a win.
    shootAt({0, 1.5f});
    EXPECT_EQ(passenger->myResult, 0);
    exactlyUntil(4.0);
    // Takes the clock past 4.0 before the two newcomers are looked for.
    frames(1, kExactFrame);
    ASSERT_TRUE(passenger->criminal());
    ASSERT_TRUE(passenger->passengerC());
    EXPECT_EQ(passenger->killList(), (CharacterList{passenger->criminal()}));
    // Drawn first, behind the trains; the passenger with the suitcase too.
    EXPECT_EQ(passenger->drawList()[0], passenger->passengerC());
    EXPECT_EQ(passenger->drawList()[1], passenger->criminal());
    EXPECT_EQ(passenger->criminal()->style(), 6);
    EXPECT_EQ(passenger->passengerC()->style(), 10);
}

// A train standing in front of him takes the bullet; once it has pulled out, he falls.
TEST_F(Level_PassengerTest, TheTrainInFrontStopsTheShot) {
    auto passenger = play();
    playUntil(4.1);
    // Makes sure the shot really meets a train; otherwise his survival would prove nothing.
    ASSERT_TRUE(behindATrain(*passenger, passenger->criminal()));
    shoot(passenger->criminal());
    EXPECT_TRUE(passenger->criminal()->isAlive());
    EXPECT_EQ(passenger->myResult, 0);
    GameLogic::termina(true);
    // The new mission starts its clock again, so criminal() is null for the first seconds. The
    // loop below tests for that before it asks about the trains, which needs a person.
    passenger = play();
    while (!passenger->criminal() || behindATrain(*passenger, passenger->criminal())) frames(1);
    shoot(passenger->criminal());
    EXPECT_EQ(passenger->myResult, 1);
    EXPECT_EQ(*passenger->comment(), "Fantastic!");
}

TEST_F(Level_PassengerTest, PassengersBoardAfterTwelveAndTwentySeconds) {
    auto passenger = play();
    exactlyUntil(12.0);
    // The limit is strict: at 12.0 he is still there, and the 385th step removes him.
    EXPECT_TRUE(passenger->passengerB());
    frames(1, kExactFrame);
    EXPECT_FALSE(passenger->passengerB());
    // Two people at the start, two more at four seconds, less the one who has boarded.
    EXPECT_EQ(passenger->charactersList().size(), 3u);
    exactlyUntil(20.0);
    EXPECT_TRUE(passenger->passengerC());
    frames(1, kExactFrame);
    EXPECT_FALSE(passenger->passengerC());
    EXPECT_EQ(passenger->charactersList(), (CharacterList{passenger->passengerA(), passenger->criminal()}));
    EXPECT_EQ(passenger->myResult, 0);
}

TEST_F(Level_PassengerTest, AliveAtTwentySevenSecondsHeIsSafeAndJustAfterGone) {
    auto passenger = play();
    exactlyUntil(27.0);
    EXPECT_EQ(passenger->myResult, 0);
    frames(1, kExactFrame);
    EXPECT_EQ(passenger->myResult, 15);
    EXPECT_EQ(*passenger->comment(), "Don't let him escape agent!");
    EXPECT_EQ(passenger->DT(), 2.0);
}

TEST_F(Level_PassengerTest, APassengerThenHimKeepsTheLossAndPays) {
    auto passenger = play();
    setStars(1);
    // Waits until the criminal has appeared and both he and the passenger are clear of the trains,
    // so that the shot at the passenger cannot be stopped by one.
    while (!passenger->criminal() || behindATrain(*passenger, passenger->criminal()) ||
           behindATrain(*passenger, passenger->passengerA()))
        frames(1);
    shoot(passenger->passengerA());
    EXPECT_EQ(passenger->myResult, 8);
    frames(1);
    EXPECT_FALSE(passenger->hasAccomplishedAchievement());
    // Scared, he runs; shot where no train stands in front of him.
    while (behindATrain(*passenger, passenger->criminal())) frames(1);
    // The loss is already set, but frames still run: this kill earns the payment and leaves the 8
    // as it is.
    shoot(passenger->criminal());
    frames(1);
    EXPECT_EQ(passenger->myResult, 8);
    EXPECT_TRUE(passenger->hasAccomplishedAchievement());
}

}  // namespace
}  // namespace qm
