// The finished mission scripts no chapter slot names: the game never reaches
// them, and played in place of the first story mission each keeps its rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/missions/story/Level_BodyGuard.h"
#include "game/missions/story/Level_Briefing.h"
#include "game/missions/story/Level_Cafe.h"
#include "game/missions/story/Level_Construction.h"
#include "game/missions/story/Level_Cornered.h"
#include "game/missions/story/Level_Gang.h"
#include "game/missions/story/Level_OldCriminals.h"
#include "game/missions/story/Level_Precision.h"
#include "game/missions/story/Level_ShootoutTeste.h"
#include "game/missions/story/Level_SuperGang.h"
#include "game/missions/story/UnslottedStoryLevels.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// The first test loops over this list twice, against the slot table and against the factory. A
// script left out of it is checked by neither loop, even if another test here plays it.
const char* const kUnslotted[] = {"Level_Cafe",      "Level_Gang",         "Level_BodyGuard",    "Level_Precision",
                                  "Level_Briefing",  "Level_Cornered",     "Level_OldCriminals", "Level_Construction",
                                  "Level_SuperGang", "Level_ShootoutTeste"};

// The helpers act on whichever level GameLogic holds, so after a second playUnslotted they follow
// the new script, while a pointer kept from the first still shows the old one's result.
class UnslottedMissionsTest : public test::StoryMissionTest {
protected:
    // The script of that class played in the first story mission's place.
    template <class Script>
    std::shared_ptr<Script> playUnslotted(const char* name) {
        // Loading a regular mission first sets up a running game, whose level is then exchanged.
        // The events are cleared after it, so that a test asking for no events, or for the last
        // one, sees just what the script itself recorded.
        load(1, 1);
        events.clear();
        // Registering happens here and not in the fixture's set-up, because the first test needs a
        // factory that does not know these names; that test never calls this helper.
        registerUnslottedStoryLevels(LevelFactory::shared());
        auto level = std::dynamic_pointer_cast<Script>(LevelFactory::shared().create(name));
        // The cast gives null when the factory makes nothing or an object of another class. EXPECT
        // is used because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(level) << name;
        GameLogic::setLevel(level);
        GameLogic::startGame();
        setStars(1);
        // 1/32 is a power of two, so adding it up in a double leaves no rounding error: 33 frames
        // make exactly 1.03125 and 128 make exactly 4.0. Steps of 0.1 would drift off such bounds.
        frames(1, 1.0 / 32);  // on a grid that holds the rules' bounds exactly
        return level;
    }
    // The limit is a reading of the game clock, not a duration: after playUntil(6.9), a limit of
    // 7.5 leaves about 0.6 s. Running out of time is not reported, so callers must check myResult
    // themselves.
    void playToResult(double seconds) {
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    // Stops at the first frame at or after t, so it lands exactly on t only if t is a multiple of
    // 1/32 and the earlier frames were of that length too. Unlike playToResult it goes on after a
    // result.
    void stepTo(double t) {
        while (GameLogic::getGameTime() < t) frames(1, 1.0 / 32);
    }
    // The records are one shared object that outlives a script, so an achievement paid in one
    // round is still set in the next unless the test clears it.
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(UnslottedMissionsTest, NoSlotOfTheTableAndNoTableOfTheFactoryKnowsThem) {
    for (int group = 0; group <= 3; ++group) {
        // The slot table is looked up once under each of the groups 0 to 3, so a script named for
        // a single group would be caught too.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
        for (int chapter = 1; chapter <= 103; ++chapter) {
            for (int mission = 1; mission <= LevelManager::kMissionsPerChapter; ++mission) {
                const auto name = LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
                // A slot without a class gives no name and is skipped, which lets the loop run
                // over a wide range of chapter numbers.
                if (!name) continue;
                for (const char* unslotted : kUnslotted) EXPECT_NE(*name, unslotted) << chapter << "." << mission;
            }
        }
    }
    for (const char* unslotted : kUnslotted) EXPECT_FALSE(LevelFactory::shared().hasLevel(unslotted)) << unslotted;
}

TEST_F(UnslottedMissionsTest, CafeWinsOnlyByOneShotThroughBoth) {
    auto cafe = playUnslotted<Level_Cafe>("Level_Cafe");
    ASSERT_EQ(cafe->killList().size(), 2u);
    EXPECT_EQ(cafe->drawList().size(), 2u);
    EXPECT_TRUE(events.empty()) << events.front();
    // A miss loses at once.
    shootAt({0, 2.5f});
    // Result 17 stands for both ways of losing tested here: a shot that hits nobody, and a shot
    // that leaves one of the two alive.
    EXPECT_EQ(cafe->myResult, 17);
    // The achievement does not depend on winning: it already counts as accomplished after this
    // lost round.
    EXPECT_TRUE(cafe->hasAccomplishedAchievement());

    // One kill of two loses too.
    cafe = playUnslotted<Level_Cafe>("Level_Cafe");
    shoot(cafe->jack());
    EXPECT_EQ(cafe->myResult, 17);

    // Both dead after the shot win.
    cafe = playUnslotted<Level_Cafe>("Level_Cafe");
    // The shot that leaves both dead wins (John falls to the same bullet).
    cafe->john()->die();
    // John was killed by a direct call to die(), which is not a shot, so the rule was not judged
    // at that point. Shooting him first would have ended the round with 17, as the round before
    // shows.
    shoot(cafe->jack());
    EXPECT_FALSE(cafe->jack()->isAlive());
    EXPECT_FALSE(cafe->john()->isAlive());
    EXPECT_EQ(cafe->myResult, 1);
    EXPECT_EQ(*cafe->tipForGameResult(1), "2 in 1!");
}

TEST_F(UnslottedMissionsTest, PrecisionEscapesOnlyAfterSevenSecondsAndPaysWithinThree) {
    auto precision = playUnslotted<Level_Precision>("Level_Precision");
    EXPECT_EQ(precision->distance(), 1000);
    EXPECT_EQ(events.back(), "Jogou 1a vez fase Precision");
    // A miss sends him running off the scene well before 7 s: no escape yet.
    shootAt({1.5f, 2.5f});
    playUntil(6.9);
    // He is already outside while the result is still 0, which proves that the clock, not his
    // position, holds the loss back until 7 s.
    EXPECT_TRUE(precision->isOutOfBounds(precision->humanA()));
    EXPECT_EQ(precision->myResult, 0);
    playToResult(7.5);
    EXPECT_EQ(precision->myResult, 15);
    EXPECT_GT(GameLogic::getGameTime(), 7.0);

    // The two times lie 0.1 s either side of the 3 s bound; which side exactly 3.0 falls on is not
    // tested.
    for (auto [at, pays] : {std::pair{2.9, true}, {3.1, false}}) {
        SCOPED_TRACE(at);
        // Without this the round at 3.1 s would find the flag still set by the payment at 2.9 s.
        record().setAchievement_precision(false);
        precision = playUnslotted<Level_Precision>("Level_Precision");
        playUntil(at);
        shoot(precision->humanA());
        EXPECT_EQ(precision->myResult, 1);
        for (int i = 0; i < 3; ++i) frames(1);
        EXPECT_EQ(record().achievement_precision(), pays);
    }
}

TEST_F(UnslottedMissionsTest, CorneredWinsByItsFirstShotAndNeverPays) {
    auto cornered = playUnslotted<Level_Cornered>("Level_Cornered");
    EXPECT_TRUE(cornered->charactersList().empty());
    EXPECT_EQ(events.back(), "Jogou 1a vez fase Cornered");
    // The scene has no characters, so this shot cannot hit one; having fired is enough to win.
    shootAt({1.5f, 0.5f});
    EXPECT_EQ(cornered->myResult, 1);
    for (int i = 0; i < 3; ++i) frames(1);
    EXPECT_FALSE(record().achievement_cornered());
}

// Old men and cyber criminals: a win with exactly two shots pays, misses
// counted; one shot or three do not.
TEST_F(UnslottedMissionsTest, TheTwoShotAchievementsCountMissesToo) {
    // Pointers to the getter and the setter let one loop test both scripts; the two in a row must
    // belong to the same achievement.
    struct Case {
        const char* name;
        bool (RecordsManager::*paid)() const;
        void (RecordsManager::*setPaid)(bool);
    };
    for (const Case& c : {Case{"Level_OldCriminals", &RecordsManager::achievement_oldCriminals,
                               &RecordsManager::setAchievement_oldCriminals},
                          Case{"Level_SuperGang", &RecordsManager::achievement_superGang,
                               &RecordsManager::setAchievement_superGang}}) {
        // The final hit adds one shot, so 0, 1 and 2 misses make 1, 2 and 3 shots, and the middle
        // round alone must pay.
        for (int misses : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " misses " + std::to_string(misses));
            (record().*c.setPaid)(false);
            // Played as the base class Level, since the loop handles two script classes and needs
            // only the kill list and the result.
            auto level = playUnslotted<Level>(c.name);
            for (int i = 0; i < misses; ++i) shootAt({2.5f, 2.5f});
            // Everyone of the kill list falls to one last shot.
            const auto targets = level->killList();
            // Starts at 1 to leave the first target for the real shot. Deaths through die() do not
            // count as shots, otherwise the round with one miss would not come to exactly two. The
            // list was copied above, so it stays fixed meanwhile.
            for (size_t i = 1; i < targets.size(); ++i) targets[i]->die();
            shoot(targets[0]);
            EXPECT_EQ(level->myResult, 1);
            for (int i = 0; i < 3; ++i) frames(1);
            EXPECT_EQ((record().*c.paid)(), misses == 1);
        }
    }
}

TEST_F(UnslottedMissionsTest, OldCriminalsEscapeOnlyAfterFourSecondsAndSpareTheInnocents) {
    auto old = playUnslotted<Level_OldCriminals>("Level_OldCriminals");
    EXPECT_EQ(old->killList().size(), 3u);
    EXPECT_EQ(old->drawList().size(), 7u);
    EXPECT_EQ(old->wind(), 10);
    // humanA is not on the side to be killed: hitting him loses with 8, although three targets are
    // still alive.
    shoot(old->humanA());
    EXPECT_EQ(old->myResult, 8);
    EXPECT_EQ(*old->commentForGameResult(8), "Ya killed the wrong guy!");

    old = playUnslotted<Level_OldCriminals>("Level_OldCriminals");
    shootAt({2.5f, 2.5f});  // they run, a third as fast as the others
    // The limit of 60 s is only a stop for the loop; the escape has to come earlier, and the check
    // against kEscapeAfter proves that it did not come too early.
    playToResult(60);
    EXPECT_EQ(old->myResult, 15);
    EXPECT_GT(GameLogic::getGameTime(), Level_OldCriminals::kEscapeAfter);
}

// In every game mode a member of the gang running off ends the mission.
TEST_F(UnslottedMissionsTest, SuperGangRunOffEndsTheMissionInBothModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto gang = playUnslotted<Level_SuperGang>("Level_SuperGang");
        // changeGameMode takes no target mode, so it is called only when the current one differs,
        // and the ASSERT confirms the switch. This comes after the script has started, so the mode
        // is the one in force when the gang runs.
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        ASSERT_EQ(GameLogic::getGameMode(), mode);
        ASSERT_EQ(gang->killList().size(), 5u);
        shootAt({2.5f, 2.5f});
        playToResult(60);
        EXPECT_EQ(gang->myResult, 15);
    }
}

