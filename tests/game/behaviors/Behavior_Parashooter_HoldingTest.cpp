/*
 * Follows a parachutist from the glide through the landing to the parachute it leaves behind, and
 * the separate death of one shot in mid-air. Behaviours are driven either directly, by didStart
 * and then applyToCharacterDtCurTime with a chosen step and clock, or through a level whose frames
 * run the script that Human builds, where entry 0 glides and entry 1 lands. Starting the landing
 * replaces the mid-air death with a backward fall, so the stage reached decides how a shot
 * character dies. Expected positions are worked out as speed times elapsed time along the line.
 */
#include "game/behaviors/Behavior_Parashooter_Holding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/behaviors/Behavior_Death_Parashooter.h"
#include "game/behaviors/Behavior_Death_Trampulim.h"
#include "game/behaviors/Behavior_Parashooter_Landing.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/props/UsedParashooter.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// Adds a ready-made parachutist to the shared scene, and two filters, because the draw list and
// the recorded strips mix the parachute with whatever else the level holds.
class ParachuteTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"paraquedas_holding", "paraquedas_pouso", "paraquedas_dying", "used_parashooter", "hurt",
                   "dying_fallback_ak47"});
    }
    // A parachutist facing south coming down from (0, 2) to (0, 0) at this speed, in the scene.
    std::shared_ptr<Human> parachutist(float speed, int32_t landsFacing = Behavior::West) {
        // There is no victim here. The landsFacing argument comes back later as the direction of
        // the fall armed on landing, which is why the default makes that fall face west.
        auto person = Human::parashooterFromToSpeedDirSizeVictimAtDirAndRunTo({0, 2}, {0, 0}, speed, Behavior::South,
                                                                               0.3f, nullptr, landsFacing, {2, 0});
        level->addCharacter(person);
        return person;
    }
    static size_t parachutesIn(const DrawList& list) {
        // The draw list holds objects of several types, so a parachute is recognised by its
        // dynamic type and not by its texture.
        return size_t(std::count_if(list.begin(), list.end(), [](const auto& member) {
            return std::dynamic_pointer_cast<props::UsedParashooter>(member) != nullptr;
        }));
    }
    // The strips drawn with a texture.
    std::vector<GraphicsCall> stripsOf(const std::vector<GraphicsCall>& strips, const std::string& texture) {
        // Textures are passed without their extension, as in useSheets, while the recorded strips
        // carry the ".png" name. The order of drawing is kept.
        std::vector<GraphicsCall> found;
        for (const auto& strip : strips)
            if (strip.textureName == texture + ".png") found.push_back(strip);
        return found;
    }
};

TEST_F(ParachuteTest, HoldingCarriesCharacterAndHitAreaDownTheLineAndEndsAtItsLength) {
    // Placed well off the line, so that finding it at (0, 2) after didStart shows that the start
    // itself moves the character to the origin.
    auto character = person(1, {5, 5});
    auto hold = Behavior_Parashooter_Holding::atDirSizeSpeedOriginDestination(Behavior::South, 0.3f, 0.5f, {0, 2},
                                                                              {0, 0});
    EXPECT_NEAR(hold->dTargetPos().x, 0.054f, 1e-6);
    EXPECT_NEAR(hold->dTargetPos().y, -0.0486f, 1e-6);
    hold->didStart(*character);
    EXPECT_EQ(character->pos(), (Point{0, 2}));
    const Point target0 = character->mainTarget()->getPos();
    EXPECT_NEAR(target0.y, 2 - 0.0486f, 1e-6);
    // Each step covers 0.5 * 0.1 = 0.05 units, so ten of them bring y from 2 to 1.5. The clock
    // argument stays at 0 throughout: progress comes from the step length alone.
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(hold->applyToCharacterDtCurTime(*character, 0.1, 0));
    EXPECT_NEAR(character->pos().y, 1.5f, 1e-5);
    EXPECT_NEAR(character->mainTarget()->getPos().y - target0.y, -0.5f, 1e-5);
    int steps = 10;
    while (!hold->applyToCharacterDtCurTime(*character, 0.1, 0) && steps < 100) ++steps;
    // The step after the one that covered the two units, at most one step past the end.
    EXPECT_GE(steps, 40);
    // Here steps counts the calls that returned false. Two units take 40 steps of 0.05; a 41st is
    // allowed because rounding may leave the fortieth just short of the end.
    EXPECT_LE(steps, 41);
    EXPECT_LE(character->pos().y, 1e-5f);
    EXPECT_GE(character->pos().y, -0.05f - 1e-5f);
}

