/*
 * Feeds mouse and finger events to PointerTouches and checks the touches that reach the TouchInput
 * behind it. The fixture's handler appends each delivery to one list, so a test reads the order,
 * the phases, the positions and the ids from there, and an event that must be ignored shows as a
 * list that did not grow.
 */
#include "platform/desktop/PointerTouches.h"

#include <gtest/gtest.h>

#include "platform/TouchInput.h"

namespace qm {
namespace {

struct Delivered {
    TouchPhase phase;
    std::vector<Touch> touches;
};

class PointerTouchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        input->setHandler([this](TouchPhase phase, const std::vector<Touch>& t) { got.push_back({phase, t}); });
    }
    std::shared_ptr<TouchInput> input = std::make_shared<TouchInput>();
    // Built from input, so input has to stay declared above it: members are initialised in the
    // order of their declaration.
    PointerTouches pointers{input};
    std::vector<Delivered> got;
};

TEST_F(PointerTouchesTest, TheLeftButtonIsOneFinger) {
    pointers.mouseMoved({5, 5}, 0.0);  // hovering is no touch
    pointers.mouseDown({10, 20}, 1.0, 2);
    pointers.mouseMoved({15, 25}, 1.1);
    pointers.mouseUp({16, 26}, 1.2);
    pointers.mouseUp({16, 26}, 1.3);  // a second release of nothing
    // Five calls make three deliveries: the hover before the press and the second release are
    // dropped.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].phase, TouchPhase::Began);
    EXPECT_EQ(got[0].touches[0].tapCount, 2);
    EXPECT_EQ(got[1].phase, TouchPhase::Moved);
    EXPECT_EQ(got[1].touches[0].previousLocation, (Point{10, 20}));
    EXPECT_EQ(got[1].touches[0].location, (Point{15, 25}));
    EXPECT_EQ(got[2].phase, TouchPhase::Ended);
    EXPECT_EQ(got[2].touches[0].location, (Point{16, 26}));
    for (const auto& d : got) EXPECT_EQ(d.touches[0].id, PointerTouches::kMouseTouchId);
}

TEST_F(PointerTouchesTest, FingersAreSeparateTouchesAndFocusLossCancelsThemAll) {
    pointers.fingerDown(77, {1, 1}, 0);
    pointers.fingerDown(78, {2, 2}, 0);
    pointers.mouseDown({3, 3}, 0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0].touches[0].id, got[1].touches[0].id);
    pointers.fingerUp(77, {1, 1}, 0.1);
    EXPECT_EQ(got.back().phase, TouchPhase::Ended);
    pointers.cancelAll(0.2);
    EXPECT_EQ(got.back().phase, TouchPhase::Cancelled);
    // Finger 77 is already up, so finger 78 and the mouse remain, and both are cancelled in a
    // single delivery.
    EXPECT_EQ(got.back().touches.size(), 2u);
    EXPECT_FALSE(pointers.isMouseDown());
    pointers.fingerUp(78, {2, 2}, 0.3);  // already cancelled
    EXPECT_EQ(got.size(), 5u);
}

}  // namespace
}  // namespace qm
