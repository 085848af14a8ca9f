/*
 * Plays the meeting on a clock the tests step themselves, and checks the dark view's fade, the
 * comments shown and how the order of kills decides the run. Tests start through play(), move time
 * with frames or playUntil, and after a shot run one frame before reading the result, so the
 * script has had an update in which to judge it. In the results read here, 0 is a run still open,
 * 1 a win and 13 the raised alarm.
 */
#include "game/missions/events/Level_NightVisionMeeting.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_NightVisionMeetingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_NightVisionMeeting> play() {
        auto meeting = StoryMissionTest::play<Level_NightVisionMeeting>(11, 1);
        setStars(1);
        return meeting;
    }
    size_t switchSounds() const {
        size_t n = 0;
        for (const auto& t : audio->effects()) n += t.path.find("visao_noturna_on") != std::string::npos;
        return n;
    }
};

TEST_F(Level_NightVisionMeetingTest, TheDarkViewFadesOnceAndTheSwitchSoundsOnce) {
    auto meeting = play();
    ASSERT_TRUE(meeting);
    while (GameLogic::getGameTime() + Level_NightVisionMeetingTest::kFrame / 2 < 1.5) frames(1);
    // The half frame in the loop above keeps clock rounding from adding a frame: it stops on the
    // frame nearest 1.5 s, where a draw must not fade yet.
    meeting->drawBackGround();
    EXPECT_EQ(meeting->fadeLevel(), 1.0f);
    frames(1);  // past 1.5 s: each drawn frame fades it
    const float first = meeting->fadeLevel();
    for (int i = 0; i < 9; ++i) meeting->drawBackGround();
    EXPECT_NEAR(first - 9 * Level_NightVisionMeeting::kFadeStep, 0.85f, 0.016f);
    // No frame runs between the nine draws, so the drop comes from drawing and not from elapsed
    // time.
    EXPECT_NEAR(meeting->fadeLevel(), first - 9 * Level_NightVisionMeeting::kFadeStep, 1e-4);
    for (int i = 0; i < 67; ++i) meeting->drawBackGround();
    EXPECT_LE(meeting->fadeLevel(), 0.0f);
    playUntil(3);
    EXPECT_EQ(*meeting->tutorComment(), "Night Vision ON");
    playUntil(5);
    EXPECT_EQ(*meeting->tutorComment(), "Take out the guard first!");
    // Counted after 5 s, so a sound repeated on later frames would push this above one.
    EXPECT_EQ(switchSounds(), 1u);
    EXPECT_TRUE(meeting->nightVisionON());
}

TEST_F(Level_NightVisionMeetingTest, ALeaderShotFirstRaisesTheAlarm) {
    auto meeting = play();
    playUntil(3);
    shoot(meeting->criminalA());
    frames(1);
    EXPECT_TRUE(meeting->humanA()->didReact());
    EXPECT_EQ(meeting->myResult, 13);
    EXPECT_EQ(*meeting->comment(), "You've raised enemy alarms");
}

TEST_F(Level_NightVisionMeetingTest, TheGuardFirstThenBothLeadersWins) {
    auto meeting = play();
    playUntil(3);
    shoot(meeting->humanA());
    frames(1);
    EXPECT_EQ(meeting->myResult, 0);
    // Both leaders fall before the next frame, so neither gets an update in which to flee.
    shoot(meeting->criminalA());
    shoot(meeting->criminalB());
    frames(1);
    EXPECT_EQ(meeting->myResult, 1);
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_nightVisionMeeting());
}

// The second leader shot far out on his flight pays, even on a lost run.
TEST_F(Level_NightVisionMeetingTest, TheFleeingLeaderShotFarLeftPaysEvenOnALoss) {
    auto meeting = play();
    playUntil(3);
    shoot(meeting->criminalA());  // the alarm: the run is lost
    frames(1);
    ASSERT_EQ(meeting->myResult, 13);
    meeting->criminalB()->setPos({-1.8f, -0.75f});  // far out on his flight
    shoot(meeting->criminalB());
    frames(1);
    EXPECT_EQ(meeting->myResult, 13);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_nightVisionMeeting());
}

}  // namespace
}  // namespace qm
