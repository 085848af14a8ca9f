// The survival street: its spawns and their intervals, the sniper slots, the
// difficulty, the removal of bodies and runaways, the mini-map, the score and
// its HUD texts, the three records, and what the infinity flag changes in the
// engine.
#include "game/missions/events/Level_Endless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

constexpr int kSurvival = 14;

// Level counters are read from the mission, kill counters from the current chapter, and HUD texts
// from the recorded screen. A test that needs a long run must strike down the snipers, as one left
// alive ends it.
class Level_EndlessTest : public test::StoryMissionTest {
protected:
    // The check is non-fatal because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a pointer.
    std::shared_ptr<Level_Endless> start() {
        auto endless = play<Level_Endless>(kSurvival, 1);
        EXPECT_TRUE(endless);
        return endless;
    }
    // Frames up to `seconds` of game time, every sniper struck down as it
    // appears (without a shot, so nobody panics) so that the run goes on.
    void surviveUntil(const std::shared_ptr<Level_Endless>& endless, double seconds) {
        // The comparison includes equality, so passing the current game time runs exactly one
        // frame: the first pass is allowed, and the clock has then moved beyond the limit. Several
        // tests use the helper as a single step this way.
        while (GameLogic::getGameTime() <= seconds && endless->myResult == 0) {
            frames(1);
            // Slots may be empty, hence the null check before the sniper is asked whether it
            // lives.
            for (const auto& sniper : endless->curSnipers())
                if (sniper && sniper->isAlive()) sniper->die();
        }
        ASSERT_EQ(endless->myResult, 0);
    }
    // Matches by style alone, dead or alive, and returns a copy, so the result stays valid while
    // later frames change the level's own list.
    std::vector<std::shared_ptr<Character>> people(const Level& level, int32_t style) {
        std::vector<std::shared_ptr<Character>> out;
        for (const auto& c : level.charactersList())
            if (c->style() == style) out.push_back(c);
        return out;
    }
    int sounds(const std::string& name) {
        // Counts across the whole recorded list, so successive checks in a test see a running
        // total, not the sounds of the last step.
        return int(std::count_if(audio->effects().begin(), audio->effects().end(),
                                 [&](const auto& e) { return e.path.find(name) != std::string::npos; }));
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Looks the chapter up at each call, so it gives the one that is current after a load or a
    // retry.
    Chapter& survival() { return *LevelManager::sharedLevelManager().curChapter(); }
};

TEST_F(Level_EndlessTest, TheFirstFrameBringsAWalkerACriminalAndASniperInSlotSix) {
    auto endless = start();
    // Loading spawns nobody; the first people arrive with the first frame.
    EXPECT_TRUE(endless->charactersList().empty());
    frames(1);
    EXPECT_EQ(people(*endless, 0).size(), 1u);
    ASSERT_EQ(people(*endless, 6).size(), 1u);  // the criminal in the "country" set
    EXPECT_EQ(endless->nCharacters(), 3);
    ASSERT_TRUE(endless->curSnipers()[6]);
    EXPECT_EQ(endless->curSnipers()[6]->style(), 2);
    EXPECT_EQ(endless->curSnipers()[6]->pos(), (Point{0.3f, 0.0f}));
    EXPECT_EQ(std::count_if(endless->curSnipers().begin(), endless->curSnipers().end(), [](auto& s) { return !!s; }),
              1);
    // Criminals and snipers are the targets; the walker is an innocent.
    EXPECT_EQ(endless->killList().size(), 2u);
    EXPECT_EQ(endless->texturesArray().size(), 19u);
}

TEST_F(Level_EndlessTest, WalkersComeEveryTwoSecondsAndCriminalsEveryOneAndAHalfThenTwoAfterThirty) {
    auto endless = start();
    std::vector<double> walkers, criminals;
    // Until the street nears its cap, under which every spawn is on time.
    while (endless->nCharacters() < Level_Endless::kPeopleCap - 3) {
        // One frame at a time, so that no spawn stamp can be overwritten before the lines below
        // have seen it.
        surviveUntil(endless, GameLogic::getGameTime());
        // A changed stamp is what marks a new spawn; an unchanged one would otherwise be pushed
        // again on each frame.
        if (walkers.empty() || endless->timeLastWalkingWasSpawned() != walkers.back())
            walkers.push_back(endless->timeLastWalkingWasSpawned());
        if (criminals.empty() || endless->timeLastWalkingCriminalWasSpawned() != criminals.back())
            criminals.push_back(endless->timeLastWalkingCriminalWasSpawned());
    }
    EXPECT_LT(walkers.front(), 0.02);
    EXPECT_LT(criminals.front(), 0.02);
    // Strictly more than the interval: on the first frame past it.
    const double frame = 1.0 / 60 + 1e-6;
    for (size_t i = 1; i < walkers.size(); ++i) {
        EXPECT_GT(walkers[i] - walkers[i - 1], 2.0);
        EXPECT_LE(walkers[i] - walkers[i - 1], 2.0 + frame);
    }
    for (size_t i = 1; i < criminals.size(); ++i) {
        // Spacing at the time of the request: 1.5 s before the 30 s mark, 2 s after.
        const double interval = criminals[i - 1] + 1.5 + frame < 30 ? 1.5 : 2.0;
        EXPECT_GT(criminals[i] - criminals[i - 1], interval) << criminals[i - 1];
        EXPECT_LE(criminals[i] - criminals[i - 1], interval + frame) << criminals[i - 1];
    }
}

TEST_F(Level_EndlessTest, TheSniperIntervalFollowsTheDifficultyAndTheGameTime) {
    struct Case {
        int32_t difficulty;
        double t, seconds;
    };
    // A boundary time belongs to the later step: easy gives 7 s at 99.9 but 5 s at 100. Difficulty
    // 7 takes the last branch below, the one for hard.
    for (const Case& c : {Case{0, 25, 17}, Case{0, 30, 14}, Case{0, 99.9, 7}, Case{0, 100, 5}, Case{1, 25, 15},
                          Case{1, 75, 6}, Case{1, 150, 3}, Case{2, 25, 7}, Case{2, 120, 4}, Case{2, 150, 2.5},
                          Case{2, 255, 1}, Case{7, 255, 1}}) {
        const double got = c.difficulty == 0   ? Level_Endless::easyModeTime(c.t)
                           : c.difficulty == 1 ? Level_Endless::mediumModeTime(c.t)
                                               : Level_Endless::hardModeTime(c.t);
        EXPECT_EQ(got, c.seconds) << c.difficulty << " at " << c.t;
    }
    // In play: the easy street's second sniper comes 17 s after the first.
    auto endless = start();
    frames(1);
    const double first = endless->timeLastSniperWasSpawned();
    // The first sniper's stamp is slightly above zero, so just past 17.0 s of game time the gap
    // has not yet exceeded 17 s.
    surviveUntil(endless, 17.0);
    EXPECT_EQ(endless->timeLastSniperWasSpawned(), first);
    surviveUntil(endless, 17.2);
    EXPECT_GT(endless->timeLastSniperWasSpawned(), first + 17.0);
    // The 17 s interval belongs to the easy street, so the timing above means something only if
    // the difficulty has not moved.
    EXPECT_EQ(endless->difficulty(), Level_Endless::Easy);
}

TEST_F(Level_EndlessTest, NobodyComesWhileFortyAreOnStageAndOneFrameMayGoPastIt) {
    auto endless = start();
    bool reachedCap = false;
    while (GameLogic::getGameTime() < 60) {
        // Taken before the frame, because the cap is judged on who was already on stage when the
        // frame began.
        const int32_t before = endless->nCharacters();
        surviveUntil(endless, GameLogic::getGameTime());
        if (before >= Level_Endless::kPeopleCap) {
            reachedCap = true;
            // Not an equality, since bodies and runaways may leave in the same frame and lower the
            // count.
            EXPECT_LE(endless->nCharacters(), before) << "a spawn at " << before;
        }
        // A frame that starts one below the cap may bring a walker, a criminal and a sniper
        // together: 39 becomes 42, two over.
        ASSERT_LE(endless->nCharacters(), Level_Endless::kPeopleCap + 2);
    }
    EXPECT_TRUE(reachedCap);
}

TEST_F(Level_EndlessTest, ADeadSnipersSlotStaysTakenForFourSeconds) {
    auto endless = start();
    frames(1);
    // Holding the pointer keeps the object alive after the level drops it, so the lists can still
    // be searched for this very sniper.
    const auto sniper = endless->curSnipers()[6];
    ASSERT_TRUE(sniper);
    shoot(sniper);
    ASSERT_FALSE(sniper->isAlive());
    // The four seconds run from the death. The 0.02 margins in the loops below are a little over
    // one frame, enough to look just before and just after the slot is freed.
    const double died = GameLogic::getGameTime();
    while (GameLogic::getGameTime() < died + 4.0 - 0.02) frames(1);
    EXPECT_EQ(endless->curSnipers()[6], sniper);
    while (GameLogic::getGameTime() <= died + 4.0 + 0.02) frames(1);
    EXPECT_FALSE(endless->curSnipers()[6]);
    EXPECT_FALSE(endless->contains(endless->charactersList(), sniper));
    EXPECT_FALSE(endless->contains(endless->killList(), sniper));
}

TEST_F(Level_EndlessTest, TheDifficultyIsRedrawnOnlyAfterThirtySecondsAndNeverSoonerThanThirtyApart) {
    auto endless = start();
    std::vector<double> redraws;
    while (GameLogic::getGameTime() < 130) {
        surviveUntil(endless, GameLogic::getGameTime());
        const double stamp = endless->lastTimeDifficultyChanged();
        // A negative stamp means that no redraw has happened yet, and a repeated one belongs to a
        // redraw already noted.
        if (stamp >= 0 && (redraws.empty() || stamp != redraws.back())) redraws.push_back(stamp);
    }
    // In 130 s there is room for redraws shortly after 30, 60, 90 and 120 s; three are enough to
    // compare gaps.
    ASSERT_GE(redraws.size(), 3u);
    EXPECT_GT(redraws.front(), 30.0);
    EXPECT_LT(redraws.front(), 30.05);
    for (size_t i = 1; i < redraws.size(); ++i) EXPECT_GT(redraws[i] - redraws[i - 1], 30.0);
}

TEST_F(Level_EndlessTest, OnlyThoseWhoPanickedAreRemovedOutOfTheBoundsEvenEarlyOnes) {
    auto endless = start();
    frames(1);
    const auto walker = people(*endless, 0).front();
    // He panics in the very first second: his run's age, not its start time, counts.
    ASSERT_LT(GameLogic::getGameTime(), 1.0);
    // Makes him panic directly, without a shot that could also alarm the others.
    walker->react();
    ASSERT_TRUE(walker->curBehavior()->isRunning());
    // Walkers who keep walking leave the bounds at the ends of their walk and stay.
    bool calmOutside = false;
    while (GameLogic::getGameTime() < 40 && endless->contains(endless->charactersList(), walker)) {
        surviveUntil(endless, GameLogic::getGameTime());
    }
    EXPECT_FALSE(endless->contains(endless->charactersList(), walker));
    // The draw list is kept apart from the characters, so his removal has to be checked in both.
    const auto& drawn = endless->drawList();
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), std::static_pointer_cast<SceneObject>(walker)), drawn.end());
    while (GameLogic::getGameTime() < 40) {
        surviveUntil(endless, GameLogic::getGameTime());
        // The flag accumulates over the frames, as a calm walker need be outside the bounds in
        // just one of them.
        for (const auto& c : people(*endless, 0)) calmOutside = calmOutside || endless->isOutOfBounds(c);
    }
    EXPECT_TRUE(calmOutside);  // and they stayed in the lists, as people(...) found them there
}

