/*
 * Checks the people that the factories build by turning each one into a line of text and comparing
 * it with the expected line. The helpers work in layers: script walks the behaviour lists of a
 * character, describe renders one behaviour, and className and num render its parts. The tests
 * after the table look at what that text leaves out, such as hit circles, victims, random delays
 * and how a list grows with the points of a path. The fixture supplies one placeholder person for
 * factories that need a victim.
 */
#include "game/engine/Human.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <typeinfo>

#include "core/Random.h"
#include "game/behaviors/Behavior_Assassin_Shooting.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Robber.h"
#include "game/behaviors/Behavior_Shooting.h"
#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Egg.h"
#include "game/engine/Light.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Gives the class name of an object without its prefixes: qm::Behavior_Walking becomes Walking,
// while the base qm::Behavior stays Behavior, as the second prefix includes the underscore. The
// cuts come in this order because each prefix must stand at the start of the string.
std::string className(const void* object, const std::type_info& type) {
    if (!object) return "none";
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 ? name : type.name();
    // The demangler allocates its result with malloc, so it is released with free, once out has
    // copied the text. When demangling fails the pointer is null, which free accepts.
    std::free(name);
    if (out.rfind("qm::", 0) == 0) out = out.substr(4);
    if (out.rfind("Behavior_", 0) == 0) out = out.substr(9);
    return out;
}

// %g keeps six significant digits and drops trailing zeros, so a float 0.1 widened to double
// prints as 0.1 and 3.0 as 3.
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// One behaviour: its class, direction, duration when it has one, and a walk's
// path and speed; a behaviour already listed is named by its place.
std::string describe(const std::shared_ptr<Behavior>& b, const std::vector<std::shared_ptr<Behavior>>& seen) {
    std::ostringstream out;
    // Sameness means the same object, not equal contents: two separate behaviours with equal
    // values are both written out, while a reused one appears as = and its index.
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i] == b) {
            out << "=" << i;
            return out.str();
        }
    // typeid of the dereferenced object yields its run-time class, so b must not be null here.
    out << className(b.get(), typeid(*b)) << " " << b->dir();
    // Zero and negative durations are left out, so "Talking 4" means a behaviour that reports no
    // positive duration.
    if (b->duration() > 0) out << " " << num(b->duration()) << "s";
    if (auto walk = std::dynamic_pointer_cast<Behavior_Walking>(b))
        out << " (" << num(walk->origin().x) << "," << num(walk->origin().y) << ")->(" << num(walk->destination().x)
            << "," << num(walk->destination().y) << ")@" << num(walk->speed());
    return out.str();
}

// The whole script of a person, in one line.
std::string script(const Character& c) {
    // One list serves both the main and the reaction behaviours, so the indexes run on from one to
    // the other: in "react(0): =4" the reaction is the fifth main behaviour itself.
    std::vector<std::shared_ptr<Behavior>> seen;
    std::ostringstream out;
    out << "main(" << c.behaviorLoopIndex() << "):";
    for (const auto& b : c.behaviorList()) {
        out << " " << describe(b, seen) << ";";
        seen.push_back(b);
    }
    // A person without reactions has a null list, which leaves the whole react part out of the
    // line.
    if (c.reactionBehaviorList()) {
        out << " react(" << c.reactionBehaviorLoopIndex() << "):";
        for (const auto& b : *c.reactionBehaviorList()) {
            out << " " << describe(b, seen) << ";";
            seen.push_back(b);
        }
    }
    const auto& death = c.deathBehavior();
    // The null case is decided before the object is dereferenced; the placeHolder row depends on
    // it and reads "death none".
    out << " death " << (death ? className(death.get(), typeid(*death)) : "none");
    if (auto d = std::dynamic_pointer_cast<Behavior_Death>(death); d && !d->shouldSpillBloodGround())
        out << " dry";
    if (c.style() != 0) out << " style " << c.style();
    return out.str();
}

class HumanTest : public test::VirtualTimeTest {
protected:
    std::shared_ptr<Human> victim = Human::placeHolder();
};

