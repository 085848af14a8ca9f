// The Army missions on the recording backend: the waves and their carry-over,
// the kill counter, the breach warning, the shot ring, the win, the loss and
// its alert, and the free and bought Play On.
#include <gtest/gtest.h>

#include <cmath>

#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Target.h"
#include "game/engine/LevelManager.h"
#include "game/missions/defence/Level_BriefingTeste.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// Both count from 1, so the chapter's record is found at kChapter - 1.
constexpr int kChapter = 6, kMission = 5;

class WaveDefenceMissionTest : public test::StoryMissionTest {
protected:
    void TearDown() override {
        // The store is shared by the whole test program, and the tests put callbacks in it that
        // refer to their own local variables. It has to be emptied before another test could call
        // one of them.
        DefenceStore::set({});
        StoryMissionTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Carried kills and their owner are set separately, so a count can be stored without an owner
    // or under another mission's key. Both are written before play(), which reads them.
    std::shared_ptr<WaveDefenceMission> start(int carried = 0, int owner = 0) {
        record().setIntrudersKilled(carried);
        record().setIntrudersKilledMission(owner);
        return play<WaveDefenceMission>(kChapter, kMission);
    }
    // Carried-over slots hold an intruder that is alive but not in play, so each one is looked up
    // in the list of characters before it is shot at.
    void killAll(WaveDefenceMission& m) {
        for (const auto& who : m.intruder())
            if (who && who->isAlive() && m.contains(m.charactersList(), who)) shoot(who);
    }
    // Plays until an intruder has reached the fortress and the alert is up.
    void loseAndWaitForAlert(WaveDefenceMission& m) {
        // At 60 frames a second this allows 90 seconds. The bound turns an alert that never comes
        // into a failed check instead of an endless loop.
        for (int i = 0; i < 60 * 90 && !m.jaOfereceuSave(); ++i) frames(1);
        // Result 19 is the loss by invasion. A failed ASSERT here returns to the calling test,
        // which then goes on.
        ASSERT_EQ(m.myResult, 19);
        ASSERT_TRUE(m.jaOfereceuSave());
    }
};

TEST_F(WaveDefenceMissionTest, AFirstAttemptPutsEveryIntruderInPlay) {
    auto m = start();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->className(), "Level_BriefingTeste");
    EXPECT_EQ(m->charactersList().size(), 30u);
    EXPECT_EQ(m->killList().size(), 30u);
    EXPECT_EQ(m->nShots(), 0);
    // Wave 1 comes from the upper left, its first member 0.2 beyond its turn.
    EXPECT_NEAR(m->intruder()[0]->pos().x, -0.35f, 1e-5);
    EXPECT_NEAR(m->intruder()[0]->pos().y, 1.5f, 1e-5);
    frames(1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "killed: 0/30");
    EXPECT_EQ(*m->objective(), "Kill the intruders before they reach our fortress! I'll lend you my best weapon.");
    EXPECT_EQ(*m->targetName(), "30 invaders");
    EXPECT_FALSE(record().shouldShowNewLevel6());  // the map's "new" flag is cleared by the first play
}

TEST_F(WaveDefenceMissionTest, TheCarryOverIsReadWithinTheTableAndForItsOwnMission) {
    struct Case {
        // stored is the count in the record, owner the key of the mission it belongs to, and k
        // what the mission is expected to accept.
        int stored, owner, k;
    } cases[] = {
        {12, WaveDefenceMission::missionKey(kChapter, kMission), 12},
        {12, 0, 12},                                          // a record from before the key: the old rule
        {12, WaveDefenceMission::missionKey(7, kMission), 0},  // another mission's continue
        {40, 0, 0},                                           // more than this mission has
        {30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto m = start(c.stored, c.owner);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->killedLastTime(), c.k);
        // Carried kills count as shots already fired, so a continue can't be used to bring down
        // the shot count.
        EXPECT_EQ(m->nShots(), c.k);
        EXPECT_EQ(int(m->charactersList().size()), 30 - c.k);
        EXPECT_EQ(m->intruder().size(), 30u);  // every slot is still built
        // Only a count that doesn't fit the table is checked to be wiped from the record. 30 is
        // among these, because all 30 slots carried over would leave nobody to fight.
        if (c.stored >= 30) { EXPECT_EQ(record().intrudersKilled(), 0); }
    }
}

