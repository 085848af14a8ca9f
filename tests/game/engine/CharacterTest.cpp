/*
 * Checks how a character moves through its behaviours, reacts, watches others, dies and places its
 * hit area. Logging behaviours write their starts and finishes into one list, so an expected
 * sequence can be compared as a whole. Characters made here are mostly not added to a mission:
 * run() steps their behaviour logic by hand, while frames() only moves the game clock that stamps
 * reactions and hits. Tests that need a scope or a running clock call mission() first.
 */
#include "game/engine/Character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Parashooter.h"
#include "game/behaviors/Behavior_exclamate.h"
#include "game/engine/Aim.h"
#include "game/engine/Boat.h"
#include "game/engine/Egg.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Light.h"
#include "game/support/SoundManager.h"
#include "support/EngineTest.h"
#include "support/SoundFixtures.h"

namespace qm {
namespace {

// A behaviour that finishes on every second step and writes its starts and finishes into a log.
struct Step : Behavior {
    // The log is held by reference and must outlive the behaviour; the fixture's list does. In
    // log(log) the outer name is the member and the inner one the parameter.
    Step(std::string name, std::vector<std::string>& log) : label(std::move(name)), log(log) {}
    // Steps 1, 3 and so on return false, steps 2, 4 and so on return true. A behaviour that is
    // current without having been started also needs two steps, as the count begins at 0.
    bool applyToCharacterDtCurTime(Character&, double, double) override { return ++steps % 2 == 0; }
    void didStart(Character& character) override {
        Behavior::didStart(character);
        // Gives a behaviour that comes round again its full two steps, even if it was replaced
        // after one.
        steps = 0;
        log.push_back(label);
    }
    // A finish is logged as the label with a slash in front, a start as the bare label.
    void didFinish(Character&) override { log.push_back("/" + label); }
    void draw(Character&) override { ++draws; }
    std::string label;
    std::vector<std::string>& log;
    int steps = 0;
    int draws = 0;
};

// A death that keeps a count of its steps.
struct CountingDeath : Behavior_Death {
    // Never reports a finish, so the count shows purely whether the character still steps its
    // death.
    bool applyToCharacterDtCurTime(Character&, double, double) override {
        ++steps;
        return false;
    }
    int steps = 0;
};

// Same counting, but derived from the parachutist's death, the kind that goes on being stepped
// after the character has died.
struct DriftingDeath : Behavior_Death_Parashooter {
    bool applyToCharacterDtCurTime(Character&, double, double) override {
        ++steps;
        return false;
    }
    int steps = 0;
};

class CharacterTest : public test::EngineTest {
protected:
    std::shared_ptr<Step> step(const std::string& name) { return std::make_shared<Step>(name, log); }
    std::shared_ptr<Character> person(BehaviorList list, int32_t loopIndex = 0, Point at = {}) {
        auto c = std::make_shared<Character>();
        c->initWithSizeAtPosBehaviorListBehaviorLoopIndex(0.3f, at, std::move(list), loopIndex);
        return c;
    }
    // Calls only the behaviour logic, with a current time of 0, so neither the engine nor its
    // clock is involved.
    void run(Character& c, int steps) {
        for (int i = 0; i < steps; ++i) c.behaviourLogicCurTime(kFrame, 0);
    }
    // A running mission, so that there is a scope to be silenced or not.
    void mission(bool silenced) {
        // The scope exists only once the chapter is open, so silencing comes last. The single
        // frame takes the clock off 0, which lets a recorded time be told from an unset one.
        LevelManager::sharedLevelManager().goChapter(1);
        GameLogic::startGame();
        frames(1);
        GameLogic::getAim()->setIsSilenced(silenced);
    }
    std::vector<std::string> log;
};

TEST_F(CharacterTest, TheMainListRunsOnceThenLoopsFromItsIndex) {
    auto a = step("A"), b = step("B"), c = step("C");
    auto guy = person({a, b, c}, 1);
    EXPECT_EQ(guy->curBehavior(), a);  // current, but never started
    run(*guy, 10);
    // Two steps make one finish and one start, so ten steps give ten entries. After C, the end of
    // the list, comes index 1, which is B; A at index 0 is never seen again. A has no start entry
    // because being first in the list does not start it.
    EXPECT_EQ(log, (std::vector<std::string>{"/A", "B", "/B", "C", "/C", "B", "/B", "C", "/C", "B"}));
    EXPECT_EQ(guy->prevBehavior(), c);
}

TEST_F(CharacterTest, AOneBehaviourListRepeatsItAndADuplicateProceedsFromItsFirstPlace) {
    auto a = step("A");
    auto solo = person({a});
    run(*solo, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"/A", "A", "/A", "A"}));