TEST_F(Level_EndlessTest, TheMiniMapHasADotForEachLivingTargetOnly) {
    auto endless = start();
    frames(1);
    // Drops what the frame drew, so the strips counted below come from the mini-map alone.
    graphics->clearCalls();
    endless->drawMiniMap();
    EXPECT_EQ(graphics->strips().size(), 2u + 2u);  // the map, criminal and sniper, the scope
    shoot(endless->curSnipers()[6]);
    graphics->clearCalls();
    endless->drawMiniMap();
    EXPECT_EQ(graphics->strips().size(), 2u + 1u);
}

TEST_F(Level_EndlessTest, TheKillTextsNameTheRunsKillsAndShowOnlyWhenTheyChange) {
    struct Case {
        int32_t n;
        const char* text;
    };
    // One text covers a range of kills, such as 1 to 5 for the first. From 57 on the number shown
    // is the kills less 50: 57 gives 7 and 60 gives 10.
    for (const Case& c : {Case{1, "FIRST BLOOD!"}, Case{5, "FIRST BLOOD!"}, Case{6, "DOMINATING!"},
                          Case{50, "LUDICROUS!"}, Case{56, "HOLY SH**!"}, Case{57, "FEVER 7"}, Case{60, "FEVER 10"}})
        EXPECT_EQ(Level_Endless::commentForNKills(c.n), c.text) << c.n;
    // No kills, and below a single kill in one shot, give no text at all.
    EXPECT_FALSE(Level_Endless::commentForNKills(0));
    EXPECT_EQ(Level_Endless::commentForMultiKill(2), "DOUBLE KILL!");
    EXPECT_EQ(Level_Endless::commentForMultiKill(7), "OWNING!");
    EXPECT_FALSE(Level_Endless::commentForMultiKill(1));

    auto endless = start();
    frames(1);
    // The argument is the number of kills in this shot, added to those the chapter has already
    // counted: 0 + 1 picks the first text.
    endless->showKillComment(1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_killComment], "FIRST BLOOD!");
    EXPECT_FALSE(screen.isHidden(HudOutlet::lb_killComment));
    EXPECT_EQ(sounds("estrela_1"), 1);
    // The next call then stands for the second kill, which has the same text as the first.
    survival().setNKillsTarget(1);
    frames(30);
    endless->showKillComment(1);  // the same text: no sound, no longer life
    EXPECT_EQ(sounds("estrela_1"), 1);
    // With the 30 frames before, 130 have passed since the text first showed, about 2.17 s, but
    // only about 1.67 s since the repeat. The label would still be visible if the repeat had
    // restarted its time.
    frames(100);
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_killComment));  // 2 s after it first showed
    // The 5th and 6th kills in one shot: a new text and the multi-kill, two sounds.
    survival().setNKillsTarget(4);
    endless->showKillComment(2);
    endless->showMultiKillComment(2);
    EXPECT_EQ(screen.texts[HudOutlet::lb_killComment], "DOMINATING!");
    EXPECT_EQ(screen.texts[HudOutlet::lb_multiKill], "DOUBLE KILL!");
    EXPECT_EQ(sounds("estrela_1"), 3);
}