TEST_F(WaveDefenceMissionTest, TheFirstMissionsDelaysFollowTheCarryOver) {
    // Twelve carried kills make wave 4, which begins with slot 12, the first wave still to come,
    // so its delay drops to zero and later waves move up with it.
    auto m = start(12);
    ASSERT_TRUE(m);
    const auto& waves = m->schedule().waves;
    EXPECT_NEAR(m->waveDelay(waves[3]), 0.0f, 1e-6);          // wave 4: slot 12 starts 0.01 from its turn
    EXPECT_NEAR(m->intruder()[12]->pos().x, -0.04f, 1e-5);
    EXPECT_NEAR(m->waveDelay(waves[4]), 0.6f, 1e-5);
    // 12 × 0.11 / 0.09 is about 14.67 steps taken off 22, which leaves 7.33 steps of 0.2, or about
    // 1.47.
    EXPECT_NEAR(m->waveDelay(waves[6]), 0.2 * (22 - 12 * 0.11 / 0.09), 1e-4);
    EXPECT_NEAR(m->carryOverRamp(), 1.03f, 1e-6);
    auto five = start(5);
    EXPECT_NEAR(five->waveDelay(five->schedule().waves[1]), 0.0f, 1e-6);
    // The factor changes with the carry-over: 5 × 0.09 / 0.07 is about 6.43, so 5.57 steps of 0.2
    // remain, about 1.11.
    EXPECT_NEAR(five->waveDelay(five->schedule().waves[3]), 0.2 * (12 - 5 * 0.09 / 0.07), 1e-4);
}

TEST_F(WaveDefenceMissionTest, WaveSizesAndNegativeDelays) {
    auto m = start();
    ASSERT_TRUE(m);
    m->newWave(WaveSide::LeftMiddle, 0, -0.4f, 0.1f, 1);  // one member, started beyond its turn
    EXPECT_NEAR(m->intruder()[0]->pos().x, 0.30f, 1e-5);
    // Four is the most a wave takes, so slots 10 to 13 are filled and slot 13 holds the last
    // member.
    m->newWave(WaveSide::RightMiddle, 10, 0, 0.1f, 6);  // six asks for four
    EXPECT_NEAR(m->intruder()[13]->pos().x, 0.41f, 1e-5);
    EXPECT_NE(m->intruder()[14], nullptr);  // slot 14 keeps its own intruder
    // 28 + 4 is 32, two more than the table has. The table must keep its 30 slots, since the rest
    // of the mission finds intruders by their slot number.
    m->newWave(WaveSide::RightMiddle, 28, 0, 0.1f, 4);   // slots 30 and 31 lie outside the table: refused
    EXPECT_EQ(m->intruder().size(), 30u);
}

