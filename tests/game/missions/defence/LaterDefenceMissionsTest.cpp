// The Army missions of chapters 7 to 13 on the recording backend: their
// values, the easier schedules and a late continue, the long missions' draw
// window and carry-over ramp, and the eighth's late-continue shift.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/engine/GameLogic.h"
#include "game/missions/defence/Level_BriefingTesteLong.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Starts the fifth mission of a chapter with a chosen carry-over, the number of intruders already
// killed in an earlier attempt, called k in the traces below.
class LaterDefenceMissionsTest : public test::StoryMissionTest {
protected:
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The record is filled before play(), because the mission reads its carry-over when it starts.
    // start(9, 60) stores 60 kills under the key of chapter 9's mission; without a carry-over both
    // values are 0, which also wipes what an earlier start left behind.
    std::shared_ptr<WaveDefenceMission> start(int chapter, int carried = 0) {
        record().setIntrudersKilled(carried);
        record().setIntrudersKilledMission(carried ? WaveDefenceMission::missionKey(chapter, 5) : 0);
        return play<WaveDefenceMission>(chapter, 5);
    }
    // Fells slots from up to but not including to, by calling die() directly instead of firing at
    // them. Equal bounds do nothing.
    static void kill(WaveDefenceMission& m, int from, int to) {
        for (int i = from; i < to; ++i) m.intruder()[size_t(i)]->die();
    }
};