TEST_F(UnslottedMissionsTest, GangHintsFollowTheClockUntilBothAreDead) {
    auto gang = playUnslotted<Level_Gang>("Level_Gang");
    EXPECT_EQ(gang->drawList().size(), 5u);
    struct Case {
        double t;
        Text hint;
    };
    // The times must rise, because one playthrough serves all rows and the clock never goes back.
    // The first two rows are neighbouring frames, 32/32 and 33/32: there is no hint at exactly 1
    // s, and the first appears right after it.
    for (const Case& c : {Case{1.0, std::nullopt}, Case{1.03125, "Good, your sniper is silenced!"},
                          Case{6.5, "You won't scare targets away with shot noise!"},
                          Case{12.5, "Unless they see something suspicious..."}, Case{20.5, std::nullopt}}) {
        SCOPED_TRACE(c.t);
        stepTo(c.t);
        ASSERT_DOUBLE_EQ(GameLogic::getGameTime(), c.t);
        EXPECT_EQ(gang->tutorComment(), c.hint);
    }
    gang = playUnslotted<Level_Gang>("Level_Gang");
    stepTo(2);
    gang->criminalC()->die();
    // One death is not enough: with criminalB still alive the closing hint must not show yet.
    EXPECT_NE(gang->tutorComment(), Text("Impressive."));
    shoot(gang->criminalB());
    EXPECT_EQ(gang->tutorComment(), Text("Impressive."));
    EXPECT_EQ(*gang->commentForGameResult(1), "Brilliant!");
}