TEST_F(WaveDefenceMissionTest, TheBreachWarningSoundsOncePerBreach) {
    auto m = start();
    ASSERT_TRUE(m);
    // Counts the effects played so far and not those of one step, so the expected numbers in the
    // table add up.
    auto warnings = [&] {
        return std::count_if(audio->effects().begin(), audio->effects().end(),
                             [](const auto& e) { return e.path.find("warning") != std::string::npos; });
    };
    auto& a = m->intruder()[0];
    auto& b = m->intruder()[1];
    // The steps run in order on one mission, and each builds on the state the last one left. The
    // line lies between -0.59, which is still clear, and -0.61, which is a breach.
    struct Step {
        const char* what;
        float ya, yb;
        bool aAlive;
        int result;
        bool warning;
        long sounds;  // "warning" played so far
    } steps[] = {
        {"both above the line", 0.0f, 0.0f, true, 0, false, 0},
        {"one just below", -0.61f, 0.0f, true, 0, true, 1},
        {"still below", -0.9f, 0.0f, true, 0, true, 1},
        {"the second crosses as the first dies", -0.9f, -0.7f, false, 0, true, 1},
        {"the valley clear for a frame", -0.9f, -0.59f, false, 0, false, 1},
        {"a new breach", -0.9f, -0.65f, false, 0, true, 2},
        {"after a result", -0.9f, -0.65f, false, 19, false, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        a->setPos({0, step.ya});
        b->setPos({0, step.yb});
        // The first intruder stays dead from the fourth step on and is felled just once. It
        // remains at -0.9, so the fifth step also shows that a body below the line raises no
        // warning.
        if (!step.aAlive && a->isAlive()) a->die();
        m->myResult = step.result;
        // The check itself plays the sound and sets isWarning(). It sounds only when the valley
        // goes from clear to breached, which is why a second intruder crossing while the first is
        // still below stays silent.
        EXPECT_EQ(m->checkWarningSouth(), step.warning);
        EXPECT_EQ(m->isWarning(), step.warning);
        EXPECT_EQ(warnings(), step.sounds);
        // The tutor's comment follows the value passed in here, so it is read afterwards.
        m->setWarningSouth(step.warning);
        EXPECT_EQ(bool(m->tutorCommentWarning()), step.warning && step.result == 0);
    }
}

TEST_F(WaveDefenceMissionTest, IntrudersGrowWithTheirDepthAndTheirHitAreaInThreeSteps) {
    auto m = start();
    ASSERT_TRUE(m);
    // The sizes fit 0.05 + 0.02 × (1.5 - y): at y = 0.5 that is 0.07. The hit area grows by 1.3
    // per threshold passed, so one, two and three thresholds give 1.3, 1.69 and 2.197, even when a
    // single step passes all of them.
    struct Case {
        float y, size, growth;  // growth of the hit area in this one step
    } cases[] = {
        {1.5f, 0.05f, 1.0f},   {1.45f, 0.051f, 1.0f},  {1.3f, 0.054f, 1.3f},   {0.5f, 0.07f, 1.69f},
        {0.1f, 0.078f, 2.197f}, {0.0f, 0.08f, 2.197f}, {-1.2f, 0.104f, 2.197f},
    };
    // Intruders that start high enough not to have grown yet, one per case.
    std::vector<std::shared_ptr<Human>> slots;
    for (const auto& who : m->intruder())
        if (who && who->pos().y >= 1.4f && slots.size() < std::size(cases)) slots.push_back(who);
    ASSERT_EQ(slots.size(), std::size(cases));
    std::vector<float> before;
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->setPos({slots[i]->pos().x, cases[i].y});
        // Measured before the step, so that only growth caused by logic() counts.
        before.push_back(slots[i]->mainTarget()->getHorizDim());
    }
    // A time step of zero keeps the intruders at the depths just set.
    m->logic(0);
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(cases[i].y);
        EXPECT_NEAR(slots[i]->size(), cases[i].size, 1e-6);
        EXPECT_NEAR(slots[i]->mainTarget()->getHorizDim() / before[i], cases[i].growth, 1e-4);
    }
    // A second step at the same depth grows nothing more.
    m->logic(0);
    // The comparison is still with the area before the first step, so a growth applied twice would
    // show up as 1.69 where 1.3 is expected.
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_NEAR(slots[i]->mainTarget()->getHorizDim() / before[i], cases[i].growth, 1e-4);
}

