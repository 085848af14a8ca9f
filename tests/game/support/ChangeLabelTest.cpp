/*
 * Drives a label that counts towards a target number, by repeated calls, by single steps and by
 * its own timer, then checks its grow effect. The number, the target and the shown text are
 * separate: a step changes the number, and the text follows when the label is refreshed. Time
 * comes from advance(), so each step and animation phase falls at a known moment.
 */
#include "game/support/ChangeLabel.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"

namespace qm {
namespace {

class ChangeLabelTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        label = std::make_shared<ChangeLabel>(Rect{{0, 0}, {80, 30}});
        window->addSubview(label);
    }
    std::shared_ptr<ChangeLabel> label;
};

TEST_F(ChangeLabelTest, TheInitialNumberShowsAtOnceWithNothingToCount) {
    label->setInitialN(42);
    EXPECT_EQ(label->text(), "42");
    EXPECT_EQ(label->nTarget(), 42);
    // True means that the number already equals its target.
    EXPECT_TRUE(label->animateToValueWithTimer(50));  // at rest: nothing to count, the target stays
    EXPECT_EQ(label->nTarget(), 42);
    label->animateToValueInLoop();
    EXPECT_EQ(label->n(), 42);
}

TEST_F(ChangeLabelTest, CountingInTheLoopStepsOncePerIntervalWhateverTheCallRate) {
    label->setInitialN(0);
    label->setNTarget(3);
    std::vector<std::string> shown;
    // Called every 0.03 s: a step once more than 0.05 s have passed since the last one.
    for (int call = 0; call < 7; ++call) {
        label->animateToValueInLoop();
        shown.push_back(label->text());
        // The calls fall at 0, 0.03, 0.06 s and so on. The first steps at once, the one at 0.03 is
        // too early, and those at 0.06 and 0.12 step again, which gives 1, 1, 2, 2, 3.
        advance(0.03);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "2", "2", "3", "3", "3"}));
    label->setNTarget(1);  // and down again
    label->animateToValueInLoop();
    EXPECT_EQ(label->text(), "2");
}

TEST_F(ChangeLabelTest, StepsWithoutARefreshLeaveTheText) {
    label->setInitialN(5);
    label->setNTarget(3);
    // Moves one towards the target, so despite its name it counts down here, from 5 to 4.
    label->incrementN();
    EXPECT_EQ(label->n(), 4);
    EXPECT_EQ(label->text(), "5");
    label->updateLabel();
    EXPECT_EQ(label->text(), "4");
}

TEST_F(ChangeLabelTest, ATimerCountsToTheTargetAndStopsThere) {
    label->setInitialN(0);
    label->setNTarget(2);
    // The first tick comes after one interval, not at the start. Counting to 2 takes two ticks,
    // and a third one finds nothing left and removes the timer.
    label->startTimer(0.1);
    ASSERT_TRUE(label->hasTimer());
    advance(0.1);
    EXPECT_EQ(label->text(), "1");
    advance(0.1);
    EXPECT_EQ(label->text(), "2");
    advance(0.1);  // at the target: the timer goes
    EXPECT_FALSE(label->hasTimer());
    advance(1);
    EXPECT_EQ(label->text(), "2");
}

TEST_F(ChangeLabelTest, GrowPulsesRedTwiceAndTurnsBlackAfterEightTenths) {
    label->setTextColor(Color{0, 0, 1, 1});
    label->grow();
    EXPECT_EQ(label->textColor(), (Color{1, 0, 0, 1}));
    advance(0.1);
    EXPECT_NEAR(label->presentationState().transform.a, 1.1, 0.01);  // half way up
    const float scales[] = {1.0f, 1.2f, 1.0f};  // each 0.2 s step starts when the last ends
    for (float scale : scales) {
        // transform() holds the end value of the step in progress, not the size on screen. At 0.3,
        // 0.5 and 0.7 s the second, third and fourth steps are running, hence 1.0, 1.2 and 1.0.
        advance(0.2);
        EXPECT_NEAR(label->transform().a, scale, 1e-6);
        EXPECT_EQ(label->textColor(), (Color{1, 0, 0, 1}));
    }
    advance(0.2);
    // The blue set at the start does not come back: the effect ends in black whatever the colour
    // was before.
    EXPECT_EQ(label->textColor(), (Color{0, 0, 0, 1}));
    EXPECT_NEAR(label->presentationState().transform.a, 1.0, 1e-6);
}

}  // namespace
}  // namespace qm