TEST_F(LaterDefenceMissionsTest, EachChapterClosesWithItsArmyMission) {
    struct Case {
        int chapter;
        const char* level;
        // n is the number of intruders, limit the highest shot count that still earns the
        // achievement, and paid the reward for paying players; the free reward is expected to be
        // twice that.
        int n, waves, limit, paid;
        bool night;
        const char* name;
    } cases[] = {
        {7, "Level_BriefingTeste2Facil", 40, 14, 50, 1800, true, "We want you again!"},
        {8, "Level_BriefingTeste3Facil", 50, 16, 60, 2700, false, "Army calling..."},
        {9, "Level_BriefingTeste4Facil", 70, 22, 80, 2700, true, "Invasion in the dark"},
        {10, "Level_BriefingTeste5", 90, 28, 100, 2700, true, "Every now and then"},
        {11, "Level_BriefingTeste6", 110, 37, 130, 2700, true, "Diplomacy"},
        {12, "Level_BriefingTeste7", 130, 41, 150, 2700, true, "Ultimate Revenge"},
        {13, "Level_BriefingTeste8", 140, 43, 170, 2700, true, "Facing them again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto m = start(c.chapter);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->className(), c.level);
        // Nothing is carried over here, so the list of characters in play is as long as the whole
        // table.
        EXPECT_EQ(int(m->charactersList().size()), c.n);
        EXPECT_EQ(int(m->schedule().waves.size()), c.waves);
        EXPECT_EQ(m->schedule().night, c.night);
        EXPECT_EQ(*m->missionName(), c.name);
        EXPECT_EQ(*m->targetName(), std::to_string(c.n) + " invaders");
        EXPECT_EQ(*m->achievementString(), "Kill them with no more than " + std::to_string(c.limit) + " shots.");
        EXPECT_EQ(m->schedule().info.rewardPaid, c.paid);
        EXPECT_EQ(m->schedule().info.rewardFree, 2 * c.paid);
        // The slots run without gap, the steps rise from wave to wave.
        int next = 0, step = -1;
        // Each wave must begin at the slot where the one before ended: after a wave with first 4
        // and number 3 the next has to start at 7. step begins at -1 so that a first wave at step
        // 0 passes.
        for (const auto& w : m->schedule().waves) {
            EXPECT_EQ(w.first, next);
            EXPECT_GT(w.step, step);
            next = w.first + w.number;
            step = w.step;
        }
        // With the last wave ending at n, the waves together cover slots 0 to n - 1, so no
        // intruder is left without a wave.
        EXPECT_EQ(next, c.n);
        // Sprite styles: 33 and 32 by day, 35 and 34 at night.
        const int usual = c.night ? 35 : 33;
        for (const auto& who : m->intruder()) EXPECT_TRUE(who->style() == usual || who->style() == usual - 1);
        // Adding 6 to the pointer skips "Level_", so the event for Level_BriefingTeste5 ends in
        // "BriefingTeste5".
        EXPECT_NE(std::find(events.begin(), events.end(), std::string("Jogou 1a vez fase ") + (c.level + 6)),
                  events.end());
        // A stored carry-over of N is reset.
        auto reset = start(c.chapter, c.n);
        EXPECT_EQ(reset->killedLastTime(), 0);
        EXPECT_EQ(record().intrudersKilled(), 0);
    }
}

TEST_F(LaterDefenceMissionsTest, TheSecondEasierMissionsFirstAttemptDelays) {
    auto m = start(7);
    ASSERT_TRUE(m);
    // One delay per wave, each a multiple of 0.2: the first is 1 × 0.2, the tenth 30 × 0.2 and the
    // last 36 × 0.2. The size check keeps the loop from reading past either list.
    const float expected[] = {0.2f, 0.8f, 1.6f, 3.0f, 3.6f, 3.8f, 4.0f, 4.4f, 4.6f, 6.0f, 6.4f, 6.6f, 7.0f, 7.2f};
    ASSERT_EQ(m->schedule().waves.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(m->waveDelay(m->schedule().waves[i]), expected[i], 1e-6);
    EXPECT_FLOAT_EQ(m->schedule().waves[9].velocity, 0.135f);
}

TEST_F(LaterDefenceMissionsTest, TheFourthEasierMissionContinuedLateAndItsShotLimit) {
    // The count starts at the 60 carried kills, and ten more kills bring it to 70. With 10 misses
    // it ends at 80, which is the limit and still earns the achievement; 11 misses give 81 and
    // lose it.
    for (int misses : {11, 10}) {  // 81 shots, then 80
        SCOPED_TRACE(misses);
        auto m = start(9, 60);
        ASSERT_TRUE(m);
        setStars(1);
        EXPECT_EQ(m->killedLastTime(), 60);
        EXPECT_EQ(m->nShots(), 60);  // the carried kills count as shots
        ASSERT_EQ(m->charactersList().size(), 10u);
        // Slots below 60 are built but not in play, so the first character is the one in slot 60.
        EXPECT_EQ(m->charactersList().front(), m->intruder()[60]);
        const auto& waves = m->schedule().waves;
        // The last three of the 22 waves. A negative delay puts a wave's members further along
        // their way at the start, so a late continue doesn't open on an empty valley.
        EXPECT_NEAR(m->waveDelay(waves[19]), -1.0f, 1e-6);
        EXPECT_NEAR(m->waveDelay(waves[20]), -0.6f, 1e-6);
        EXPECT_NEAR(m->waveDelay(waves[21]), -0.4f, 1e-6);
        EXPECT_FLOAT_EQ(m->carryOverRamp(), 1.15f);
        frames(1);
        EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "killed: 60/70");
        // Shots at a point away from the intruders raise the count without a kill. They are fired
        // first, while the mission is still running, since the tenth kill wins it.
        for (int i = 0; i < misses; ++i) shootAt({-5, -5});
        for (int i = 60; i < 70; ++i) shoot(m->intruder()[size_t(i)]);
        ASSERT_EQ(m->myResult, 1);
        EXPECT_EQ(m->nShots(), 70 + misses);
        // The achievement is decided by this call, so it has to come before the flag is read.
        m->checkAchievement();
        EXPECT_EQ(m->hasAccomplishedAchievement(), misses == 10);
    }
}

TEST_F(LaterDefenceMissionsTest, TheDrawWindowFollowsTheLowestLivingSlot) {
    // The expected windows fit one rule: start 20 slots below the lowest living one, but not past
    // n - 60, nor below the carry-over or 0; then run 60 slots, ending at n at the latest. In
    // chapter 10, 25 dead give 25 - 20 = 5 and the window 5 to 65; 80 dead give 60, held back to
    // 90 - 60 = 30. With nobody alive it returns to 0 to 60.
    struct Case {
        int chapter, carried, deadBelow;  // slots carried..deadBelow-1 fallen
        int first, end;
    } cases[] = {
        {10, 0, 0, 0, 60},     {10, 0, 25, 5, 65},   {10, 0, 50, 30, 90},  {10, 0, 80, 30, 90},
        {10, 70, 70, 70, 90},  {10, 70, 85, 70, 90}, {10, 0, 90, 0, 60},   {11, 0, 70, 50, 110},
        {11, 0, 109, 50, 110}, {12, 0, 0, 0, 60},    {12, 0, 90, 70, 130}, {13, 0, 100, 80, 140},
        {13, 129, 129, 129, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << " k=" << c.carried << " dead<" << c.deadBelow);
        auto m = start(c.chapter, c.carried);
        ASSERT_TRUE(m);
        kill(*m, c.carried, c.deadBelow);
        EXPECT_EQ(m->drawWindowSlots(), std::make_pair(c.first, c.end));
        // The fallen inside the window and every living intruder are drawn, nothing of slots below k.
        for (const auto& who : m->drawnIntruders()) {
            const int slot = int(std::find(m->intruder().begin(), m->intruder().end(), who) - m->intruder().begin());
            EXPECT_GE(slot, c.carried);
            // Only the dead are tied to the window. A living intruder may be drawn from any slot
            // that isn't carried over.
            if (!who->isAlive()) { EXPECT_TRUE(slot >= c.first && slot < c.end) << slot; }
        }
        const auto drawn = m->drawnIntruders();
        const int living = int(std::count_if(drawn.begin(), drawn.end(), [](const auto& w) { return w->isAlive(); }));
        // No living intruder may be missing from the drawn list: in chapter 10 with 70 carried and
        // everyone below 85 dead, 90 - 85 = 5 remain.
        EXPECT_EQ(living, m->n() - std::max(c.carried, c.deadBelow));
    }
}

TEST_F(LaterDefenceMissionsTest, ALivingIntruderAboveTheWindowIsDrawnAndCounted) {
    auto m = start(10);
    ASSERT_TRUE(m);
    // The end is exclusive, so slot 60 is the first one outside the window.
    EXPECT_EQ(m->drawWindowSlots(), std::make_pair(0, 60));
    const auto drawn = m->drawnIntruders();
    // The window supplies slots 0 to 59, and the 30 intruders above it are added because they are
    // alive.
    EXPECT_EQ(drawn.size(), 90u);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), m->intruder()[60]), drawn.end());
    shoot(m->intruder()[60]);
    EXPECT_FALSE(m->intruder()[60]->isAlive());
    // The counter's text is refreshed by a frame, so one has to pass between the shot and the
    // check.
    frames(1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "killed: 1/90");
    // Fallen outside the window are not drawn.
    const auto after = m->drawnIntruders();
    // Slot 0 still lives, so the window hasn't moved and slot 60 is outside it. Once dead, the
    // intruder has nothing left to keep it in the drawn list.
    EXPECT_EQ(std::find(after.begin(), after.end(), m->intruder()[60]), after.end());
}

