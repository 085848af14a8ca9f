// Shots through the level: where the bullet lands, whom it kills, what stops
// it, the counters it moves and the result it decides.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/behaviors/Behavior.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Obstacle.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

// A person with a round hit area and a reaction to run.
struct Person : Character {
    // Switches a test may flip after building the person. The two overrides below return them, so
    // a changed flag counts from the next shot on.
    bool immortal = false, protectedHit = false;
    Person(Point at, float radius)
        : Character(1.0f, Target::initWithRadiusAtPos(radius, at), at, {std::make_shared<Behavior>()}) {
        setDeathBehavior(std::make_shared<Behavior>());
        append_Behavior(std::make_shared<Behavior>());
    }
    bool isImmortal() const override { return immortal; }
    bool isImmortalByProtection() const override { return protectedHit; }
};

std::shared_ptr<Person> person(Point at = {0, 0}, float radius = 0.05f) {
    return std::make_shared<Person>(at, radius);
}

// A prop with a w x h hit area centred on it that counts the shots it stopped.
struct Wall : Obstacle {
    // Tells apart two props that overlap at the same point: the one that took the bullet has 1,
    // the other still 0.
    int hits = 0;
    Wall(Point at, float w, float h) : Obstacle(at, 1, {0, 0}, w, h) {}
    void hitConsequence() override { ++hits; }
};

// A mission whose script predicates are switched by the test.
struct ScriptedLevel : Level {
    std::map<int32_t, bool> yes;  // result code -> its predicate answers YES
    bool infinity = false;
    // operator[] inserts false for a code it has not seen, so a predicate the test never switched
    // on answers NO and a new level starts with no loss rule met.
    bool answer(int32_t code) { return yes[code]; }
    bool missedTheShot() override { return answer(18); }
    bool raisedAlarms() override { return answer(17); }
    bool killedBeforeDueTime() override { return answer(16); }
    bool timeHasElapsed() override { return answer(13); }
    bool timeOfReactionHasElapsed() override { return answer(14); }
    bool enemyEscaped() override { return answer(15); }
    bool isInfinityLevel() const override { return infinity; }
};

class LevelShotTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The factory's lambda keeps a copy of the pointer it returns, so the test and the running
        // game share one mission. It must be registered before goChapter, which is what has the
        // level built; otherwise `level` would still be null when the tests use it.
        LevelFactory::shared().registerLevel("Level_Ponzi", [this] {
            level = std::make_shared<ScriptedLevel>();
            return level;
        });
        LevelManager::sharedLevelManager().goChapter(1);  // a scope of radius 1.05 at zoom 1
        // Read after goChapter, because the kill counters checked below belong to the chapter that
        // is current when the shot is fired.
        chapter = LevelManager::sharedLevelManager().curChapter();
    }
    // Test groups and the weekly challenge are process-wide singletons. Dropping them here keeps
    // the groups set by one test from deciding what the next one sees.
    void TearDown() override {
        ABTestManagerSniper::resetShared();
        WeeklyChallenge::resetSharedInstance();
        EngineTest::TearDown();
    }

    std::shared_ptr<ScriptedLevel> level;
    std::shared_ptr<Chapter> chapter;
};

// Two tiny people are placed, one at the aim point and one at the expected landing point, and just
// the second may die. The smaller shift, 0.024213, is still more than twice the radius of 0.005,
// so the two hit areas never overlap and a shot without the shift would kill the wrong one.
TEST_F(LevelShotTest, WindAndDistanceCarryTheBulletOffTheAimPoint) {
    struct Case {
        float wind, distance;
        Point landing;
    };
    // The sign of the wind gives the side: 10 pushes the bullet right and -10 pushes it left by
    // the same amount. Distance only lowers it, so x stays 0 in the second case.
    for (const Case& c : {Case{10, 0, {0.194565f, 0}}, Case{0, 100, {0, -0.024213f}}, Case{-10, 0, {-0.194565f, 0}}}) {
        SCOPED_TRACE(c.wind + c.distance);
        // A separate mission for each case, since the dead and the result of one would spoil the
        // next. The scope still comes from the chapter opened in SetUp.
        auto l = std::make_shared<ScriptedLevel>();
        auto atAim = person({0, 0}, 0.005f), atLanding = person(c.landing, 0.005f);
        l->addCriminal(atAim);
        l->addCriminal(atLanding);
        l->setWind(c.wind);
        l->setDistance(c.distance);
        l->checkForDeath({0, 0});
        EXPECT_TRUE(atAim->isAlive());
        EXPECT_FALSE(atLanding->isAlive());
    }
}