TEST_F(ParachuteTest, HoldingWithStartOnItsEndEndsOnlyByItsDuration) {
    auto character = person(1);
    // Origin and destination coincide, so the line has neither length nor direction. Arrival must
    // not be reported at once, and the position must stay exactly equal, which a NaN from dividing
    // by the length would break.
    auto hold = Behavior_Parashooter_Holding::atDirSizeSpeedOriginDestination(Behavior::South, 0.3f, 0.5f, {1, 1},
                                                                              {1, 1});
    hold->didStart(*character);
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(hold->applyToCharacterDtCurTime(*character, 0.1, 50));
    EXPECT_EQ(character->pos(), (Point{1, 1}));
    hold->setDuration(2);
    EXPECT_TRUE(hold->applyToCharacterDtCurTime(*character, 0.1, hold->startTime() + 2.01));
}

TEST_F(ParachuteTest, RandomPhaseStartsOneOfTheFirst25FramesOfTheCycle) {
    std::set<double> starts;
    // The phases are looked up by exact value, so randomPhase must return precisely what
    // timePassedForFrame gives for one of the frames 0 to 24, the last being 24 * 0.0458333 = 1.1
    // s.
    for (int n = 0; n < 25; ++n) starts.insert(Behavior_Parashooter_Holding::timePassedForFrame(n));
    EXPECT_EQ(Behavior_Parashooter_Holding::timePassedForFrame(0), 0);
    EXPECT_NEAR(Behavior_Parashooter_Holding::timePassedForFrame(24), 24 * 0.0458333, 1e-5);
    std::set<double> seen;
    for (int i = 0; i < 100; ++i) {
        const double phase = Behavior_Parashooter_Holding::randomPhase();
        EXPECT_TRUE(starts.count(phase)) << phase;
        seen.insert(phase);
    }
    // A hundred draws from 25 values give far more than 10 different ones unless the phase is
    // stuck or badly skewed, so the bound is loose enough not to fail by chance.
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(ParachuteTest, ParachutistGlidesLandsLeavesOneParachuteBehindAllAndSwapsItsDeath) {
    // A second character is already in the draw list, so that a parachute found at index 0 has
    // really been put ahead of the others.
    auto other = person(0, {1, 0});
    level->addCharacter(other);
    auto jumper = parachutist(0.77f);
    const auto& script = jumper->behaviorList();
    ASSERT_EQ(script.size(), 4u);
    auto landing = std::dynamic_pointer_cast<Behavior_Parashooter_Landing>(script[1]);
    ASSERT_TRUE(landing);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Parashooter>(jumper->deathBehavior()));

    frames(60);  // one second of the two-unit descent: still gliding, drawn under the canopy
    EXPECT_EQ(jumper->curBehavior(), script[0]);
    EXPECT_NEAR(jumper->pos().y, 2 - 0.77f, 0.02f);
    const auto canopy = stripsOf(drawn(*jumper->curBehavior(), *jumper), "paraquedas_holding");
    ASSERT_EQ(canopy.size(), 1u);
    EXPECT_TRUE(mirrored(canopy[0]));
    EXPECT_NEAR(width(canopy[0]), 1.8f * 0.3f, 1e-5);

    // Down after about another 1.6 s: the landing has started and armed an ordinary backward fall.
    int more = 0;
    for (; jumper->curBehavior() == script[0] && more < 200; ++more) frames(1);
    // The whole descent takes 2 / 0.77 = 2.6 s, about 156 frames at 60 a second. With 60 already
    // run, 96 remain, give or take the frames on which arrival is noticed and the script moves on.
    EXPECT_NEAR(more, 96, 3);
    ASSERT_EQ(jumper->curBehavior(), script[1]);
    auto death = jumper->deathBehavior();
    ASSERT_TRUE(death);
    EXPECT_EQ(death->name(), "dead");
    EXPECT_EQ(std::dynamic_pointer_cast<Behavior_Death>(death)->mode(), Behavior_Death::kModeFallback);
    EXPECT_EQ(death->dir(), Behavior::West);
    // The parachute is left when the landing ends, not when it starts, so none may be in the list
    // yet.
    EXPECT_EQ(parachutesIn(level->drawList()), 0u);

    const double landed = landing->startTime();
    setGameTime(landed + 0.9);  // the landing is still playing
    EXPECT_EQ(jumper->curBehavior(), script[1]);
    EXPECT_FALSE(landing->animationFinished);
    // Ten frames take the clock from 0.9 s to about 1.07 s after touchdown, so the landing has to
    // end inside that window and hand over to the next entry of the script.
    for (int i = 0; i < 10; ++i) frames(1);
    EXPECT_TRUE(landing->usedParashooter);
    EXPECT_NE(jumper->curBehavior(), script[1]);
    ASSERT_EQ(parachutesIn(level->drawList()), 1u);
    auto parachute = std::dynamic_pointer_cast<props::UsedParashooter>(level->drawList()[0]);
    ASSERT_TRUE(parachute);
    const Point p = jumper->pos();
    // At size 0.3 the parachute lies 0.138 to the left of the character and 0.186 below it, and
    // its own size is 0.9 of the character's.
    EXPECT_NEAR(parachute->getPos().x, p.x - 0.4608f * 0.3f, 1e-5);
    EXPECT_NEAR(parachute->getPos().y, p.y - 0.6192f * 0.3f, 1e-5);
    EXPECT_NEAR(parachute->size(), 0.27f, 1e-6);
    // The landing does not leave a second one if it ever comes round again.
    landing->didStart(*jumper);
    EXPECT_FALSE(landing->applyToCharacterDtCurTime(*jumper, kFrame, GameLogic::getGameTime()));
    EXPECT_EQ(parachutesIn(level->drawList()), 1u);
}

