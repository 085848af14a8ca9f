// The exclamation mark of an alarmed person, the alert pose and looking around.
#include "game/behaviors/Behavior_exclamate.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Alert.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Looking_Around.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// Adds to the scene a living person with a current pose and a death, plus a way to draw the mark
// alone and see the colour state it leaves behind.
class AlarmTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"exclamation", "alert_cap", "alert_police", "alert_sunglasses", "hurt"});
    }
    // A person standing facing dir, who can be killed.
    std::shared_ptr<Character> standing(int32_t dir, Point pos = {1, 1}, float size = 0.4f) {
        auto c = person(0, pos, size);
        auto stand = Behavior_Standing::atDirSize(dir, size);
        // The pose is both the script and the current behavior. The mark reads the person's
        // direction from it, and the death set below lets a test call die().
        c->behaviorList() = {stand};
        c->setCurBehavior(stand);
        c->setDeathBehavior(std::make_shared<Behavior_Death>());
        return c;
    }
    // The colour of the last strip drawn and the colour left set afterwards.
    struct Drawn {
        std::vector<GraphicsCall> strips;
        Color used, left;
    };
    // Clearing before and after keeps strips from other drawing out of the result. With no strip
    // or no colour call, the matching field keeps its default value.
    Drawn draw(Behavior& mark, Character& c) {
        graphics->clearCalls();
        mark.draw(c);
        Drawn d{graphics->strips(), {}, {}};
        if (!d.strips.empty()) d.used = d.strips.back().color;
        auto colours = graphics->callsOf(GraphicsCall::Kind::Color);
        if (!colours.empty()) d.left = colours.back().color;
        graphics->clearCalls();
        return d;
    }
};

TEST_F(AlarmTest, MarkPopsUpStaysOpaqueForASecondAndFadesOverTwo) {
    const float s = 0.4f;
    auto guy = standing(Behavior::East, {1, 1}, s);
    setGameTime(2);
    Behavior_exclamate mark;
    mark.init();
    mark.didStart(*guy);
    EXPECT_EQ(timesPlayed("alerta"), 1);
    EXPECT_EQ(mark.dir(), Behavior::East);
    struct Case {
        // The width grows evenly over the first 0.15 s: half the time, 0.075, gives half the
        // width, 0.3 times the size. From 1 s on, alpha falls as 1 - (t - 1) / 2, so 2.5 s gives
        // 0.25.
        double t;
        float width;  // times the size
        float alpha;
    };
    for (Case c : {Case{0.075, 0.3f, 1}, Case{0.15, 0.6f, 1}, Case{1, 0.6f, 1}, Case{2, 0.6f, 0.5f},
                   Case{2.5, 0.6f, 0.25f}, Case{3, 0.6f, 0}, Case{10, 0.6f, 0}}) {
        setGameTime(mark.startTime() + c.t);
        // The mark does not end by itself. Even at 10 s a step reports false and a fully
        // transparent strip is still drawn.
        EXPECT_FALSE(mark.applyToCharacterDtCurTime(*guy, kFrame, mark.startTime() + c.t));
        auto d = draw(mark, *guy);
        ASSERT_EQ(d.strips.size(), 1u) << c.t;
        EXPECT_EQ(d.strips[0].textureName, "exclamation.png");
        EXPECT_TRUE(isFrame(d.strips[0], "tc_exclamation_04"));
        EXPECT_NEAR(width(d.strips[0]), c.width * s, 1e-5) << c.t;
        EXPECT_NEAR(d.used.a, c.alpha, 1e-5) << c.t;
        EXPECT_NEAR(d.used.r, c.alpha, 1e-5) << c.t;  // white at that opacity, premultiplied
        // The mark has to put opaque white back after drawing, otherwise whatever is drawn next
        // would fade with it.
        EXPECT_EQ(d.left, (Color{1, 1, 1, 1}));
        EXPECT_EQ(d.strips[0].blend, BlendMode::Premultiplied);
    }
    // The curves can be asked directly, without a character or a clock, which covers the very
    // start, where the width is 0.
    EXPECT_NEAR(Behavior_exclamate::widthAt(0, s), 0, 1e-6);
    EXPECT_NEAR(Behavior_exclamate::alphaAt(0.5), 1, 1e-6);
    // Stepping and drawing never sound the alarm again; the hit area never moves.
    const Point target = guy->mainTarget()->getPos();
    setGameTime(mark.startTime() + 11);
    mark.applyToCharacterDtCurTime(*guy, kFrame, GameLogic::getGameTime());
    EXPECT_EQ(timesPlayed("alerta"), 1);
    EXPECT_EQ(guy->mainTarget()->getPos(), target);
}

TEST_F(AlarmTest, EachReactionSoundsTheAlarmOnce) {
    auto guy = standing(Behavior::East, {1, 1}, 0.4f);
    guy->setShouldExclamate(true);
    guy->react();
    EXPECT_EQ(timesPlayed("alerta"), 1);
    // The clock moves on between the two calls, so they count as separate reactions, and each
    // plays the sound once.
    setGameTime(5);
    guy->react();
    EXPECT_EQ(timesPlayed("alerta"), 2);
}