    log.clear();
    auto x = step("X"), y = step("Y");
    auto twice = person({x, y, x}, 1);  // X also stands last: after it comes the loop index
    run(*twice, 8);
    // X occupies places 0 and 2. Continuing from its first place leads to index 1, and wrapping
    // from the last place leads to the loop index, also 1, so Y follows X each time.
    EXPECT_EQ(log, (std::vector<std::string>{"/X", "Y", "/Y", "X", "/X", "Y", "/Y", "X"}));
}

TEST_F(CharacterTest, ABehaviourInBothListsRepeatsThroughTheReactionList) {
    auto walk = step("W"), run1 = step("R");
    auto guy = person({walk, run1}, 0);
    // Appending creates the reaction list if there is none; the behaviour now stands in both
    // lists.
    guy->append_Behavior(run1);
    guy->setCurBehavior(run1);
    run(*guy, 6);
    // By the main list, W would follow, since R is last there and the loop index is 0. The
    // reaction list holds R alone, so R follows itself and W never appears.
    EXPECT_EQ(log, (std::vector<std::string>{"/R", "R", "/R", "R", "/R", "R"}));
}

TEST_F(CharacterTest, ReplacedListsLeaveNoDanglingCurrentOrPreviousBehaviour) {
    auto a = step("A"), r = step("R");
    auto guy = person({a});
    guy->append_Behavior(r);
    guy->react();
    ASSERT_EQ(guy->curBehavior(), r);
    // Observes the behaviour without owning it. Once the local pointer is reset and both lists are
    // emptied, the character's own pointer is what keeps it alive.
    std::weak_ptr<Behavior> watched = r;
    r.reset();
    guy->setReactionBehaviorList(std::nullopt);  // the script drops its reaction list
    guy->behaviorList().clear();
    ASSERT_FALSE(watched.expired());  // still the current behaviour, and alive
    // Two steps bring the behaviour to its finish while no list can name a successor; stepping and
    // drawing must still work.
    run(*guy, 2);
    guy->draw();
    EXPECT_EQ(std::static_pointer_cast<Step>(guy->curBehavior())->draws, 1);
    EXPECT_EQ(guy->prevBehavior(), a);
}

TEST_F(CharacterTest, ReactingStartsTheReactionOnceAndTheExclamationEveryTime) {
    mission(false);
    auto a = step("A"), r1 = step("R1"), r2 = step("R2");
    auto guy = person({a});
    guy->react();  // no reaction list: nothing
    EXPECT_FALSE(guy->didReact());
    guy->append_Behavior(r1);
    guy->append_Behavior(r2);
    // Lets the clock move on, so that a reaction time written again would differ from the first
    // one.
    frames(6);
    guy->react();
    EXPECT_EQ(guy->curBehavior(), r1);
    EXPECT_EQ(guy->prevBehavior(), a);
    const double first = guy->timeOfReaction();
    EXPECT_GT(first, 0);
    frames(6);
    guy->react();  // already reacting: not even the time changes
    EXPECT_EQ(guy->timeOfReaction(), first);
    // The interrupted A leaves no "/A": a reaction replaces the current behaviour without
    // finishing it.
    EXPECT_EQ(log, (std::vector<std::string>{"R1"}));

    auto watcher = person({step("S")});
    watcher->setShouldExclamate(true);
    // Having a reaction list is not enough to start it here: a character that exclaims keeps its
    // current behaviour, so this one must not run.
    watcher->append_Behavior(step("never"));
    watcher->react();
    ASSERT_TRUE(watcher->exclamate());
    const auto mark = watcher->exclamate();
    // The mark takes over the facing of the behaviour it appears with.
    EXPECT_EQ(watcher->curBehavior()->dir(), mark->dir());
    frames(6);
    watcher->react();
    EXPECT_EQ(watcher->exclamate(), mark);  // made once, started again
    EXPECT_EQ(mark->startTime(), GameLogic::getGameTime());
    EXPECT_EQ(watcher->timeOfReaction(), GameLogic::getGameTime());
    EXPECT_EQ(std::static_pointer_cast<Step>(watcher->curBehavior())->label, "S");

    auto hidden = person({step("H")});
    hidden->append_Behavior(step("HR"));
    // An invisible character does not react even though it has a reaction list.
    hidden->setInvisible(true);
    hidden->react();
    EXPECT_FALSE(hidden->didReact());
}

