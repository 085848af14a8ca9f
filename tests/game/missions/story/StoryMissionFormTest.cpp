// What every story mission shares: the first-play event, the achievement paid
// once per record under the chapter's conditions, the reward by edition, the
// mission table's easier-levels slots, the lent silenced scope, the result
// precedence of the engine.
#include "game/missions/story/StoryMissionForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/LevelManager.h"
#include "game/missions/story/Level_Kaldo.h"
#include "game/missions/story/Level_Meeting.h"
#include "game/missions/story/Level_Poker.h"
#include "game/missions/story/Level_Ponzi.h"
#include "game/missions/story/Level_Walk.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryMissionFormTest : public test::StoryMissionTest {
protected:
    // The record is shared by the missions played within a test, so money and flags carry over
    // from one play to the next.
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
    // Ponzi won with one shot at once.
    void quickWin() {
        // A failed ASSERT in this helper ends only the helper; the calling test goes on and fails
        // on its own checks.
        auto ponzi = play<Level_Ponzi>(1, 1);
        ASSERT_TRUE(ponzi);
        frames(3);
        shoot(ponzi->humanA());
        frames(3);
        ASSERT_EQ(ponzi->myResult, 1);
    }
};

TEST_F(StoryMissionFormTest, TheFirstPlayEventIsSentOncePerRecordAndItsFlagIsSavedAtOnce) {
    play<Level_Ponzi>(1, 1);
    EXPECT_EQ(count("Jogou 1a vez fase Ponzi"), 1);
    // The relaunch comes before any win or exit, so the flag can only be there if starting the
    // mission stored it.
    EXPECT_TRUE(relaunch().alreadyPlayed_ponzi());  // already in the stored record
    play<Level_Ponzi>(1, 1);
    play<Level_Meeting>(1, 2);
    EXPECT_EQ(count("Jogou 1a vez fase Ponzi"), 1);
    EXPECT_EQ(count("Jogou 1a vez fase Meeting"), 1);
}

TEST_F(StoryMissionFormTest, TheAchievementIsPaidOncePerRecordEver) {
    // Chapter 1 must be the current chapter and hold a star, or the win below would pay nothing.
    LevelManager::sharedLevelManager().goChapter(1);
    setStars(1);
    const int32_t money = record().money();
    quickWin();
    frames(60);  // the condition holds on every frame: still one payment
    EXPECT_EQ(screen.count("goAchievementViewAnimated"), 1);
    EXPECT_TRUE(record().achievement_ponzi());
    // 40 is the free edition's reward for mission 1, as listed in the reward table further down.
    EXPECT_EQ(record().money(), money + 40);
    EXPECT_EQ(storedRecord()["money"].asInt(), money + 40);  // saved at once
    EXPECT_TRUE(storedRecord()["achievement_ponzi"].asBool());
    // Emptied so that the count after the replay covers the replay alone.
    screen.calls.clear();
    quickWin();
    frames(60);
    EXPECT_EQ(record().money(), money + 40);
    EXPECT_EQ(screen.count("goAchievementViewAnimated"), 0);  // no view on a replay
}

TEST_F(StoryMissionFormTest, TheAchievementViewGoesOnceItHasBeenUpForFourSeconds) {
    load(1, 1);
    playUntil(4.5);
    struct Case {
        double shownAt;  // -1: never shown
        bool dismissed;
    };
    // With the clock at about 4.5, 0.6 gives 3.9 s and 0.4 gives 4.1 s, so only the last case
    // dismisses. Exactly 4 s is not enough yet. The -1 must be treated as a marker, because read
    // as a time it would give 5.5 s and dismiss a view that was not shown.
    for (const Case& c : {Case{-1, false}, Case{0.6, false}, Case{GameLogic::getGameTime() - 4.0, false},
                          Case{0.4, true}}) {
        SCOPED_TRACE(c.shownAt);
        screen.calls.clear();
        StoryMissionForm::dismissAchievementViewAfter(c.shownAt);
        EXPECT_EQ(screen.count("dismissAchievementView"), c.dismissed ? 1 : 0);
    }
}

TEST_F(StoryMissionFormTest, NoAchievementWithoutAChapterStarOrBeforeTheChaptersAchievementDay) {
    const int32_t money = record().money();
    quickWin();  // chapter 1 has no star yet
    frames(60);
    EXPECT_FALSE(record().achievement_ponzi());

    // Achievements of chapter 2 wait for the second day after install in this group.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_delayAchievements", 2);
    // The day must still be closed, or the second half would prove nothing.
    ASSERT_FALSE(Chapter::canPlayAchievementsOfChapter(2));
    auto meeting = play<Level_Meeting>(1, 2);
    std::shared_ptr<Chapter> second;
    for (const auto& c : record().chapters())
        if (c->number() == 2) second = c;
    ASSERT_TRUE(second);
    // Three stars meet the star condition, leaving the achievement day as the reason nothing is
    // paid.
    second->setNStars(3);
    LevelManager::sharedLevelManager().setCurChapter(second);
    shoot(meeting->humanA());
    shoot(meeting->humanB());
    frames(60);
    EXPECT_FALSE(record().achievement_meeting());
    // The amount was read before the first win, so this covers both halves of the test.
    EXPECT_EQ(record().money(), money);
}

