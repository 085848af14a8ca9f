/*
 * Checks the panic runs, the wrapper that chooses between them and the jump to the ground. A run
 * takes its origin from the character in didStart, moves it on each step, and gives a kill-list
 * target a larger hit area that didFinish takes back, so the two calls belong together. The
 * wrapper looks at the previous behaviour to pick the forth or the back run, and passes the calls
 * on to it. The jump reads the previous behaviour too, for its momentum, and installs the death
 * that fits someone lying on the ground.
 */
#include "game/behaviors/Behavior_Running_Desperate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/behaviors/Behavior_Death_Ground.h"
#include "game/behaviors/Behavior_Jumping_Ground.h"
#include "game/behaviors/Behavior_Running_Desperate_Back.h"
#include "game/behaviors/Behavior_Running_Desperate_Back_AK47.h"
#include "game/behaviors/Behavior_Running_Desperate_Forth.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/GameLogic.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

using Ptr = std::shared_ptr<Behavior>;

// The helpers here drive a behaviour by hand, without the level's own frame loop, so a test
// decides itself whether didStart and didFinish are called.
class PanicRunTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"running_desperate", "running_desperate_back", "running_desperate_back_ak47",
                   "running_et_criminal", "desperate_president", "et_main", "et_friend", "jumping_ground"});
    }
    // One frame of dt seconds: the clock moves, then the behaviour steps.
    bool step(Behavior& behavior, Character& character, double dt = 0.05) {
        setGameTime(GameLogic::getGameTime() + dt);
        return behavior.applyToCharacterDtCurTime(character, dt, GameLogic::getGameTime());
    }
    // The tests compare this with 0.05, the value for a character at the scene's default size, and
    // with 0.075, the enlarged one.
    float radius(const Character& c) { return c.mainTarget()->getHorizDim(); }
    // Serves as a previous behaviour: just its direction matters to the wrapper and to the jump.
    static Ptr facing(int32_t dir) { return Behavior_Standing::atDirSize(dir, 0.3f); }
};

using RunMaker = std::function<Ptr(int32_t dir, Point from, Point to)>;
// Lets one test body go through the different run classes. Size 0.3 and speed 1 are fixed in the
// makers, so a full step of 0.05 s covers 0.05 units.
struct RunKind {
    const char* name;
    RunMaker make;
};
// The std::function turns whatever pointer a factory returns into a Ptr. The names are looked up
// by the tests, so they must match the strings in the case tables exactly.
const RunKind kRuns[] = {
    {"forth", [](int32_t d, Point f, Point t) { return Behavior_Running_Desperate_Forth::atDirSizeSpeedOriginDestination(d, 0.3f, 1, f, t); }},
    {"back", [](int32_t d, Point f, Point t) { return Behavior_Running_Desperate_Back::atDirSizeSpeedOriginDestination(d, 0.3f, 1, f, t); }},
    {"back ak47", [](int32_t d, Point f, Point t) { return Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestination(d, 0.3f, 1, f, t); }},
};