TEST_F(LevelShotTest, OneBulletKillsEveryoneWhoseHitAreaHoldsThePoint) {
    auto a = person({0, 0}), b = person({0.03f, 0}), away = person({1, 1});
    for (auto& t : {a, b, away}) level->addCriminal(t);
    // The point is 0.01 from a and 0.02 from b, both inside the radius of 0.05, so one bullet has
    // two victims.
    level->checkForDeath({0.01f, 0});
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
    EXPECT_TRUE(away->isAlive());
    // The streak grows by the number of people hit, not by one per shot: a first shot with two
    // kills gives 2.
    EXPECT_EQ(level->streak(), 2);
    EXPECT_EQ(level->maxStreak(), 2);
    EXPECT_EQ(level->multikills(), 2);
    EXPECT_EQ(chapter->nKillsTarget(), 2);
    EXPECT_EQ(level->myResult, 0);  // one target is still alive
}

TEST_F(LevelShotTest, APersonWhoseDeathTakesItOffTheSceneLeavesTheOthersToTheSameBullet) {
    // A death that removes the character from the mission at once.
    struct Vanishing : Behavior {
        // Both pointers are plain on purpose. The character owns this behavior, so a shared
        // pointer back to the character would make a cycle, while the test's own `first` already
        // keeps it alive after its removal.
        Level* level;
        std::shared_ptr<Character>* self;
        // Runs while checkForDeath is still dealing with the bullet, so the character list shrinks
        // in the middle of the shot. Walking the live list by index or iterator could skip
        // `second` or read a removed entry.
        void didStart(Character&) override { level->removeCharacter(*self); }
    };
    std::shared_ptr<Character> first = person({0, 0});
    auto vanishing = std::make_shared<Vanishing>();
    vanishing->level = level.get();
    vanishing->self = &first;
    first->setDeathBehavior(vanishing);
    auto second = person({0.02f, 0});
    level->addCriminal(first);
    level->addCriminal(second);
    level->checkForDeath({0.01f, 0});
    EXPECT_FALSE(second->isAlive());
    // The dead stay on the scene unless something removes them: `second` is dead too and is still
    // listed.
    EXPECT_EQ(level->charactersList(), (CharacterList{second}));
    // The one that left the mission still counts, so the streak is 2 and not 1.
    EXPECT_EQ(level->streak(), 2);
}

TEST_F(LevelShotTest, StreaksGrowWithEachKillingShotAndAMissResetsThem) {
    std::vector<std::shared_ptr<Person>> targets;
    // The targets stand at least 0.3 apart with a radius of 0.05, so each shot below can kill one
    // person at most.
    for (float x : {-0.6f, -0.3f, 0.0f, 0.6f}) targets.push_back(person({x, 0}));
    for (auto& t : targets) level->addCriminal(t);
    auto innocent = person({0, 0.5f});
    level->addCharacter(innocent);
    for (float x : {-0.6f, -0.3f, 0.0f}) level->checkForDeath({x, 0});
    EXPECT_EQ(level->streak(), 3);
    // Three kills with three bullets are a streak, but none of them is a multikill.
    EXPECT_EQ(level->multikills(), 0);
    level->checkForDeath({0, -0.8f});  // nobody there
    EXPECT_EQ(level->streak(), 0);
    // A miss clears the running streak and leaves the best one. The next kill starts again from 1,
    // which is below 3, so the maximum holds.
    EXPECT_EQ(level->maxStreak(), 3);
    level->checkForDeath({0.6f, 0});
    EXPECT_EQ(level->streak(), 1);
    EXPECT_EQ(level->maxStreak(), 3);
}

TEST_F(LevelShotTest, APropInFrontStopsTheShotAndOneBehindDoesNot) {
    // Draw order: behindWall, target, frontWall (front-most last).
    auto target = person({0, 0});
    auto behindWall = std::make_shared<Wall>(Point{0, 0}, 0.5f, 0.5f);
    auto frontWall = std::make_shared<Wall>(Point{0, 0}, 0.5f, 0.5f);
    // The index is a place in the draw order at the moment of the call. Index 0 goes in before the
    // target is added, which puts this prop behind it.
    level->addObstacleAtIndex(behindWall, 0);
    level->addCriminal(target);
    EXPECT_EQ(level->obstacleBlockingAtShotPos(target, {0, 0}), nullptr);  // only a prop behind it
    // The list holds two members here, so 5 lies past its end and the prop is simply placed last,
    // in front of everyone.
    level->addObstacleAtIndex(frontWall, 5);
    EXPECT_EQ(level->obstacleBlockingAtShotPos(target, {0, 0}), frontWall);
    // The two counts differ by the prop: killsWithShot leaves out a person who is covered,
    // totalKillsWithShot counts whoever stands at the point, covered or not.
    EXPECT_EQ(level->killsWithShot({0, 0}), 0);
    EXPECT_EQ(level->totalKillsWithShot({0, 0}), 1);
    level->checkForDeath({0, 0});
    EXPECT_TRUE(target->isAlive());
    EXPECT_EQ(frontWall->hits, 1);
    EXPECT_EQ(behindWall->hits, 0);
    // A blocked bullet counts as no kill, so the streak stays at 0.
    EXPECT_EQ(level->streak(), 0);
    EXPECT_EQ(level->myResult, 0);
}