TEST_F(WaveDefenceMissionTest, IntrudersWalkSlowerAfterEachLossOfTheMission) {
    // Returns the speeds of the first intruder's walking behaviours after the given number of
    // losses.
    auto speeds = [&](int losses) {
        Chapter& chapter = *RecordsManager::sharedRecordsManager().chapters()[kChapter - 1];
        // Earlier calls leave their losses in the chapter, so the count is cleared before it is
        // built up again. Both happen before start(), because the new mission takes its speeds
        // from it.
        chapter.resetLosses();
        for (int i = 0; i < losses; ++i) chapter.incrementLossesForLevel(kMission);
        auto m = start();
        std::vector<float> out;
        for (const auto& behavior : m->intruder()[0]->behaviorList())
            if (auto walk = std::dynamic_pointer_cast<Behavior_Walking>(behavior)) out.push_back(walk->speed());
        return out;
    };
    const std::vector<float> first = speeds(0);
    // An empty list would make the comparisons below pass without checking a speed.
    ASSERT_GE(first.size(), 3u);
    const struct {
        int losses;
        float factor;
    } cases[] = {{1, 0.96f}, {2, 0.92f}, {3, 0.88f}, {4, 0.84f}, {5, 0.8f}, {9, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.losses);
        const std::vector<float> slower = speeds(c.losses);
        ASSERT_EQ(slower.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(slower[i], first[i] * c.factor, 1e-6);
    }
}

TEST_F(WaveDefenceMissionTest, TheShotRingKeepsTheLastTenShots) {
    auto m = start();
    ASSERT_TRUE(m);
    // Eleven shots are one more than the ring holds, so the last one wraps round. The counters go
    // on to 11, and entry 1 still has the second shot, whose x is 1.
    for (int i = 0; i < 11; ++i) m->willShootAt({float(i), 0});
    EXPECT_EQ(m->nShots(), 11);
    EXPECT_EQ(m->shotCounter(), 11);
    EXPECT_FLOAT_EQ(m->posOfShot()[0].x, 10.0f);  // the eleventh shot took entry 0
    EXPECT_FLOAT_EQ(m->posOfShot()[1].x, 1.0f);
}

TEST_F(WaveDefenceMissionTest, KillingEveryIntruderWinsAndEndsAfterThreeSeconds) {
    auto m = start();
    ASSERT_TRUE(m);
    frames(1);
    killAll(*m);
    // The last kill decides the result at once; the screen hears of it only when the closing delay
    // has passed.
    EXPECT_EQ(m->myResult, 1);
    frames(1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "killed: 30/30");
    frames(170);  // 2.85 s
    EXPECT_TRUE(screen.results.empty());
    // The frames since the win now come to 191, about 3.2 seconds, so the end must fall between
    // this check and the one before.
    frames(20);
    ASSERT_EQ(screen.results.size(), 1u);
    EXPECT_EQ(screen.results[0], 1);
    EXPECT_FALSE(m->alert());
}

TEST_F(WaveDefenceMissionTest, ALossOffersPlayOnOnceAndEndMissionEndsIt) {
    auto m = start();
    ASSERT_TRUE(m);
    // 25 of 30 are shot, which leaves the five that the alert's message counts.
    for (int i = 0; i < 25; ++i) shoot(m->intruder()[size_t(i)]);
    loseAndWaitForAlert(*m);
    ASSERT_TRUE(m->alert());
    EXPECT_EQ(m->alert()->title(), "Almost there!");
    EXPECT_EQ(m->alert()->message(), "There are still 5/30 intruders remaining to clear this stage.");
    EXPECT_EQ(m->alert()->buttonTitleAtIndex(0), "Play On");
    EXPECT_EQ(m->alert()->buttonTitleAtIndex(1), "End Mission");
    EXPECT_TRUE(screen.hidden[HudOutlet::lb_streak]);
    auto first = m->alert();
    frames(60);
    EXPECT_EQ(m->alert(), first);  // once per attempt
    m->clickedButtonAtIndex(7);     // not a button: nothing
    // The mission has been lost for over a second by now, but the loss isn't reported while the
    // player can still choose to play on.
    EXPECT_TRUE(screen.results.empty());
    m->clickedButtonAtIndex(1);
    ASSERT_EQ(screen.results.size(), 1u);
    EXPECT_EQ(screen.results[0], 19);
    EXPECT_EQ(m->playerWasKilledComment(), "Our territory was invaded!");
    EXPECT_EQ(*m->tipForGameResult(19), "Use the special weapon wisely");
}

TEST_F(WaveDefenceMissionTest, AFreePlayOnCarriesTheKillsIntoANewAttempt) {
    auto m = start();
    ASSERT_TRUE(m);
    for (int i = 0; i < 25; ++i) shoot(m->intruder()[size_t(i)]);
    loseAndWaitForAlert(*m);
    m->clickedButtonAtIndex(0);
    // With no continue used so far, the first one is free and is only counted.
    EXPECT_EQ(record().playOnUsed(), 1);
    auto next = std::dynamic_pointer_cast<WaveDefenceMission>(GameLogic::getLevel());
    ASSERT_TRUE(next);
    // Playing on builds a new mission object, so the old pointer no longer stands for the level
    // being played.
    ASSERT_NE(next, m);
    EXPECT_EQ(next->killedLastTime(), 25);
    EXPECT_EQ(int(next->charactersList().size()), 5);
    // The carry-over is spent once the continued attempt has run two seconds.
    EXPECT_EQ(record().intrudersKilled(), 25);
    playUntil(2.1);
    EXPECT_EQ(record().intrudersKilled(), 0);
}

TEST_F(WaveDefenceMissionTest, ABoughtPlayOnContinuesAndAFailedOneEndsAsALoss) {
    for (bool bought : {true, false}) {
        SCOPED_TRACE(bought);
        // Both passes share one screen, so results from the first must not be counted in the
        // second.
        screen.results.clear();
        // One continue already used means the free one is gone, and Play On has to ask the store.
        record().setPlayOnUsed(1);
        int asked = 0;
        DefenceStore store;
        // The answer is given at once, inside the request, so the outcome can be checked right
        // after the click.
        store.buyContinue = [&](std::function<void(bool)> done) {
            ++asked;
            done(bought);
        };
        DefenceStore::set(store);
        auto m = start();
        ASSERT_TRUE(m);
        loseAndWaitForAlert(*m);
        m->clickedButtonAtIndex(0);
        EXPECT_EQ(asked, 1);
        if (bought) {
            // A bought continue is counted after the purchase succeeds, hence 2 here and still 1
            // below.
            EXPECT_EQ(record().playOnUsed(), 2);
            EXPECT_NE(GameLogic::getLevel(), m);
        } else {
            EXPECT_EQ(record().playOnUsed(), 1);  // a failed purchase changes nothing
            ASSERT_EQ(screen.results.size(), 1u);
            EXPECT_EQ(screen.results[0], 19);
        }
    }
}

TEST_F(WaveDefenceMissionTest, FreeContinuesGrantedByARewardAreSpentFirst) {
    // A count below zero stands for granted continues. Three clicks take it from -2 to -1, 0 and
    // 1, and each finds a free one, so the store is never asked.
    record().setPlayOnUsed(-2);
    int asked = 0;
    DefenceStore store;
    store.buyContinue = [&](std::function<void(bool)>) { ++asked; };
    DefenceStore::set(store);
    for (int i = 0; i < 3; ++i) {
        // After the first pass the current level is the attempt that Play On started, and it is
        // played on as it is. Calling start() again would reset the carry-over.
        auto m = std::dynamic_pointer_cast<WaveDefenceMission>(GameLogic::getLevel());
        if (!m) m = start();
        ASSERT_TRUE(m);
        loseAndWaitForAlert(*m);
        m->clickedButtonAtIndex(0);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(record().playOnUsed(), 1);
}

TEST_F(WaveDefenceMissionTest, AResultLeavesNoCarryOverAndSavesItOnce) {
    auto m = start(3, WaveDefenceMission::missionKey(kChapter, kMission));
    ASSERT_TRUE(m);
    // A frame runs before the kills and another after them, so the win is handled by the mission's
    // own step, which clears and saves the carry-over.
    frames(1);
    killAll(*m);
    frames(1);
    EXPECT_EQ(record().intrudersKilled(), 0);
    const Value stored = storedRecord();
    ASSERT_TRUE(stored.isDictionary());
    // Writing 0 over 0 leaves the record as it was, so the frames that follow have no change to
    // save.
    record().setIntrudersKilled(0);
    frames(30);  // nothing changed: nothing written again
    EXPECT_EQ(storedRecord(), stored);
}

}  // namespace
}  // namespace qm