TEST_F(PanicRunTest, RunsStartSlowlyUnlessTheStyleKeepsItsOwnPace) {
    struct Case {
        const char* run;
        int32_t style;
        float firstSteps;  // per 0.05 s frame at speed 1, during the first 0.4583 s
        float laterSteps;
    };
    // Against the normal 0.05 a step, a slow start covers a fifth, 0.01. Styles 21 and 22 go three
    // times as fast from the first step and never change pace; 28 and 38 run at normal speed from
    // the start.
    for (Case c : {Case{"forth", 0, 0.01f, 0.05f}, Case{"forth", 21, 0.15f, 0.15f}, Case{"forth", 22, 0.15f, 0.15f},
                   Case{"forth", 28, 0.05f, 0.05f}, Case{"forth", 38, 0.05f, 0.05f}, Case{"back", 0, 0.01f, 0.05f},
                   Case{"back ak47", 1, 0.01f, 0.05f}}) {
        SCOPED_TRACE(std::string(c.run) + " style " + std::to_string(c.style));
        // The result is dereferenced directly, so a case may name only an entry of kRuns.
        const RunKind& kind = *std::find_if(std::begin(kRuns), std::end(kRuns),
                                            [&](const RunKind& k) { return std::string(k.name) == c.run; });
        auto runner = person(c.style);
        // The given origin is deliberately wrong: didStart must replace it with the character's
        // own position. The destination is far enough away that no step measured here arrives.
        auto run = kind.make(Behavior::East, {-7, -7}, {10, 0});
        run->didStart(*runner);
        EXPECT_EQ(runner->pos(), (Point{0, 0}));  // runs from where it stands
        float before = runner->pos().x;
        step(*run, *runner);
        EXPECT_NEAR(runner->pos().x - before, c.firstSteps, 1e-5);
        // The slow phase lasts ten frames of 0.0458333 s. The clock is put just beyond it, so the
        // next step is wholly at the later pace.
        setGameTime(run->startTime() + 0.4583333 + 0.001);
        before = runner->pos().x;
        step(*run, *runner);
        EXPECT_NEAR(runner->pos().x - before, c.laterSteps, 1e-5);
        EXPECT_TRUE(run->isRunning());
    }
}

TEST_F(PanicRunTest, RunReportsItsEndOnTheFrameThatStartsAtTheDestinationAndStaysThere) {
    auto runner = person(0);
    auto run = Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {1, 0});
    run->didStart(*runner);
    const Point target0 = runner->mainTarget()->getPos();
    int frames = 0;
    for (; frames < 200; ++frames) {
        const float before = runner->pos().x;
        const bool finished = step(*run, *runner);
        // Compares in both directions: the end may come neither before the destination is reached
        // nor a frame late. Roughly nine slow steps cover 0.09 and nineteen full ones bring x to
        // 1.04, and the call after that reports the end without moving.
        ASSERT_EQ(finished, before >= 1.0f) << "frame " << frames << " at " << before;
        if (finished) {
            EXPECT_EQ(runner->pos().x, before);
            break;
        }
    }
    EXPECT_LT(frames, 200);
    EXPECT_LE(runner->pos().x, 1.05f + 1e-5f);  // at most one step beyond
    // The hit area went the same way.
    EXPECT_NEAR(runner->mainTarget()->getPos().x - target0.x, runner->pos().x, 1e-5);
}

TEST_F(PanicRunTest, RunOntoItsOwnStartOrOntoTheDestinationNeverEndsButByItsDuration) {
    for (const RunKind& kind : kRuns) {
        SCOPED_TRACE(kind.name);
        auto runner = person(0, {0.5f, 0.5f});
        // didStart makes (0.5, 0.5) the origin, which is also the destination, so the path has no
        // length. That must count neither as arrived nor as a direction to move in.
        auto run = kind.make(Behavior::West, {}, {0.5f, 0.5f});
        run->didStart(*runner);
        for (int i = 0; i < 100; ++i) ASSERT_FALSE(step(*run, *runner));
        EXPECT_EQ(runner->pos(), (Point{0.5f, 0.5f}));
        run->setDuration(2);
        // The hundred steps took the clock to about 5 s, so this sets it back to just after the
        // duration. The zero step that follows leaves it there.
        setGameTime(run->startTime() + 2.01);
        EXPECT_TRUE(step(*run, *runner, 0));
    }
}

TEST_F(PanicRunTest, RunNeverStartedMovesAlongItsConstructedPathAndKeepsTheHitArea) {
    auto target = person(0, {2, 0});
    level->addCriminal(target);
    // Made current without a start: from the constructor's origin (0, 0) towards (1, 0).
    auto run = Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {1, 0});
    // The end is judged by the distance from the origin, here 2 against a path length of 1, so it
    // is reported at once and the character is not moved.
    EXPECT_TRUE(step(*run, *target));  // already a path length from that origin
    EXPECT_EQ(target->pos(), (Point{2, 0}));
    auto near = person(0, {0.5f, 0});
    level->addCriminal(near);
    EXPECT_FALSE(step(*run, *near));
    EXPECT_GT(near->pos().x, 0.5f);
    // The character is on the kill list, yet the area is not enlarged, because that happens in
    // didStart and not while stepping.
    EXPECT_FLOAT_EQ(radius(*near), 0.05f);
}