TEST_F(Level_EndlessTest, TheScoreCountsTargetsAndTheStreakLineShowsFromThree) {
    auto endless = start();
    frames(1);
    const auto criminal = people(*endless, 6).front();
    shoot(criminal);
    EXPECT_EQ(endless->score(), 1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_score], "1");
    EXPECT_EQ(survival().nKillsTarget(), 1);
    EXPECT_EQ(screen.texts[HudOutlet::lb_killComment], "FIRST BLOOD!");
    shoot(endless->curSnipers()[6]);
    EXPECT_EQ(endless->streak(), 2);
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_streak));
    // A third in a row shows the line; a miss hides it again and keeps the best.
    endless->setStreak(2);
    endless->addScore(0);
    // Leaves time for the second criminal, due 1.5 s after the first.
    surviveUntil(endless, 2.0);
    const auto next = people(*endless, 6).back();
    ASSERT_TRUE(next->isAlive());
    shoot(next);
    EXPECT_EQ(screen.texts[HudOutlet::lb_streak], "streak: 3");
    EXPECT_FALSE(screen.isHidden(HudOutlet::lb_streak));
    // A shot that hits nobody, which breaks the streak.
    shootAt({0, 1.6f});
    EXPECT_TRUE(screen.isHidden(HudOutlet::lb_streak));
    EXPECT_EQ(endless->maxStreak(), 3);
    // Three targets shot, a best streak of three that outlived the miss, and no multi-kill.
    EXPECT_EQ(endless->finalScore(), 3 + 3 + 0);
}