TEST_F(LevelShotTest, TheFrontMostPropHoldingThePointStopsTheShot) {
    auto target = person({0, 0});
    level->addCriminal(target);
    auto holding = std::make_shared<Wall>(Point{0, 0}, 0.5f, 0.5f);
    auto elsewhere = std::make_shared<Wall>(Point{2, 2}, 0.1f, 0.1f);
    auto noTarget = std::make_shared<Obstacle>(Point{0, 0}, 1.0f);  // never stops anything
    // Index 5 is past the end each time, so the order from back to front is target, holding,
    // elsewhere, noTarget. The search has to pass over the two front ones, the first for lying
    // away from the point and the second for having no hit area, before it finds `holding`.
    level->addObstacleAtIndex(holding, 5);
    level->addObstacleAtIndex(elsewhere, 5);
    level->addObstacleAtIndex(noTarget, 5);
    EXPECT_EQ(level->obstacleBlockingAtShotPos(target, {0, 0}), holding);

    // The same rule through a whole shot: a prop built without a width and height stands in front,
    // and the person behind it still dies.
    Level bare;
    auto alone = person({0, 0});
    bare.addCriminal(alone);
    bare.addObstacleAtIndex(std::make_shared<Obstacle>(Point{0, 0}, 1.0f), 5);
    bare.checkForDeath({0, 0});
    EXPECT_FALSE(alone->isAlive());
    // A character missing from the draw list counts as front-most: no prop is in front of it.
    auto offList = person({0, 0});
    EXPECT_FALSE(level->obstacleInFrontOfCharacter(holding, offList));
}

TEST_F(LevelShotTest, AProtectedTargetReactsInsteadOfDyingAndAnImmortalOneIsPassedThrough) {
    auto guarded = person({0, 0}), ghost = person({0.6f, 0});
    guarded->protectedHit = true;
    ghost->immortal = true;
    level->addCriminal(guarded);
    level->addCriminal(ghost);
    // The game must be running for its clock to move. Half a second of frames takes the time away
    // from its start, so the shoot time checked below can be told from a default.
    RunLoop::main().advance(1);
    GameLogic::startGame();
    frames(30);
    level->checkForDeath({0, 0});
    EXPECT_TRUE(guarded->isAlive());
    EXPECT_TRUE(guarded->wasJustShot());
    // The hit is stamped on the hit area with the game time of the shot. The ghost's -1 further
    // down is the value of one that was never hit.
    EXPECT_DOUBLE_EQ(guarded->mainTarget()->shootTime(), GameLogic::getGameTime());
    EXPECT_EQ(level->streak(), 1);  // protected targets count for the streak
    // Streak and chapter part ways here: the hit on the guarded target raises the first, but
    // nobody died, so the second stays at 0.
    EXPECT_EQ(chapter->nKillsTarget(), 0);

    // An immortal person is left out of killsWithShot and still counted by totalKillsWithShot,
    // just like someone behind a prop.
    EXPECT_EQ(level->killsWithShot({0.6f, 0}), 0);
    EXPECT_EQ(level->totalKillsWithShot({0.6f, 0}), 1);
    level->checkForDeath({0.6f, 0});
    EXPECT_TRUE(ghost->isAlive());
    EXPECT_FALSE(ghost->wasJustShot());
    EXPECT_EQ(ghost->mainTarget()->shootTime(), -1);
}