TEST_F(PanicRunTest, TargetsRunWithAHitAreaHalfAsLargeAgainAndGetTheirSizeBack) {
    for (const RunKind& kind : kRuns) {
        SCOPED_TRACE(kind.name);
        // Both have the same style and size; what sets them apart is that addCriminal puts the
        // first on the kill list and addCharacter leaves the second off it.
        auto target = person(0);
        auto bystander = person(0);
        level->addCriminal(target);
        level->addCharacter(bystander);
        auto run = kind.make(Behavior::West, {}, {-1, 0});
        auto other = kind.make(Behavior::West, {}, {-1, 0});
        run->didStart(*target);
        other->didStart(*bystander);
        EXPECT_FLOAT_EQ(radius(*target), 0.075f);
        EXPECT_FLOAT_EQ(radius(*bystander), 0.05f);
        // Without a guard a second start would give 0.075 * 1.5 = 0.1125, and a single didFinish
        // could no longer bring the area back to 0.05.
        run->didStart(*target);  // again while still grown: no second growth
        EXPECT_FLOAT_EQ(radius(*target), 0.075f);
        run->didFinish(*target);
        other->didFinish(*bystander);
        EXPECT_NEAR(radius(*target), 0.05f, 1e-7);
        EXPECT_FLOAT_EQ(radius(*bystander), 0.05f);
    }
    // Taken off the kill list during the run: the enlarged area stays.
    auto escaped = person(0);
    level->addCriminal(escaped);
    auto run = Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {1, 0});
    run->didStart(*escaped);
    level->killList().clear();
    // didFinish goes by the kill list as it stands at that moment, so a character no longer on it
    // is not shrunk, even though didStart enlarged it.
    run->didFinish(*escaped);
    EXPECT_FLOAT_EQ(radius(*escaped), 0.075f);
}

TEST_F(PanicRunTest, WrapperRunsOnWhenItAlreadyFacedThatWayAndTurnsAboutOtherwise) {
    struct Case {
        int32_t previous;  // None: nothing before
        int32_t dir;
        bool forth;
        const char* sheet;
        bool mirrored;
    };
    // With no previous behaviour the wrapper chooses the turning run, whichever way it is to go.
    // The back sheet faces the other way from the forth sheet, so it is the eastward back run that
    // is mirrored.
    for (Case c : {Case{Behavior::East, Behavior::East, true, "running_desperate.png", false},
                   Case{Behavior::West, Behavior::West, true, "running_desperate.png", true},
                   Case{Behavior::East, Behavior::West, false, "running_desperate_back.png", false},
                   Case{Behavior::West, Behavior::East, false, "running_desperate_back.png", true},
                   Case{Behavior::None, Behavior::East, false, "running_desperate_back.png", true}}) {
        SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.dir));
        // The character's size, 0.4, differs from the 0.3 given to the wrapper on purpose. The
        // back offset of 0.14 is 0.35 of 0.4, where the same share of 0.3 would be 0.105.
        auto runner = person(0, {0, 0}, 0.4f);
        if (c.previous != Behavior::None) runner->setPrevBehavior(facing(c.previous));
        auto run = Behavior_Running_Desperate::atDirSizeSpeedDestination(c.dir, 0.3f, 1, {3, 3});
        // Until didStart has chosen a run there is no hit-area offset to report.
        EXPECT_EQ(run->dTargetPos(), (Point{0, 0}));
        run->didStart(*runner);
        ASSERT_TRUE(run->behavior());
        EXPECT_EQ(bool(std::dynamic_pointer_cast<Behavior_Running_Desperate_Forth>(run->behavior())), c.forth);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<Behavior_Running_Desperate_Back>(run->behavior())), !c.forth);
        // The run is made at the character's size, and its hit-area offset taken over.
        const Point expected = c.forth ? Point{c.dir == Behavior::East ? -0.058f : 0.058f, 0.086f}
                                       : Point{c.dir == Behavior::East ? 0.14f : -0.14f, 0.028f};
        EXPECT_NEAR(run->dTargetPos().x, expected.x, 1e-6);
        EXPECT_NEAR(run->dTargetPos().y, expected.y, 1e-6);
        EXPECT_EQ(run->behavior()->dTargetPos(), run->dTargetPos());
        // The character stands at (0, 0), so the position of its hit area equals the offset
        // itself.
        EXPECT_EQ(runner->mainTarget()->getPos(), run->dTargetPos());
        auto strips = drawn(*run, *runner);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, c.sheet);
        EXPECT_EQ(mirrored(strips[0]), c.mirrored);
    }
}