TEST_F(Level_EndlessTest, TheFinalScoreAddsTheBestStreakAndFourAMultiKill) {
    auto endless = start();
    endless->setScore(6);
    endless->setMaxStreak(3);
    endless->setMultikills(5);
    // 6 for the targets, 3 for the best streak and 5 multi-kills at 4 each: 6 + 3 + 20 = 29.
    EXPECT_EQ(endless->finalScore(), 29);
    EXPECT_EQ(endless->finalScoreForStreak(), 3);
    EXPECT_EQ(endless->finalScoreForMultiKill(), 20);
    EXPECT_EQ(endless->rewardForScore(), 0);
}

TEST_F(Level_EndlessTest, TheRecordsAreOnlyRaisedOncePerRunAndAnEqualScoreBeatsNothing) {
    struct Case {
        int32_t stored, final;
        bool beaten;
    };
    // The run set up below always ends on 29, so the stored scores stand for an equal, a lower and
    // a higher record.
    for (const Case& c : {Case{29, 29, false}, Case{28, 29, true}, Case{40, 29, false}}) {
        SCOPED_TRACE(c.stored);
        record().setInfinity_maxScore(c.stored);
        record().setInfinity_maxStreak(5);
        record().setInfinity_maxKills(1);
        auto endless = start();
        endless->setScore(6);
        endless->setMaxStreak(3);
        endless->setMultikills(5);
        survival().setNKillsTarget(6);
        endless->saveRecords();
        EXPECT_EQ(endless->hasBeatenScore(), c.beaten);
        EXPECT_EQ(record().infinity_maxScore(), std::max(c.stored, c.final));
        EXPECT_EQ(record().infinity_maxStreak(), 5);  // 3 does not beat 5
        EXPECT_EQ(record().infinity_maxKills(), 6);
        // Read from the stored record, which shows that the save was written out and not just held
        // in memory.
        EXPECT_EQ(storedRecord()["infinity_maxKills"].asInt(), 6);
        // This would make a final score of 123, above each stored value, so a second save that
        // took effect would show.
        endless->setScore(100);
        endless->saveRecords();  // once per run
        EXPECT_EQ(record().infinity_maxScore(), std::max(c.stored, c.final));
    }
}