TEST_F(UnslottedMissionsTest, GangWonWithinFourSecondsPays) {
    // 3.96875 is 127/32, the last frame before the bound, and 4.0 is the bound itself, so the win
    // must come strictly before 4 s.
    for (auto [at, pays] : {std::pair{3.96875, true}, {4.0, false}}) {
        SCOPED_TRACE(at);
        record().setAchievement_gang(false);
        auto gang = playUnslotted<Level_Gang>("Level_Gang");
        stepTo(at);
        ASSERT_DOUBLE_EQ(GameLogic::getGameTime(), at);
        gang->criminalC()->die();
        shoot(gang->criminalB());
        EXPECT_EQ(gang->myResult, 1);
        // These frames carry the clock from 3.96875 to at least 4.0625, so the flag is read after
        // the bound and must still show that the earlier win paid.
        frames(3, 1.0 / 32);
        EXPECT_EQ(record().achievement_gang(), pays);
    }
}

TEST_F(UnslottedMissionsTest, ConstructionBossEscapesAfterFourSecondsAndTheSuspectPaysThoughLost) {
    auto site = playUnslotted<Level_Construction>("Level_Construction");
    EXPECT_EQ(site->killList().size(), 1u);
    EXPECT_EQ(site->charactersList().size(), 8u);
    shootAt({0, 2.5f});  // everyone runs; the boss heads west
    playUntil(3.9);
    // As in the Precision mission, the boss is out of sight before the time bound and the result
    // must wait for it.
    EXPECT_TRUE(site->isOutOfBounds(site->criminal()));
    EXPECT_EQ(site->myResult, 0);
    playToResult(5);
    EXPECT_EQ(site->myResult, 15);

    record().setAchievement_construction(false);
    site = playUnslotted<Level_Construction>("Level_Construction");
    // Read after the script has started and before the shot, so the difference below is what this
    // one shot earned.
    const int32_t money = record().money();
    shoot(site->suspect());
    EXPECT_EQ(site->myResult, 8);
    EXPECT_EQ(*site->commentForGameResult(8), "...by its cover");
    frames(3);
    EXPECT_TRUE(record().achievement_construction());
    // Killing the suspect loses with 8, as for an innocent, yet the achievement and its full
    // reward are still granted.
    EXPECT_EQ(record().money() - money, 2810);

    site = playUnslotted<Level_Construction>("Level_Construction");
    shoot(site->criminal());
    EXPECT_EQ(site->myResult, 1);
}