TEST_F(PanicRunTest, WrapperStartsItselfOnceWhenMadeCurrentWithoutAStartEvenAtGameTimeZero) {
    // The clock must really be 0 here: a start time of 0 is then a valid one and cannot be taken
    // to mean "not started yet".
    ASSERT_EQ(GameLogic::getGameTime(), 0);
    auto target = person(0);
    level->addCriminal(target);
    auto run = Behavior_Running_Desperate::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {5, 0});
    EXPECT_FALSE(run->applyToCharacterDtCurTime(*target, 0.05, 0));
    const auto first = run->behavior();
    ASSERT_TRUE(first);
    // If the wrapper thought itself unstarted on each call, it would make a new run every time and
    // the comparison with the first would fail.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(run->applyToCharacterDtCurTime(*target, 0.05, 0));
    EXPECT_EQ(run->behavior(), first);
    EXPECT_FLOAT_EQ(radius(*target), 0.075f);  // grown once, not once a step
    run->didFinish(*target);
    EXPECT_NEAR(radius(*target), 0.05f, 1e-7);
    // Started again in a looping list: a new run, chosen afresh.
    target->setPrevBehavior(facing(Behavior::East));
    run->didStart(*target);
    // Holding the first run in a shared pointer keeps it alive, so the new one cannot happen to
    // get the same address. The first was a back run, chosen with nothing before it; the previous
    // behaviour set above now makes it a forth run.
    EXPECT_NE(run->behavior(), first);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Running_Desperate_Forth>(run->behavior()));
}

TEST_F(PanicRunTest, RunsAreMirroredTheWayTheirSheetsFaceAndPlayTheirOpeningOnce) {
    struct Case {
        const char* run;
        int32_t dir;
        bool mirrored;
    };
    for (Case c : {Case{"forth", Behavior::East, false}, Case{"forth", Behavior::West, true},
                   Case{"back", Behavior::East, true}, Case{"back", Behavior::West, false},
                   Case{"back ak47", Behavior::East, true}, Case{"back ak47", Behavior::West, false}}) {
        SCOPED_TRACE(std::string(c.run) + " " + std::to_string(c.dir));
        const RunKind& kind = *std::find_if(std::begin(kRuns), std::end(kRuns),
                                            [&](const RunKind& k) { return std::string(k.name) == c.run; });
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        auto runner = person(c.run == std::string("back ak47") ? 1 : 0);
        auto run = kind.make(c.dir, {}, {5, 0});
        run->didStart(*runner);
        auto strips = drawn(*run, *runner);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(mirrored(strips[0]), c.mirrored);
    }
    // The forth run: 16 frames once (0.7333 s), then frames 16 to 27 looping (0.55 s).
    auto runner = person(0);
    auto run = Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {5, 0});
    run->didStart(*runner);
    const double frame = 0.0458333;
    // Frame 16 ends the opening and begins the loop.
    for (auto [clock, shown] : {std::pair{0.01, 0}, {15.5 * frame, 15}, {16.5 * frame, 15}, {17.5 * frame, 16},
                                {27.5 * frame, 26}, {28.5 * frame, 15}}) {
        setGameTime(run->startTime() + clock);
        auto strips = drawn(*run, *runner);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(frameOf(strips[0], "tc_running_desperate", 27), shown) << clock;
    }
}