TEST_F(ParachuteTest, LandingArmsAFallWithTheOffsetOfItsDyingDirection) {
    struct Case {
        int32_t dying;
        Point offset;
    };
    // As fractions of the size 0.3, the west fall is shifted by 0.4 and -0.45 and the east one by
    // -0.05 and -0.45. North stands for a direction without an offset of its own: it still arms
    // the fall, unshifted.
    for (Case c : {Case{Behavior::West, {0.12f, -0.135f}}, Case{Behavior::East, {-0.015f, -0.135f}},
                   Case{Behavior::North, {0, 0}}}) {
        auto character = person(1, {0, 0}, 0.3f);
        character->setDeathBehavior(std::make_shared<Behavior_Death_Parashooter>());
        auto landing = Behavior_Parashooter_Landing::atDirSizeDyingAtDir(Behavior::South, 0.3f, c.dying);
        landing->didStart(*character);
        auto death = std::dynamic_pointer_cast<Behavior_Death>(character->deathBehavior());
        ASSERT_TRUE(death);
        EXPECT_EQ(death->name(), "dead") << c.dying;
        EXPECT_EQ(death->mode(), Behavior_Death::kModeFallback);
        EXPECT_EQ(death->dir(), c.dying);
        EXPECT_NEAR(death->offset().x, c.offset.x, 1e-6) << c.dying;
        EXPECT_NEAR(death->offset().y, c.offset.y, 1e-6) << c.dying;
    }
}

TEST_F(ParachuteTest, LandingFacingAnotherWayIsNeverDrawnAndNeverEnds) {
    auto character = person(1);
    auto landing = Behavior_Parashooter_Landing::atDirSizeDyingAtDir(Behavior::East, 0.3f, Behavior::West);
    landing->didStart(*character);
    // Five seconds is far beyond the length of the south landing, so a false result here means
    // that this landing does not end, not that it is still playing.
    setGameTime(landing->startTime() + 5);
    EXPECT_TRUE(drawn(*landing, *character).empty());
    EXPECT_FALSE(landing->applyToCharacterDtCurTime(*character, kFrame, GameLogic::getGameTime()));
    EXPECT_EQ(parachutesIn(level->drawList()), 0u);
}