TEST_F(UnslottedMissionsTest, BriefingWinsLosesToAnInnocentAndToWeedysRun) {
    auto alley = playUnslotted<Level_Briefing>("Level_Briefing");
    EXPECT_EQ(alley->charactersList().size(), 6u);
    // humanC is the man to kill here; his death alone wins, with the other five still alive.
    shoot(alley->humanC());
    EXPECT_EQ(alley->myResult, 1);

    alley = playUnslotted<Level_Briefing>("Level_Briefing");
    shoot(alley->bystander());
    EXPECT_EQ(alley->myResult, 8);

    alley = playUnslotted<Level_Briefing>("Level_Briefing");
    shootAt({-1.5f, 2.5f});  // Weedy runs east out of the scene
    playToResult(20);
    EXPECT_EQ(alley->myResult, 13);
    // Compared as a whole Text, so a missing comment fails the check instead of being
    // dereferenced.
    EXPECT_EQ(alley->comment(), Text("You let the targets run away!"));
}

// Weedy killed on his walk pays; standing still, not.
TEST_F(UnslottedMissionsTest, BriefingPaysForWeedyKilledOnTheMove) {
    // Both times fall on the 1/32 grid (2.25 is 72/32), and both kills win; only the achievement
    // tells them apart.
    for (auto [at, pays] : {std::pair{1.0, false}, {2.25, true}}) {
        SCOPED_TRACE(at);
        record().setAchievement_briefing(false);
        auto alley = playUnslotted<Level_Briefing>("Level_Briefing");
        stepTo(at);
        shoot(alley->humanC());
        EXPECT_EQ(alley->myResult, 1);
        frames(3, 1.0 / 32);
        EXPECT_EQ(record().achievement_briefing(), pays);
    }
}