TEST_F(LevelShotTest, EveryoneHearsTheShotsTotalCountedBeforeAnyoneDied) {
    // A silenced shot makes a bystander without a vision list react only when it hit somebody.
    GameLogic::getAim()->setIsSilenced(true);
    auto target = person({0, 0}), lamp = person({0.5f, 0}), bystander = person({1, 0});
    level->addCriminal(target);
    level->addCharacter(lamp);
    level->addCharacter(bystander);
    // Being in the object list is what makes the lamp an object. It stays in the character list as
    // well, so a bullet can still hit it.
    level->objectList().push_back(lamp);
    level->checkForDeath({0, -0.9f});  // nobody there
    EXPECT_FALSE(bystander->didReact());
    level->checkForDeath({0.5f, 0});  // only an object: it does not count
    EXPECT_FALSE(bystander->didReact());
    // The total is 1 before the target dies and 0 after, as the last check on this level shows. If
    // it were taken after the kill, the bystander would be told of a shot that hit nobody and
    // would not react.
    level->checkForDeath({0, 0});  // the target, counted while still alive
    EXPECT_TRUE(bystander->didReact());
    EXPECT_EQ(level->totalKillsWithShot({0, 0}), 0);  // afterwards it is dead

    // A loud shot that hits nobody still sets everyone reacting.
    auto loud = std::make_shared<ScriptedLevel>();
    GameLogic::getAim()->setIsSilenced(false);
    auto other = person({1, 0});
    loud->addCharacter(other);
    loud->checkForDeath({0, -0.9f});
    EXPECT_TRUE(other->didReact());
}

TEST_F(LevelShotTest, KillsFeedTheChaptersCountersByWhoDied) {
    auto target = person({-0.5f, 0}), client = person({0, 0}), innocent = person({0.5f, 0}), lamp = person({0, 0.5f});
    client->setClient(true);
    level->addCriminal(target);
    for (auto& c : {client, innocent, lamp}) level->addCharacter(c);
    level->objectList().push_back(lamp);
    // The first shot already empties the kill list and so decides the mission. The three kills
    // after it are counted all the same.
    for (Point p : {Point{-0.5f, 0}, Point{0, 0}, Point{0.5f, 0}, Point{0, 0.5f}}) level->checkForDeath(p);
    EXPECT_EQ(chapter->nKillsTarget(), 1);
    EXPECT_EQ(chapter->nKillsClient(), 1);
    EXPECT_EQ(chapter->nKillsInnocent(), 2);  // the object counts as an innocent

    // This mission is not the one the game runs, yet its kills go to the same current chapter:
    // targets rise from 1 to 2 while innocents stay at 2.
    auto endless = std::make_shared<ScriptedLevel>();
    endless->infinity = true;
    auto t2 = person({-0.5f, 0}), i2 = person({0.5f, 0});
    endless->addCriminal(t2);
    endless->addCharacter(i2);
    endless->checkForDeath({0.5f, 0});
    endless->checkForDeath({-0.5f, 0});
    EXPECT_EQ(chapter->nKillsInnocent(), 2);  // unchanged in the endless mission
    EXPECT_EQ(chapter->nKillsTarget(), 2);
}

TEST_F(LevelShotTest, AfterAShotTheClientComesBeforeTheInnocentAndBothBeforeTheWin) {
    struct Case {
        bool client, innocent;
        int32_t code;
    };
    // The target dies in every case, so the kill list is done each time and a win is possible.
    // With client and innocent both dead the code is 9, with the innocent alone 8, and with
    // neither 1.
    for (const Case& c : {Case{true, true, 9}, Case{false, true, 8}, Case{false, false, 1}}) {
        SCOPED_TRACE(c.code);
        auto l = std::make_shared<ScriptedLevel>();
        auto target = person({0, 0}), other = person({0.02f, 0});
        other->setClient(c.client);
        l->addCriminal(target);
        if (c.innocent || c.client) l->addCharacter(other);
        if (c.client) l->addCharacter(person({-0.02f, 0}));  // an innocent dies with the client
        // The bullet is 0.01 from the target and from the person at 0.02, and 0.03 from the one at
        // -0.02. All are within the radius of 0.05 and die together, so only the order of the
        // checks picks the code.
        l->checkForDeath({0.01f, 0});
        EXPECT_EQ(l->myResult, c.code);
        EXPECT_DOUBLE_EQ(l->timeOfResult(), GameLogic::getGameTime());
    }
}