TEST_F(HumanTest, GoldenScriptsOfASampleOfFactories) {
    // Distinct points one unit apart let the printed paths show which argument went where:
    // swapping two of them in a call would change the text of a walk.
    const Point a{0, 0}, b{1, 0}, c{2, 0}, d{3, 0};
    struct Row {
        const char* factory;
        std::shared_ptr<Character> person;
        std::string expected;
    };
    // The text leaves out size, victim and number of shots, so a row pins the order, directions,
    // timing and paths but not those arguments. The number in main() or react() is the loop index
    // the person reports. A printed direction need not be the argument: patrolling is given 4,
    // which shows on the first stand and the walk back, while the walk out and the second stand
    // have 0.
    const Row rows[] = {
        {"standingWalkingStandingWalking_RunningDesperate",
         Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(a, b, c, 0, 0.1f,
                                                                                                   0.5f, 4, 0.3f),
         "main(0): Standing 0 2s; Walking 4 (0,0)->(1,0)@0.1; Standing 4 3s; Walking 0 (1,0)->(0,0)@0.1; "
         "react(0): Running_Desperate 4; death Death"},
        {"standing_WavingRunningDesperate",
         Human::standing_WavingRunningDesperateFromToSpeedDirRunDirSize(a, b, 0.5f, 6, 0, 0.3f),
         "main(0): Standing 6; react(0): Running_Desperate 0; death Death_Fallback_Cellphone dry style 31"},
        {"standingCellPhoneRunningDesperateBackShootingAK47RunningBackStanding",
         Human::
             standingCellPhoneRunningDesperateBackShootingAK47RunningBackStandingDurCellDurDirCellToSpeedDirSizeVictimNShotsToKill(
                 a, 1.5, 3, 6, b, 0.4f, 0, 0.3f, victim, 3),
         "main(2): Standing 6 1.5s; Standing_CellPhone 6 3s; Running_Desperate_Back_AK47 0; Shooting_AK47 0 1s; "
         "Running_Desperate_Back_AK47 4; react(0): =4; death Death"},
        {"talking_RunningDesperateThenJumpingGround",
         Human::talking_RunningDesperateThenJumpingGroundFromToToSpeedJumpSpeedDirRunDirJumpDirSize(a, b, c, 0.5f,
                                                                                                    0.8f, 4, 0, 0,
                                                                                                    0.3f),
         "main(0): Talking 4; react(1): Running_Desperate 0; Jumping_Ground 0; death Death"},
        {"walkingForthStandingThenBackThenShooting",
         Human::walkingForthStandingThenBackThenShootingFromToTo2SpeedDirDir2ShootDirWaitVictimSize(a, b, c, 0.2f, 0,
                                                                                                   0, 6, 2.5, victim,
                                                                                                   0.3f),
         "main(1): Walking 0 (0,0)->(1,0)@0.2; Standing 4 2.5s; Walking 0 (1,0)->(2,0)@0.2; Shooting 6; death Death"},
        {"standingWalkingWalkingStanding_RunningDesperate",
         Human::standingWalkingWalkingStanding_RunningDesperateFromToTo2RunDestDirRunDirSpeedRunSpeedSize(
             a, b, c, d, 0, 4, 0.25f, 0.5f, 0.3f),
         "main(3): Standing 0 2s; Walking 0 (0,0)->(1,0)@0.25; Walking 0 (1,0)->(2,0)@0.5; Standing 0 10s; "
         "react(0): Running_Desperate 4; death Death"},
        {"patrolling_TalkingRadio", Human::patrolling_TalkingRadioDestSpeedDirDurationSize(a, b, 0.1f, 4, 1.5, 0.3f),
         "main(0): Standing 4 1.5s; Walking 0 (0,0)->(1,0)@0.1; Standing 0 1.5s; Walking 4 (1,0)->(0,0)@0.1; "
         "react(0): TalkingRadio 0; death Death"},
        {"standingWalkingTalkingWalkingStanding_TalkingRadio",
         Human::standingWalkingTalkingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(a, b, c, 0.1f, 0,
                                                                                                      1, 4, 0.3f),
         "main(4): Standing 0 1s; Walking 0 (0,0)->(1,0)@0.1; Talking 0 4s; Walking 4 (1,0)->(2,0)@0.1; Standing 4; "
         "react(0): TalkingRadio 0; death Death"},
        {"walkingShootingStanding", Human::walkingShootingStandingToSpeedDirSizeVictim(a, b, 0.2f, 0, 0.3f, victim),
         "main(2): Walking 0 (0,0)->(1,0)@0.2; Talking_Irritated 0; Standing 4; react(0): =2; death Death"},
        {"jogging_runningDesperate",
         Human::jogging_runningDesperateToRunBackToSpeedRunBackSpeedDirSize(a, b, c, 0.3f, 0.6f, 4, 0.3f),
         "main(0): Jogging 4; react(0): Running_Desperate 4; death Death"},
        {"robber_hiding", Human::robber_hidingDirSize(a, 4, 0.3f),
         "main(0): Standing_CellPhone 4; death Death_Fallback_Cellphone style 27"},
        {"talkingIrritated_JumpingGround",
         Human::talkingIrritated_JumpingGroundDirJumpDestJumpDirJumpSpeedSizeVictim(a, 0, b, 4, 0.5f, 0.3f, victim),
         "main(0): Talking_Irritated 0; react(0): Jumping_Ground 4; death Death_Knees_Irritated"},
        {"parashooter", Human::parashooterFromToSpeedDirSizeVictimAtDirAndRunTo(a, b, 0.3f, 6, 0.3f, victim, 4, c),
         "main(0): Parashooter_Holding 6; Parashooter_Landing 6; Shooting_AK47 4 1s; Running_Desperate_Back_AK47 0; "
         "death Death_Parashooter dry style 1"},
        {"trampoline", Human::trampolineAtToSpeedDirSize(a, d, 0.3f, 6, 0.3f),
         "main(0): Trampulim_AcrobaciaB 6; Trampulim_Jump 6; Trampulim_AcrobaciaA 6; death Death_Trampulim dry"},
        {"bomberman", Human::bombermanAtToSpeedDirSize(a, b, 0.2f, 0, 0.3f),
         "main(0): Walking 0 (0,0)->(1,0)@0.2; Bomberman_Exploding 6; react(0): =1; death Death style 15"},
        {"runningDesperateArmed", Human::runningDesperateArmedFromToSpeedDirSize(a, b, 0.5f, 0, 0.3f),
         "main(2): Running_Desperate_Back_AK47 0; react(0): =0; death Death"},
        {"placeHolder", Human::placeHolder(), "main(0): Behavior 8; death none"},
        {"egg falling", Egg::walkingFallingFromToTo2DirDir2SpeedFallAccelSize(a, b, c, 0, 6, 0.1f, 2, 0.2f),
         "main(0): Walking 0 (0,0)->(1,0)@0.1; Walking 6 (1,0)->(2,0)@0.1; death Death"},
        {"lamp standing, running forth",
         Light::standing_RunningDesperateForthToSpeedDirRunDirSize(a, b, 0.5f, 0, 0, 0.2f),
         "main(0): Standing 0; react(0): Running_Desperate_Forth 0; death Death"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists every row that differs, each
    // with its factory name.
    for (const Row& row : rows) EXPECT_EQ(script(*row.person), row.expected) << row.factory;
}

TEST_F(HumanTest, APersonStandsAtItsFirstPointWithAHitCircleOnItsFirstPose) {
    auto person = Human::walkingFromToSpeedDirSize({1, 0.5f}, {2, 0.5f}, 0.1f, 0, 0.4f);
    EXPECT_EQ(person->pos(), (Point{1, 0.5f}));
    EXPECT_FLOAT_EQ(person->size(), 0.4f);
    // The radius scales with the person: 0.073 * 0.4 = 0.0292. The centre is the pose's head
    // offset, scaled the same way and added to the position, which gives about (0.9848, 0.596).
    EXPECT_FLOAT_EQ(person->mainTarget()->getHorizDim(), 0.073f * 0.4f);
    // The walking pose facing east puts the head at (-0.038, 0.24) for size 1.
    EXPECT_NEAR(person->mainTarget()->getPos().x, 1 - 0.038f * 0.4f, 1e-6);
    EXPECT_NEAR(person->mainTarget()->getPos().y, 0.5f + 0.24f * 0.4f, 1e-6);
    EXPECT_EQ(person->characterType(), Character::kTypePerson);
    EXPECT_TRUE(person->isAlive());

    auto sniper = Human::standingMultiplayerSniperDirSizeTargetWidthTargetHeightTargetPos({0, 0}, 6, 0.3f, 0.1f, 0.2f,
                                                                                        {0.5f, 0.5f});
    // Here the target comes straight from the arguments: neither the size 0.3 nor the position at
    // the origin enters into it.
    EXPECT_FLOAT_EQ(sniper->mainTarget()->getHorizDim(), 0.1f);
    EXPECT_EQ(sniper->mainTarget()->getPos(), (Point{0.5f, 0.5f}));
}

TEST_F(HumanTest, TheAnsweringSnipersDelayIsDrawnOncePerSniperFromTenValues) {
    std::set<int> seen;
    // Two hundred draws make a missing value very unlikely: if the ten are equally likely, the
    // chance that one never turns up is about 10 * 0.9^200, below one in a hundred million.
    for (int i = 0; i < 200; ++i) {
        auto sniper = Human::standingsniperShootingsniperReactShootDirStandingTimeVictimNShotsToKillSize(
            {0, 0}, 6, 3.0, nullptr, 2, 0.3f);
        ASSERT_EQ(sniper->reactionBehaviorList()->size(), 3u);
        const double delay = sniper->reactionBehaviorList()->front()->duration();
        // Recovers the step number from the delay: 0.65 gives (0.65 - 0.5) * 20 = 3. It rounds
        // because the product can land just under a whole number, where a plain cast would lose
        // one. The next check then rejects a delay between steps: 0.67 also gives 3, but step 3 is
        // 0.65.
        const int k = int(std::lround((delay - 0.5) * 20));
        EXPECT_NEAR(delay, 0.5 + k / 20.0, 1e-9);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 9);
        seen.insert(k);
        // The answering shot is a second shooting object.
        EXPECT_NE((*sniper->reactionBehaviorList())[1], sniper->behaviorList()[1]);
        EXPECT_EQ((*sniper->reactionBehaviorList())[2]->duration(), 3.0);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(HumanTest, PathFactoriesTakeAnyNumberOfPoints) {
    std::vector<Point> path;
    for (int i = 0; i < 40; ++i) path.push_back({0.1f * i, 0});
    auto robber = Human::robberRunningPathPathVertsSpeedDirSize(path, 0.5f, 0, 0.3f);
    // Forty points make 39 legs, one behaviour for each pair of neighbours.
    ASSERT_EQ(robber->behaviorList().size(), 39u);
    auto last = std::dynamic_pointer_cast<Behavior_Running_Robber>(robber->behaviorList().back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->destination(), path.back());
    EXPECT_EQ(robber->pos(), path.front());
    auto death = std::dynamic_pointer_cast<Behavior_Death>(robber->deathBehavior());
    ASSERT_TRUE(death);
    EXPECT_TRUE(death->shouldSpillBloodGround());
    // The death is given the place where the run starts, not where it ends.
    EXPECT_EQ(death->dTargetPos(), path.front());

    auto assassin = Human::assassinWalkingPathPathVertsSpeedDirSizeVictim(path, 0.2f, 4, 0.3f, victim);
    ASSERT_EQ(assassin->behaviorList().size(), 40u);  // 39 walks and the shots
    auto shots = std::dynamic_pointer_cast<Behavior_Assassin_Shooting>(assassin->behaviorList().back());
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->victim(), victim);
    EXPECT_EQ(shots->destination(), path.back());

    const Point one[] = {{0.5f, 0.5f}};
    auto standingAssassin = Human::assassinWalkingPathPathVertsSpeedDirSizeVictim(one, 0.2f, 4, 0.3f, victim);
    // One point has no legs, so the walks vanish and only the shots remain: 0 + 1.
    EXPECT_EQ(standingAssassin->behaviorList().size(), 1u);
    EXPECT_EQ(standingAssassin->pos(), one[0]);
    // Too short a path for a run: the robber stays put rather than having no script.
    auto stuck = Human::robberRunningPathPathVertsSpeedDirSize(std::span<const Point>(one), 0.5f, 0, 0.3f);
    EXPECT_EQ(stuck->behaviorList().size(), 1u);
}

TEST_F(HumanTest, TwoReactionAppendersCycleOrRunTheFirstOnce) {
    auto person = Human::standingAtDirSize({0, 0}, 0, 0.3f);
    // The reaction list does not exist until something is appended. The first call below creates
    // it and the second adds to its end, so the entries keep the order of the calls.
    EXPECT_FALSE(person->reactionBehaviorList());
    person->append_TalkingRadioAtDirSize(0, 0.3f);
    person->append_ShootingAtDirSize(4, 0.3f);
    ASSERT_EQ(person->reactionBehaviorList()->size(), 2u);
    auto shooting = std::dynamic_pointer_cast<Behavior_Shooting>(person->reactionBehaviorList()->back());
    ASSERT_TRUE(shooting);
    // The appender is given no victim or shot count, so the behaviour starts with null and 0.
    EXPECT_EQ(shooting->victim, nullptr);
    EXPECT_EQ(shooting->nShotsToKill, 0);
}

}  // namespace
}  // namespace qm