TEST_F(StoryMissionFormTest, ThePaidEditionEarnsHalfTheFreeEditionsReward) {
    struct Case {
        int mission;
        int32_t paid, free;
    };
    for (const Case& c : {Case{1, 20, 40}, Case{2, 95, 190}, Case{3, 20, 40}, Case{4, 40, 80}, Case{5, 100, 200}}) {
        SCOPED_TRACE(c.mission);
        load(1, c.mission);
        auto level = GameLogic::getLevel();
        EXPECT_EQ(level->achievementReward(), c.free);
        // The edition changes after the level was loaded, so the reward has to be worked out at
        // the call and not kept from construction.
        usePaidEdition();
        EXPECT_EQ(level->achievementReward(), c.paid);
        EXPECT_EQ(level->achievementRewardString(), std::to_string(c.paid));
        // Settings are shared, and the next case reads the free reward first, so the free
        // identifier is put back.
        Settings::shared().set("app.bundleIdentifier", "com.example.free");
    }
}

TEST_F(StoryMissionFormTest, TheEasierLevelsGroupsPlayMissionsThreeToFiveInAnotherOrder) {
    struct Case {
        int group;
        const char* third;
        const char* fourth;
        const char* fifth;
    };
    // Groups 2 and 3 move Level_Kaldo from slot 5 to slot 3 and push the other two back by one;
    // the remaining groups keep the plain order.
    for (const Case& c : {Case{0, "Level_Walk", "Level_Poker", "Level_Kaldo"},
                          Case{1, "Level_Walk", "Level_Poker", "Level_Kaldo"},
                          Case{2, "Level_Kaldo", "Level_Walk", "Level_Poker"},
                          Case{3, "Level_Kaldo", "Level_Walk", "Level_Poker"},
                          Case{4, "Level_Walk", "Level_Poker", "Level_Kaldo"}}) {
        SCOPED_TRACE(c.group);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", c.group);
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(1, 1)->className(), "Level_Ponzi");
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(2, 1)->className(), "Level_Meeting");
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(3, 1)->className(), c.third);
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(4, 1)->className(), c.fourth);
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(5, 1)->className(), c.fifth);
        const int kaldoSlot = (c.group == 2 || c.group == 3) ? 3 : 5;
        // className() is only a string, so the cast also checks that the object built for the slot
        // really is a Level_Kaldo.
        EXPECT_NE(dynamic_cast<Level_Kaldo*>(LevelManager::levelFromIntAndChapter(kaldoSlot, 1).get()), nullptr);
    }
}

TEST_F(StoryMissionFormTest, TheLentScopeIsSilencedUnlessTheRifleKeepsItsOwn) {
    // The chapter-9 and rocket scopes are silent by nature and kept as they are.
    struct Case {
        int32_t equipped, scope;
        bool silenced;
    };
    // Equipped scopes 0 to 3 and 11 are replaced by scope 3, while 4, 5, 6, 9 and 10 are lent as
    // themselves. All of them must end up silent after silenceScope.
    for (const Case& c : {Case{0, 3, true}, Case{1, 3, true}, Case{2, 3, true}, Case{3, 3, true}, Case{4, 4, true},
                          Case{5, 5, true}, Case{6, 6, true}, Case{9, 9, true}, Case{10, 10, true},
                          Case{11, 3, true}}) {
        SCOPED_TRACE(c.equipped);
        record().setAim(c.equipped);
        auto aim = StoryMissionForm::lentSilencedScope(1.05f, {0, 0});
        ASSERT_TRUE(aim);
        EXPECT_EQ(aim->aimType(), c.scope);
        StoryMissionForm::silenceScope(aim);
        EXPECT_EQ(aim->isSilenced(), c.silenced);
    }
    // A scope that cannot be silenced stays loud.
    auto normal = Aim::aimForAimTypeRadiusAtPos(0, 1.05f, {0, 0});
    StoryMissionForm::silenceScope(normal);
    EXPECT_FALSE(normal->isSilenced());
}

// The losses after a shot are decided before the win: one bullet through an
// innocent and the last target loses.
TEST_F(StoryMissionFormTest, AnInnocentKilledByTheWinningShotLosesTheMission) {
    auto ponzi = play<Level_Ponzi>(1, 1);
    // He stands exactly where the target stands, so the one bullet goes through both. He is added
    // as a character but not to the kill list, which makes him an innocent.
    auto bystander = Human::standingAtDirSize(ponzi->humanA()->pos(), 0, 0.34f);
    ponzi->addCharacter(bystander);
    shoot(ponzi->humanA());
    EXPECT_FALSE(ponzi->humanA()->isAlive());
    EXPECT_FALSE(bystander->isAlive());
    // No frame runs between the shot and this check, so the loss is already decided within the
    // shot, even though the last target died too.
    EXPECT_EQ(ponzi->myResult, 8);
    EXPECT_EQ(*ponzi->comment(), "Ya killed an innocent!");
}

}  // namespace
}  // namespace qm