TEST_F(UnslottedMissionsTest, BodyGuardEndsByWhoeverIsHit) {
    auto street = playUnslotted<Level_BodyGuard>("Level_BodyGuard");
    EXPECT_EQ(street->charactersList().size(), 11u);
    EXPECT_TRUE(events.empty());
    shoot(street->attacker());
    EXPECT_EQ(street->myResult, 1);

    street = playUnslotted<Level_BodyGuard>("Level_BodyGuard");
    shoot(street->judge());
    // The judge's death has two results: 9 when the player shoots him, and 10 when the gunman
    // does, as in the last round of this test.
    EXPECT_EQ(street->myResult, 9);

    // A walker who can be hit is one the player sees.
    street = playUnslotted<Level_BodyGuard>("Level_BodyGuard");
    const auto walker = street->walkers().front();
    const auto& drawn = street->drawList();
    // Looked up before the shot, so it tells whether the walker was drawn while still unhurt.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), walker), drawn.end());
    shoot(walker);
    EXPECT_EQ(street->myResult, 8);

    // Left alone the gunman walks up and shoots the judge.
    street = playUnslotted<Level_BodyGuard>("Level_BodyGuard");
    playToResult(30);
    EXPECT_EQ(street->myResult, 10);
    EXPECT_FALSE(street->judge()->isAlive());
}

TEST_F(UnslottedMissionsTest, ShootoutTesteWinsOnlyWithAllThirtyAndNeverPays) {
    // Both starting values are needed: from false the win must not set the flag, and from true it
    // must not clear it.
    for (bool paidBefore : {false, true}) {
        SCOPED_TRACE(paidBefore);
        record().setAchievement_armed(paidBefore);
        auto street = playUnslotted<Level_ShootoutTeste>("Level_ShootoutTeste");
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(street->killList().size(), 30u);
        // Nobody has been shot yet, so the answer can only reflect the stored flag.
        EXPECT_EQ(street->hasAccomplishedAchievement(), paidBefore);
        EXPECT_EQ(*street->missionName(), "Pick him out");
        const int32_t money = record().money();
        const auto attackers = street->intruder();
        for (int i = 1; i < Level_ShootoutTeste::kAttackers; ++i) attackers[i]->die();
        // With 29 of the 30 dead there is still no result; the shot at the first attacker, left
        // alive by starting the loop at 1, decides the mission.
        EXPECT_EQ(street->myResult, 0);
        shoot(attackers[0]);
        EXPECT_EQ(street->myResult, 1);
        frames(3);
        EXPECT_EQ(record().achievement_armed(), paidBefore);
        EXPECT_EQ(record().money(), money);
    }
    auto street = playUnslotted<Level_ShootoutTeste>("Level_ShootoutTeste");
    shoot(street->victim());
    EXPECT_EQ(street->myResult, 8);

    // Left alone, the attackers kill the victim.
    street = playUnslotted<Level_ShootoutTeste>("Level_ShootoutTeste");
    playToResult(60);
    // A victim killed by the attackers gives 11, while the player's own shot at the victim gives
    // 8.
    EXPECT_EQ(street->myResult, 11);
}

}  // namespace
}  // namespace qm