TEST_F(ParachuteTest, ShotInTheAirTheBodyDriftsOnDownTheLineAndFadesOut) {
    auto jumper = parachutist(0.3f);
    frames(30);
    const Point hit = jumper->pos();
    jumper->die();
    ASSERT_FALSE(jumper->isAlive());
    const Point target = jumper->mainTarget()->getPos();
    const double shot = GameLogic::getGameTime();
    struct Case {
        double after;
        float alpha, tolerance;
    };
    // The body stays opaque for one second and fades over the next, so 1.5 s gives half alpha. The
    // tolerance there covers the frame grid, as one frame of 1/60 s changes alpha by about 0.017.
    for (Case c : {Case{0.5, 1, 0}, Case{1.0, 1, 0}, Case{1.5, 0.5f, 0.03f}, Case{2.05, 0, 0}, Case{3, 0, 0}}) {
        while (GameLogic::getGameTime() < shot + c.after - 1e-9) frames(1);
        graphics->clearCalls();
        jumper->draw();
        const auto body = stripsOf(graphics->strips(), "paraquedas_dying");
        ASSERT_EQ(body.size(), 1u) << c.after;
        EXPECT_NEAR(body[0].color.a, c.alpha, c.tolerance) << c.after;
        EXPECT_TRUE(mirrored(body[0]));
        // The drift is compared with the clock actually reached, since frames rarely end exactly
        // on c.after.
        const double drifted = GameLogic::getGameTime() - shot;
        EXPECT_NEAR(jumper->pos().x, hit.x, 1e-6);
        EXPECT_NEAR(hit.y - jumper->pos().y, 0.3 * drifted, 0.01) << c.after;
    }
    // Only the body drifts: the hit area stays where it was once the character had died.
    EXPECT_EQ(jumper->mainTarget()->getPos(), target);
    graphics->clearCalls();
    frames(1);  // whatever is drawn next is opaque again
    for (const auto& strip : graphics->strips()) {
        if (strip.textureName == "paraquedas_dying.png") continue;
        EXPECT_EQ(strip.color.a, 1) << strip.textureName;
    }
}

TEST_F(ParachuteTest, DriftGoesOnPastTheLandingPoint) {
    Behavior_Death_Parashooter death;
    death.initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(Behavior::South, 0.3f, 1, {0, 2}, {0, 0}, 1, 1);
    auto character = person(1, {0, 0.1f});
    // Ten steps of 0.1 at speed 1 take y from 0.1 to -0.9, straight through the destination at 0.
    // The death neither stops nor reports an end there.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(death.applyToCharacterDtCurTime(*character, 0.1, 100));
    EXPECT_NEAR(character->pos().y, -0.9f, 1e-5);
    EXPECT_EQ(character->pos().x, 0);
}

TEST_F(ParachuteTest, DriftOfADeathWhoseLineHasNoLengthStaysPut) {
    Behavior_Death_Parashooter parachute;
    parachute.initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(Behavior::South, 0.3f, 0.3f, {1, 1}, {1, 1},
                                                                        1, 1);
    Behavior_Death_Trampulim trampoline;
    trampoline.initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(Behavior::South, 0.3f, 0.3f, {1, 1}, {1, 1},
                                                                         1, 10);
    // The cast gives both list elements one type, without which the loop's initializer list could
    // not be deduced.
    for (Behavior_Death_Parashooter* death : {&parachute, static_cast<Behavior_Death_Parashooter*>(&trampoline)}) {
        // Stands away from the point (1, 1) that both deaths were given, so a jump to it would
        // show up as well as a drift.
        auto character = person(1, {0.5f, 0.5f});
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(death->applyToCharacterDtCurTime(*character, 0.1, 100));
        EXPECT_EQ(character->pos(), (Point{0.5f, 0.5f}));
        EXPECT_FALSE(death->shouldSpillBloodGround());
    }
}

}  // namespace
}  // namespace qm