TEST_F(Level_EndlessTest, ARunLostToAnInnocentStillSavesItsKills) {
    auto endless = start();
    frames(1);
    shoot(people(*endless, 6).front());
    shoot(endless->curSnipers()[6]);
    // Lets the level process the two kills before the innocent is hit.
    frames(1);
    shoot(people(*endless, 0).front());
    EXPECT_EQ(endless->myResult, 8);
    frames(1);
    EXPECT_FALSE(screen.isHidden(HudOutlet::lb_killedAnInnocent));
    // Only targets are counted by the chapter in this mission.
    EXPECT_EQ(survival().nKillsTarget(), 2);
    EXPECT_EQ(survival().nKillsInnocent(), 0);
    // Three seconds of frames, to be clearly past the two-second delay.
    frames(3 * 60);  // DT is 2 s: then the records and the result screen
    EXPECT_EQ(screen.results, std::vector<int>{8});
    EXPECT_EQ(record().infinity_maxKills(), 2);
    // Two targets and a best streak of two; they fell to separate shots, so no multi-kill is
    // added.
    EXPECT_EQ(record().infinity_maxScore(), 2 + 2);
    EXPECT_EQ(storedRecord()["infinity_maxScore"].asInt(), 4);
}

TEST_F(Level_EndlessTest, ASniperKillsThePlayerAtItsFourthShot) {
    auto endless = start();
    while (endless->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(endless->myResult, 19);
    EXPECT_GT(GameLogic::getGameTime(), 9.0);
}

TEST_F(Level_EndlessTest, TheInfinityFlagLightensTheBackgroundsAndARetryClearsTheChaptersCounters) {
    LevelManager::setWeeklyRewardDif(0);
    load(18, 1);
    // The size class under another chapter, read before the survival street loads, as it is the
    // value to compare against.
    const ImageManager::SizeClass elsewhere = ImageManager::sizeClass();
    auto endless = start();
    EXPECT_NE(ImageManager::sizeClass(), elsewhere);
    frames(1);
    shoot(people(*endless, 6).front());
    ASSERT_EQ(survival().nKillsTarget(), 1);
    ASSERT_GE(survival().nShots(), 0);
    LevelManager::sharedLevelManager().retry();
    // The counters are read anew after the retry, so this is the chapter as the retry left it.
    EXPECT_EQ(survival().nKillsTarget(), 0);
    EXPECT_EQ(survival().nShots(), 0);
    // The weekly choices are static and would otherwise carry over into the next test.
    LevelManager::clearWeeklyChoices();
}

}  // namespace
}  // namespace qm