TEST_F(LaterDefenceMissionsTest, TheCarryOverRampStartsLateAndStaysWithinItsBounds) {
    // In chapters 10 to 13 pairs of neighbouring values mark where the ramp sets in: 51 carried
    // kills give 1.0 and 52 give 1.03 at once, with nothing between. 87 and 89 both give 1.15, the
    // upper bound. Each k is below its mission's n, as otherwise it would be reset to 0.
    struct Case {
        int chapter, k;
        float ramp;
    } cases[] = {
        {7, 39, 1.09f},  {8, 49, 1.12f},  {9, 50, 1.15f},   {10, 0, 1.0f},    {10, 30, 1.0f},
        {10, 51, 1.0f},  {10, 52, 1.03f}, {10, 87, 1.15f},  {10, 89, 1.15f},  {11, 63, 1.0f},
        {11, 64, 1.03f}, {11, 100, 1.15f}, {12, 74, 1.0f},  {12, 75, 1.03f},  {12, 115, 1.15f},
        {13, 80, 1.0f},  {13, 81, 1.03f}, {13, 125, 1.15f}, {13, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << " k=" << c.k);
        auto m = start(c.chapter, c.k);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->killedLastTime(), c.k);
        EXPECT_FLOAT_EQ(m->carryOverRamp(), c.ramp);
    }
}