TEST_F(CharacterTest, WhoReactsToAShot) {
    struct Row {
        const char* name;
        bool silenced;
        // The number of kills handed to the check after the shot.
        int32_t n;
        int vision;  // -1 none, 0 empty, 1 all alive, 2 one dead
        bool blocked;
        bool reacts;
    };
    // An unsilenced shot alerts everyone who is not blocked. With a silenced one, a character
    // without a vision list goes by the number of kills, while one with a list goes only by deaths
    // among those it watches. An empty list therefore differs from none: three kills leave its
    // holder calm.
    const Row rows[] = {
        {"unsilenced, nobody hit", false, 0, -1, false, true},
        {"unsilenced, watcher who saw nothing", false, 0, 1, false, true},
        {"silenced, nobody hit", true, 0, -1, false, false},
        {"silenced, somebody hit", true, 1, -1, false, true},
        {"silenced, watcher, somebody hit but unseen", true, 1, 1, false, false},
        {"silenced, empty vision list", true, 3, 0, false, false},
        {"silenced, watcher saw a death", true, 0, 2, false, true},
        {"unsilenced, reactions blocked", false, 1, -1, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        mission(row.silenced);
        auto seen = person({step("s")});
        seen->setDeathBehavior(std::make_shared<CountingDeath>());
        // Dies before being put on the vision list, so the check has to go by the state of the
        // watched character and not by an event.
        if (row.vision == 2) seen->die();
        auto guy = person({step("g")});
        guy->append_Behavior(step("r"));
        guy->setBlockReaction(row.blocked);
        if (row.vision >= 0) guy->setVisionList(row.vision == 0 ? CharacterList{} : CharacterList{seen});
        // This question ignores the silencer and the kill count: without a vision list the answer
        // is yes unless blocked, with one it needs a dead member.
        EXPECT_EQ(guy->shouldReact(), !row.blocked && (row.vision < 0 || row.vision == 2));
        guy->checkForReactionAfterNKills(row.n);
        EXPECT_EQ(guy->didReact(), row.reacts);
    }
}

TEST_F(CharacterTest, AnInvulnerableCharacterIsNeitherKilledNorMarked) {
    mission(false);
    auto guy = person({step("g")});
    guy->setInvunerable(true);
    guy->die();
    guy->shotButProtected();
    EXPECT_TRUE(guy->isAlive());
    // -1 stands for a target that has not been hit.
    EXPECT_EQ(guy->mainTarget()->shootTime(), -1);
    EXPECT_FALSE(guy->wasJustShot());

    guy->setInvunerable(false);
    // With the protection lifted, the same call marks the hit and its time but still does not
    // kill.
    guy->shotButProtected();
    EXPECT_TRUE(guy->isAlive());
    EXPECT_TRUE(guy->wasJustShot());
    EXPECT_EQ(guy->mainTarget()->shootTime(), GameLogic::getGameTime());
}

TEST_F(CharacterTest, DeathFreezesTheCharacterButAShotParachutistKeepsDrifting) {
    mission(false);
    auto walking = step("w");
    auto guy = person({walking});
    auto death = std::make_shared<CountingDeath>();
    guy->setDeathBehavior(death);
    guy->setCurBehavior(walking);
    walking->setDir(Behavior::West);
    frames(3);
    guy->die();
    EXPECT_FALSE(guy->isAlive());
    EXPECT_EQ(guy->prevBehavior(), walking);
    EXPECT_EQ(guy->curBehavior(), death);
    EXPECT_EQ(death->dir(), Behavior::West);  // the body falls the way it faced
    EXPECT_EQ(guy->mainTarget()->shootTime(), GameLogic::getGameTime());
    run(*guy, 5);
    // The death became current but is not stepped, unlike the drifting one below, which gets all
    // five steps.
    EXPECT_EQ(death->steps, 0);
    guy->die();  // dead: nothing more
    // Had the second call gone through, the death itself would now be the previous behaviour.
    EXPECT_EQ(guy->prevBehavior(), walking);

    auto flyer = person({step("f")});
    auto drift = std::make_shared<DriftingDeath>();
    flyer->setDeathBehavior(drift);
    flyer->die();
    run(*flyer, 5);
    EXPECT_EQ(drift->steps, 5);

    auto holder = person({step("p")});
    // A character may have no death behaviour. It then dies with no current behaviour at all, and
    // stepping and drawing have to cope with the null.
    holder->setDeathBehavior(nullptr);
    holder->die();
    EXPECT_FALSE(holder->isAlive());
    EXPECT_EQ(holder->curBehavior(), nullptr);
    run(*holder, 2);
    holder->draw();
}

TEST_F(CharacterTest, AWatcherSeesAlongItsFacingAndDropsWhoeverIsBehind) {
    auto east = person({step("e")}, 0, {1, 0});
    auto west = person({step("w")}, 0, {-1, 0});
    auto level = person({step("l")}, 0, {0, 0.5f});
    auto watcher = person({step("x")}, 0, {0, 0});
    // The watcher is in the list too. It stands at its own x, like the character above it, and
    // neither counts as being in front.
    const CharacterList everyone{east, west, level, watcher};

    watcher->updateVisionListEW(everyone);  // no vision list: nothing
    EXPECT_FALSE(watcher->visionList());

    watcher->setVisionList(CharacterList{});
    watcher->curBehavior()->setDir(Behavior::East);
    watcher->updateVisionListEW(everyone);
    EXPECT_TRUE(watcher->seesCharacter(east));
    EXPECT_FALSE(watcher->seesCharacter(west));
    EXPECT_FALSE(watcher->seesCharacter(level));
    watcher->updateVisionListEW(everyone);
    // A repeated update adds nobody twice.
    EXPECT_EQ(watcher->visionList()->size(), 1u);

    watcher->curBehavior()->setDir(Behavior::North);
    watcher->updateVisionListEW(everyone);
    // Facing north leaves the list as it was; only east and west are evaluated.
    EXPECT_EQ(watcher->visionList()->size(), 1u);

    watcher->curBehavior()->setDir(Behavior::West);
    watcher->updateVisionListEW(everyone);
    // Turning round does both halves in one update: whoever is now behind is dropped and whoever
    // is now in front is added.
    EXPECT_FALSE(watcher->seesCharacter(east));
    EXPECT_TRUE(watcher->seesCharacter(west));
}

TEST_F(CharacterTest, VisionListsDoNotKeepTheirCharactersAlive) {
    std::weak_ptr<Character> gone;
    {
        auto a = person({step("a")});
        auto b = person({step("b")});
        // Each is on the other's list. With owning pointers neither would be freed at the end of
        // the block.
        a->setVisionList(CharacterList{b});
        b->setVisionList(CharacterList{a});  // watching each other makes no cycle
        gone = a;
    }
    EXPECT_TRUE(gone.expired());

    auto watcher = person({step("w")});
    {
        auto victim = person({step("v")});
        victim->setDeathBehavior(std::make_shared<CountingDeath>());
        watcher->setVisionList(CharacterList{victim});
    }
    // The victim was alive when it was released. An entry whose character is gone must not be
    // taken for a death.
    EXPECT_FALSE(watcher->checkForKillsInVision());  // released, never seen dying
}

// One list given to several: a change through any holder is seen by all; a
// member may be held twice, and a removal takes every occurrence.
TEST_F(CharacterTest, ASharedVisionListIsOneListForAllItsHolders) {
    auto a = person({step("a")});
    auto b = person({step("b")});
    auto c = person({step("c")});
    auto own = person({step("own")});
    const SharedVisionList shared = Character::makeVisionList();
    a->setVisionList(shared);
    b->setVisionList(shared);
    // Passing a plain list gives the character a private one, so changes made through the shared
    // list do not reach it.
    own->setVisionList(CharacterList{});  // a list of its own
    a->addCharacterToVisionList(c);
    EXPECT_TRUE(b->seesCharacter(c));
    EXPECT_FALSE(own->seesCharacter(c));
    b->addCharacterToVisionList(c);
    // c was added once through each holder, and both entries count.
    EXPECT_EQ(a->visionList()->size(), 2u);
    EXPECT_EQ(a->visionList(), b->visionList());
    a->removeCharacterFromVisionList(c);
    EXPECT_FALSE(a->seesCharacter(c));
    EXPECT_FALSE(b->seesCharacter(c));
    EXPECT_TRUE(shared->empty());
    // Dropping the list from one holder leaves the others with it.
    b->addCharacterToVisionList(c);
    // An empty handle takes the list away from this holder only; it does not clear the list
    // itself.
    a->setVisionList(SharedVisionList{});
    EXPECT_FALSE(a->visionList());
    EXPECT_TRUE(b->seesCharacter(c));
}

TEST_F(CharacterTest, PlaceHoldersHoldOnlyAHitCircle) {
    struct Row {
        const char* kind;
        std::shared_ptr<Character> made;
        float size;
        int32_t type;
    };
    // Light and boat ignore the requested size of 5 and stay at 1, the egg keeps it. The hit
    // radius is 0.073 times the size, so 0.073 for the first two and 0.365 for the egg.
    const Row rows[] = {
        {"light", Light::placeHolderAtPosSize({0.5f, 0.2f}, 5), 1, Character::kTypeLight},
        {"boat", Boat::placeHolderAtPosSize({0.5f, 0.2f}, 5), 1, Character::kTypeBoat},
        {"egg", Egg::placeHolderAtPosSize({0.5f, 0.2f}, 5), 5, Character::kTypeEgg},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto& c = row.made;
        EXPECT_EQ(c->characterType(), row.type);
        EXPECT_FLOAT_EQ(c->size(), row.size);
        EXPECT_FLOAT_EQ(c->mainTarget()->getHorizDim(), 0.073f * row.size);
        EXPECT_EQ(c->mainTarget()->getPos(), (Point{0.5f, 0.2f}));
        EXPECT_TRUE(c->isAlive());
        EXPECT_EQ(c->deathBehavior(), nullptr);
        // Dying has to work without a death behaviour, as a placeholder has none.
        c->die();
        EXPECT_FALSE(c->isAlive());
    }
    EXPECT_EQ(Light::placeHolder()->pos(), (Point{0, 0}));
}

TEST_F(CharacterTest, ALampBreaksABellRingsAndADeadOneIsSilent) {
    test::TempDir sounds;
    for (const char* file : {"bell.wav", "lampada_4.wav"}) test::writeToneWav(sounds / file, 0.2);
    SoundManager::setSoundFolders({sounds.path()});
    mission(false);
    auto bell = Light::placeHolder();
    bell->setStyle(40);
    auto lamp = Light::placeHolderAtPosSize({1, 0}, 1);
    auto egg = Egg::placeHolder();
    // Drops whatever the mission start may have played, so entries 0 and 1 belong to the deaths
    // below.
    audio->clearRecord();
    bell->die();
    lamp->die();
    lamp->die();
    egg->die();
    // Four calls, two sounds: the second death of the lamp and the egg's death add nothing.
    ASSERT_EQ(audio->effects().size(), 2u);
    EXPECT_EQ(audio->effects()[0].path, (sounds / "bell.wav").string());
    EXPECT_EQ(audio->effects()[1].path, (sounds / "lampada_4.wav").string());
    EXPECT_FALSE(audio->effects()[1].loop);
}

TEST_F(CharacterTest, TheHitAreaOfEachInitialiser) {
    auto offsetPose = std::make_shared<Behavior>(Behavior::East, Point{0.1f, 0.2f});
    auto circle = std::make_shared<Character>();
    circle->initWithRadiusSizeAtPosBehaviorListBehaviorLoopIndex(0.05f, 0.3f, {1, 1}, {offsetPose}, 0);
    EXPECT_FLOAT_EQ(circle->mainTarget()->getHorizDim(), 0.05f);
    // The circle sits at the position plus the first pose's offset: 1 + 0.1 and 1 + 0.2. Its
    // radius is the one given, not derived from the size of 0.3.
    EXPECT_EQ(circle->mainTarget()->getPos(), (Point{1.1f, 1.2f}));
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death>(circle->deathBehavior()));

    auto box = std::make_shared<Character>();
    box->initWithSizeTargetWidthTargetHeightTargetPosAtPosBehaviorListBehaviorLoopIndex(0.3f, 0.2f, 0.4f, {2, 3},
                                                                                        {1, 1}, {offsetPose}, 0);
    EXPECT_FLOAT_EQ(box->mainTarget()->getHorizDim(), 0.2f);
    EXPECT_FLOAT_EQ(box->mainTarget()->getVertDim(), 0.4f);
    EXPECT_EQ(box->mainTarget()->getPos(), (Point{2, 3}));  // a scene position, not an offset
    // -1 means that no reaction has happened yet.
    EXPECT_EQ(box->timeOfReaction(), -1);
    EXPECT_FALSE(box->reactionBehaviorList());
}

}  // namespace
}  // namespace qm