TEST_F(AlarmTest, MarkTurnsWithTheCharacterAndHidesOnceItIsDead) {
    const float s = 0.4f;
    auto guy = standing(Behavior::East, {1, 1}, s);
    Behavior_exclamate mark;
    mark.init();
    mark.didStart(*guy);
    setGameTime(0.5);
    auto east = draw(mark, *guy);
    // The mark sits 0.15 sizes behind the person: 1 - 0.15 * 0.4 = 0.94 facing east and 1.06
    // facing west.
    EXPECT_NEAR(centreX(east.strips[0]), 1 - 0.15f * s, 1e-5);
    EXPECT_FALSE(mirrored(east.strips[0]));
    guy->curBehavior()->setDir(Behavior::West);
    // The mark takes over the person's new direction in its step, so a step comes between the turn
    // and the drawing.
    mark.applyToCharacterDtCurTime(*guy, kFrame, 0.5);
    EXPECT_EQ(mark.dir(), Behavior::West);
    auto west = draw(mark, *guy);
    EXPECT_NEAR(centreX(west.strips[0]), 1 + 0.15f * s, 1e-5);
    EXPECT_TRUE(mirrored(west.strips[0]));
    guy->curBehavior()->setDir(Behavior::South);
    mark.applyToCharacterDtCurTime(*guy, kFrame, 0.5);
    auto south = draw(mark, *guy);
    EXPECT_NEAR(centreX(south.strips[0]), 1, 1e-5);
    // Facing south the mark is centred on the person, yet it is mirrored just as it is for west.
    EXPECT_TRUE(mirrored(south.strips[0]));
    guy->die();
    EXPECT_TRUE(draw(mark, *guy).strips.empty());
}

TEST_F(AlarmTest, AlertFacesTheViewerWithItsStylesSheet) {
    struct Case {
        int32_t style;
        const char* texture;
    };
    // A style without a sheet draws with the one bound last.
    for (Case c : {Case{0, "alert_cap.png"}, Case{5, "alert_cap.png"}, Case{7, "alert_police.png"},
                   Case{13, "alert_sunglasses.png"}, Case{2, "hurt.png"}}) {
        auto guy = person(c.style);
        auto alert = Behavior_Alert::atDirSize(Behavior::South, 0.3f);
        alert->didStart(*guy);
        // 1.2 s is 0.0083 s into the second loop, so frame 0 shows again. This proves that the
        // animation wraps round rather than stopping on its last frame.
        setGameTime(GameLogic::getGameTime() + 1.2);  // just past one loop of 1.1917 s
        // Style 2 binds no sheet of its own. Binding a known one first makes its result definite
        // instead of leaving the sheet from the case before.
        ImageManager::sharedImageManager().bind_hurt();
        auto strips = drawn(*alert, *guy);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].textureName, c.texture);
        EXPECT_FALSE(mirrored(strips[0]));
        EXPECT_EQ(frameOf(strips[0], "tc_alert", 26), 0);
    }
    auto guy = person(0);
    // The alert pose has a picture only for facing the viewer; the side directions still place the
    // hit area but draw nothing.
    for (int32_t dir : {Behavior::East, Behavior::West})
        EXPECT_TRUE(drawn(*Behavior_Alert::atDirSize(dir, 0.3f), *guy).empty());
}

TEST_F(AlarmTest, AlertAndLookingAroundPlaceTheHitAreaAndEndWithTheirDuration) {
    struct Case {
        std::shared_ptr<Behavior> pose;
        Point offset;  // for size 2
    };
    // The offsets belong to the pose itself and are available without starting it. For the alert,
    // south shares the offset of west; directions without a pose give (0, 0).
    const Case cases[] = {
        {Behavior_Alert::atDirSize(Behavior::East, 2), {-0.15f, 0.52f}},
        {Behavior_Alert::atDirSize(Behavior::West, 2), {0.15f, 0.52f}},
        {Behavior_Alert::atDirSize(Behavior::South, 2), {0.15f, 0.52f}},
        {Behavior_Alert::atDirSize(Behavior::North, 2), {0, 0}},
        {Behavior_Looking_Around::atDirSize(Behavior::East, 2), {-0.076f, 0.48f}},
        {Behavior_Looking_Around::atDirSize(Behavior::West, 2), {0.072f, 0.48f}},
        {Behavior_Looking_Around::atDirSize(Behavior::South, 2), {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.pose->dTargetPos().x, c.offset.x, 1e-6);
        EXPECT_NEAR(c.pose->dTargetPos().y, c.offset.y, 1e-6);
    }
    auto guy = person(0, {1, 1});
    auto look = Behavior_Looking_Around::atDirSize(Behavior::West, 0.3f);
    look->setDuration(2);
    look->didStart(*guy);
    // Looking around has no picture of its own, so within this test only its duration shows that
    // it runs.
    EXPECT_TRUE(drawn(*look, *guy).empty());
    // At exactly 2 s the pose still holds; the elapsed time must go beyond the duration before the
    // step reports the end.
    EXPECT_FALSE(look->applyToCharacterDtCurTime(*guy, kFrame, look->startTime() + 2));
    EXPECT_TRUE(look->applyToCharacterDtCurTime(*guy, kFrame, look->startTime() + 2.01));
}

}  // namespace
}  // namespace qm