TEST_F(PanicRunTest, VisitorsFromSpaceRunTiltedAboutTheSceneOriginAndTheCriminalAtItsOffset) {
    for (int32_t style : {28, 29, 0}) {
        SCOPED_TRACE(style);
        auto runner = person(style, {1, 1});
        auto run = Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {5, 0});
        run->didStart(*runner);
        // Drops the calls made so far, since the whole sequence of this one draw is compared
        // below.
        graphics->clearCalls();
        run->draw(*runner);
        std::vector<GraphicsCall::Kind> kinds;
        for (const auto& call : graphics->calls())  // the sheet is made a texture at its first bind
            if (call.kind != GraphicsCall::Kind::BindTexture && call.kind != GraphicsCall::Kind::CreateTexture)
                kinds.push_back(call.kind);
        using K = GraphicsCall::Kind;
        if (style == 0) {
            EXPECT_EQ(kinds, (std::vector<K>{K::DrawStrip}));
            continue;
        }
        // With no translation between the push and the rotation, the tilt turns about the scene's
        // origin and not about the runner. The pop has to follow the strip, or whatever is drawn
        // next would be tilted too.
        ASSERT_EQ(kinds, (std::vector<K>{K::PushMatrix, K::Rotate, K::DrawStrip, K::PopMatrix}));
        const auto rotate = graphics->callsOf(K::Rotate);
        // Five degrees about the z axis, which is a turn within the plane of the screen.
        EXPECT_EQ(rotate[0].args, (std::vector<float>{5, 0, 0, 1}));
        const auto strip = graphics->strips()[0];
        EXPECT_FALSE(mirrored(strip));  // never mirrored, even westwards
        // The strip is centred 0.05 to the right of the character at x = 1. This is the position
        // before the rotation, which the recorded strip does not include.
        EXPECT_NEAR(centreX(strip), 1.05f, 1e-5);
        EXPECT_EQ(strip.textureName, style == 28 ? "et_main.png" : "et_friend.png");
    }
    auto criminal = person(30, {1, 1});
    // The offset passed in moves the hit area: 0.1 - 0.075 = 0.025 across and 0.2 + 0.0399 =
    // 0.2399 up.
    auto run = Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestinationWithOffset(
        Behavior::West, 0.3f, 1, {}, {-5, 0}, {0.1f, 0.2f});
    EXPECT_NEAR(run->dTargetPos().x, 0.1f - 0.075f, 1e-6);
    EXPECT_NEAR(run->dTargetPos().y, 0.2f + 0.0399f, 1e-6);
    run->didStart(*criminal);
    auto strips = drawn(*run, *criminal);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "running_et_criminal.png");
    EXPECT_TRUE(mirrored(strips[0]));  // its sheet faces east
    // After the start the drawing offset is this style's own (0.04, -0.02) and not the one passed
    // in, so the strip is centred at 1 + 0.04.
    EXPECT_NEAR(centreX(strips[0]), 1.04f, 1e-5);
    EXPECT_EQ(run->offset(), (Point{0.04f, -0.02f}));
}