TEST_F(LevelShotTest, TheScriptsLossRulesComeInTheirOrder) {
    struct Case {
        std::vector<int32_t> yes;
        bool afterShot;
        int32_t code;
    };
    // Each row switches on several rules, and the code expected is the one asked first. After a
    // shot the order is 18, 17, 16, and 18 also beats 13. In the frame step it is 13, 14, 15, and
    // 18 is not asked at all, so the last row stays at 0.
    const std::vector<Case> cases = {
        {{18, 17, 16}, true, 18}, {{17, 16}, true, 17}, {{16}, true, 16}, {{13, 18}, true, 18},
        {{13, 14, 15}, false, 13}, {{14, 15}, false, 14}, {{15}, false, 15}, {{18}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptedLevel l;
        l.addCriminal(person({1, 1}));  // a target still alive: no win
        for (int32_t code : c.yes) l.yes[code] = true;
        // The shot at the origin is far from the target at (1, 1), so it kills nobody and only
        // sets off the checks made after shooting.
        if (c.afterShot)
            l.checkForDeath({0, 0});
        else
            l.checkEndInLogic();
        EXPECT_EQ(l.myResult, c.code);
    }
}

TEST_F(LevelShotTest, AShotAfterTheResultStillKillsButTheCodeStays) {
    auto target = person({0, 0}), innocent = person({0.5f, 0});
    level->addCriminal(target);
    level->addCharacter(innocent);
    level->checkForDeath({0.5f, 0});
    ASSERT_EQ(level->myResult, 8);
    const double decided = level->timeOfResult();
    // This kills the last target, which would give 1 on a mission still open. The result and its
    // time were fixed by the innocent's death.
    level->checkForDeath({0, 0});
    EXPECT_FALSE(target->isAlive());
    EXPECT_EQ(chapter->nKillsTarget(), 1);
    EXPECT_EQ(level->myResult, 8);
    EXPECT_EQ(level->timeOfResult(), decided);
}

TEST_F(LevelShotTest, TheWeeklyChallengeHearsOfShotsOnlyInTwoTestGroups) {
    ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
    struct Case {
        int returnRate, noSoftCurrency;
        bool told;
    };
    // Both groups must match. In 8/2 the first number is one that works and in 7/1 the second is,
    // and neither is enough alone.
    for (const Case& c : {Case{8, 1, true}, Case{9, 3, true}, Case{8, 2, false}, Case{7, 1, false},
                          Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.returnRate) + "/" + std::to_string(c.noSoftCurrency));
        // The instance is dropped before the groups are set, so each case starts from a new one.
        // update() has to come before getActiveChallenge for a week to be there.
        WeeklyChallenge::resetSharedInstance();
        tests.setTestForTestKey("kABTest_returnRateTest", c.returnRate);
        tests.setTestForTestKey("kABTest_NoSoftCurrencyMode", c.noSoftCurrency);
        WeeklyChallenge::sharedInstace().update();
        Challenge* week = WeeklyChallenge::sharedInstace().getActiveChallenge();
        ASSERT_NE(week, nullptr);  // the first week: people killed each day
        // The score is compared with its value before the shot, so points left by an earlier case
        // do not matter.
        const int32_t before = week->dayScores()[0];
        ScriptedLevel l;
        l.addCriminal(person({0, 0}));
        l.addCharacter(person({0.02f, 0}));
        l.checkForDeath({0.01f, 0});
        // The target and the bystander both count, hence 2 for one bullet.
        EXPECT_EQ(week->dayScores()[0] - before, c.told ? 2 : 0);
    }
}

TEST_F(LevelShotTest, LiftingTheFingerShootsAndTheMissionEndsTheDelayAfterTheWin) {
    auto target = person({0, 0}, 0.02f);
    level->addCriminal(target);
    RunLoop::main().advance(1);
    GameLogic::startGame();
    frames(30);
    // With the camera on the origin and no wind or distance set, this touch leaves the aim on the
    // target, whose radius is only 0.02. The shot goes off when the touch ends, not when it
    // begins.
    GameLogic::setPosicaoCamera({0, 0});
    GameLogic::touchesBeganAt(284, 160);
    frames(2);
    GameLogic::touchesEnded();
    ASSERT_FALSE(target->isAlive());
    ASSERT_EQ(level->myResult, 1);
    // Four seconds at 60 frames each make 240 frames, and two more let the end of the delay be
    // noticed. The single entry in the results shows that the mission's end is reported once.
    frames(4 * 60 + 2);  // the level's delay
    EXPECT_EQ(screen.results, (std::vector<int>{1}));
}

TEST_F(LevelShotTest, AnInnocentKilledByOthersEndsTheMissionFromTheFrameStep) {
    auto target = person({1, 1}), innocent = person({0.5f, 0});
    level->addCriminal(target);
    level->addCharacter(innocent);
    RunLoop::main().advance(1);
    GameLogic::startGame();
    frames(10);
    // Calling die() directly goes round checkForDeath, so no check after shooting takes place. The
    // next frame step has to find the body, and it gives 11 where the player's own bullet would
    // give 8.
    innocent->die();  // not by the player's shot
    frames(1);
    EXPECT_EQ(level->myResult, 11);
    frames(4 * 60 + 2);
    EXPECT_EQ(screen.results, (std::vector<int>{11}));
}

}  // namespace
}  // namespace qm