TEST_F(LaterDefenceMissionsTest, TheEighthsLateWavesStartLaterAfterALateContinue) {
    // The delays fit 0.2 × (base - k + shift). Wave 34 has the base 101: 108 kills give 0.2 × (101
    // - 108) = -1.4, and 109 kills give 0.2 × (101 - 109 + 7) = -0.2. Wave 30 gets no shift even
    // at 109 kills. A stored 140 equals the mission's n, so it is reset and wave 1 starts as in a
    // fresh attempt.
    struct Case {
        int k, shift;
        int wave;  // 1-based
        float delay;
    } cases[] = {
        {108, 0, 34, -1.4f}, {108, 0, 43, 1.8f}, {109, 7, 34, -0.2f}, {109, 7, 43, 3.0f},
        {129, 14, 40, -0.2f}, {129, 14, 43, 0.4f}, {109, 7, 30, 0.2f * (90 - 109)}, {140, 0, 1, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " wave " << c.wave);
        auto m = start(13, c.k);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->lateShift(), c.shift);
        EXPECT_NEAR(m->waveDelay(m->schedule().waves[size_t(c.wave - 1)]), c.delay, 1e-5);
    }
    auto late = start(13, 129);
    EXPECT_EQ(late->charactersList().size(), 11u);  // waves 40 to 43
    EXPECT_EQ(late->charactersList().front(), late->intruder()[129]);
    EXPECT_FLOAT_EQ(late->carryOverRamp(), 1.15f);
    // 60 slots from 129 would run past the table, so the window ends at 140.
    EXPECT_EQ(late->drawWindowSlots(), std::make_pair(129, 140));
}

TEST_F(LaterDefenceMissionsTest, NightIntrudersAreDrawnAsSilhouettes) {
    // Chapter 8 takes place by day and serves as the contrast: the same check expects full colour
    // there and black in the other two.
    for (int chapter : {8, 9, 10}) {
        SCOPED_TRACE(chapter);
        auto m = start(chapter);
        ASSERT_TRUE(m);
        frames(200);  // the first waves are in the valley
        graphics->clearCalls();
        m->draw();
        int intruders = 0;
        for (const auto& call : graphics->strips()) {
            // Only strips whose texture name contains "ak47" are counted as intruders; the scenery
            // between them keeps its own colours.
            if (call.textureName.find("ak47") == std::string::npos) continue;
            ++intruders;
            const float shade = m->schedule().night ? 0.0f : 1.0f;
            EXPECT_FLOAT_EQ(call.color.r, shade);
            EXPECT_FLOAT_EQ(call.color.g, shade);
            EXPECT_FLOAT_EQ(call.color.a, 1.0f);
        }
        // Without a single matching strip the colour checks above would pass without having tested
        // anything.
        EXPECT_GT(intruders, 0);
        // The scene after them is drawn in its own colours again.
        ASSERT_FALSE(graphics->strips().empty());
        // The draw colour stays in force until it is changed, so a mission that left it black
        // would darken whatever is drawn next.
        EXPECT_FLOAT_EQ(graphics->strips().back().color.r, 1.0f);
    }
}

}  // namespace
}  // namespace qm