TEST_F(PanicRunTest, JumpCarriesTheRunsMomentumLandsAndLiesThereForGood) {
    struct Case {
        int32_t previous;  // None: nothing before, which counts as east
        int32_t dir;
        float firstStep;  // per 0.05 s at speed 1
    };
    // A jump that goes on the way the character already faced starts 1.4 times as fast, 0.07 a
    // step instead of 0.05. Against that direction there is no momentum to carry over.
    for (Case c : {Case{Behavior::West, Behavior::West, 0.07f}, Case{Behavior::None, Behavior::East, 0.07f},
                   Case{Behavior::East, Behavior::West, 0.05f}}) {
        SCOPED_TRACE(std::to_string(c.previous) + " -> " + std::to_string(c.dir));
        auto jumper = person(0);
        if (c.previous != Behavior::None) jumper->setPrevBehavior(facing(c.previous));
        const Point to{c.dir == Behavior::West ? -0.5f : 0.5f, 0};
        auto jump = Behavior_Jumping_Ground::atDirSizeSpeedDestination(c.dir, 0.3f, 1, to);
        jump->didStart(*jumper);
        float before = jumper->pos().x;
        step(*jump, *jumper);
        EXPECT_NEAR(std::fabs(jumper->pos().x - before), c.firstStep, 1e-5);
        // The faster phase lasts four frames of 0.0458333 s. Just beyond it, every case moves at
        // the plain 0.05.
        setGameTime(jump->startTime() + 0.1833333 + 0.001);
        before = jumper->pos().x;
        step(*jump, *jumper);
        EXPECT_NEAR(std::fabs(jumper->pos().x - before), 0.05f, 1e-5);
        // Forty steps could cover two units, four times the jump, so the character has certainly
        // landed by then, at most one step past the destination.
        for (int i = 0; i < 40; ++i) step(*jump, *jumper);
        const Point landed = jumper->pos();
        EXPECT_NEAR(std::fabs(landed.x), 0.5f, 0.05f + 1e-5f);
        for (int i = 0; i < 200; ++i) ASSERT_FALSE(step(*jump, *jumper));
        EXPECT_EQ(jumper->pos(), landed);
        // After landing the origin equals the destination. The path has no length any more, which
        // fits with the character lying still through the 200 further steps.
        EXPECT_EQ(jump->origin(), to);
    }
    auto jumper = person(0);
    auto jump = Behavior_Jumping_Ground::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {1, 0});
    // A duration is the one thing shown to end a jump. It is set before didStart and has to
    // survive the start.
    jump->setDuration(1);
    jump->didStart(*jumper);
    setGameTime(jump->startTime() + 1.01);
    EXPECT_TRUE(step(*jump, *jumper, 0));
    EXPECT_EQ(jump->name(), "jumpingGround");
    EXPECT_EQ(jump->type(), Behavior::kTypeJumpingGround);
    EXPECT_FALSE(jump->isRunning());
}

TEST_F(PanicRunTest, JumpGivesTheGroundDeathSoTheShotPersonLiesWhereItLanded) {
    auto jumper = person(0, {1, 0});
    auto jump = Behavior_Jumping_Ground::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {0.5f, 0});
    auto former = std::make_shared<Behavior_Death>();
    // The jump is put in place by hand as both script and current behaviour, so that die() below
    // finds it as what the character was doing.
    jumper->behaviorList() = {jump};
    jumper->setDeathBehavior(former);
    jumper->setCurBehavior(jump);
    jump->didStart(*jumper);
    const auto death = jumper->deathBehavior();
    EXPECT_NE(death, former);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Ground>(death));
    jump->didStart(*jumper);  // each start gives a new one
    // Because the earlier death is still held, a different pointer proves that a new object was
    // made.
    EXPECT_NE(jumper->deathBehavior(), death);
    // Thirty steps of 0.05 s are ample for the half unit, so the character is on the ground when
    // it is shot.
    for (int i = 0; i < 30; ++i) step(*jump, *jumper);
    jumper->die();
    EXPECT_FALSE(jumper->isAlive());
    EXPECT_EQ(jumper->curBehavior(), jumper->deathBehavior());
    // die() moves the jump to the previous behaviour, which leaves a record of the pose the
    // character was shot in.
    EXPECT_EQ(jumper->prevBehavior(), jump);
    // Drawn with the jump's sheet, mirrored westwards only.
    for (auto [dir, flip] : {std::pair{Behavior::West, true}, {Behavior::East, false}}) {
        jump->setDir(dir);
        auto strips = drawn(*jump, *jumper);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, "jumping_ground.png");
        EXPECT_EQ(mirrored(strips[0]), flip);
    }
}

}  // namespace
}  // namespace qm
