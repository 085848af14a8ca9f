/*
 * Checks the geometry that decides a hit: bare shapes first, then the targets that wrap one,
 * covering containment, size, movement, leaving the screen and drawing. The plain tests build a
 * shape, change it through its own methods and read it back. The last two use a fixture, because
 * they need the game view's ratio or the recorded draw calls.
 */
#include <gtest/gtest.h>

#include "game/engine/Circle.h"
#include "game/engine/Geometry.h"
#include "game/engine/Rectangle.h"
#include "game/engine/Target.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

TEST(HitShapesTest, ARimOrABorderIsInside) {
    struct Case {
        const char* what;
        Point p;
        bool circle;
        bool rectangle;
    };
    Circle circle(0.5f, {0, 0});
    // The position is the centre and the sizes are full extents, so this covers x from 0.75 to
    // 1.25 and y from 0.5 to 1.5. The corner in the table sits exactly on both limits.
    Rectangle rectangle(0.5f, 1.0f, {1, 1});
    for (Case c : {Case{"on the circle's rim", {0.5f, 0}, true, false},
                   Case{"just past the rim", {0.5f, 0.01f}, false, false},
                   Case{"the rectangle's corner", {1.25f, 1.5f}, false, true},
                   Case{"just past its side", {1.2501f, 1}, false, false},
                   Case{"inside the rectangle", {0.9f, 0.6f}, false, true}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(circle.isPresent(c.p), c.circle);
        EXPECT_EQ(rectangle.isPresent(c.p), c.rectangle);
    }
    EXPECT_FALSE(Geometry({0, 0}).isPresent({0, 0}));  // the base has no extent
}

TEST(HitShapesTest, TheHorizontalDimensionIsACirclesRadiusButARectanglesWidth) {
    EXPECT_FLOAT_EQ(Target::initWithRadiusAtPos(0.05f, {0, 0})->getHorizDim(), 0.05f);
    EXPECT_FLOAT_EQ(Target::initWithWidthHeightAtPos(0.3f, 0.8f, {0, 0})->getHorizDim(), 0.3f);
    EXPECT_FLOAT_EQ(Target::initWithWidthHeightAtPos(0.3f, 0.8f, {0, 0})->getVertDim(), 0.8f);
    EXPECT_FLOAT_EQ(Target().getHorizDim(), -1);
    EXPECT_EQ(Target().getPos(), (Point{0, 0}));  // no shape: at the origin, never hit
    EXPECT_FALSE(Target().isPresent({0, 0}));
}

TEST(HitShapesTest, GrowingMultipliesEveryTime) {
    auto circle = Target::initWithRadiusAtPos(0.1f, {0, 0});
    // Each call scales the present size, not the first one: 0.1 * 4 * 4 = 1.6.
    circle->growDimBy(4);
    circle->growDimBy(4);
    EXPECT_FLOAT_EQ(circle->getHorizDim(), 1.6f);
    auto rectangle = Target::initWithWidthHeightAtPos(0.2f, 0.5f, {0, 0});
    rectangle->growDimBy(2);
    EXPECT_FLOAT_EQ(rectangle->getHorizDim(), 0.4f);
    EXPECT_FLOAT_EQ(rectangle->getVertDim(), 1.0f);
    // A circle's vertical dimension is its radius too.
    circle->setVertDim(0.3f);
    EXPECT_FLOAT_EQ(circle->getHorizDim(), 0.3f);
}

TEST(HitShapesTest, IncrementingMovesTheShapeAndATargetStartsUnhit) {
    auto target = Target::initWithRadiusAtPos(0.05f, {0, 0});
    for (int i = 0; i < 100; ++i) target->incrementPosBy(0.01f, 0);
    // A hundred additions of 0.01f gather rounding error, so the sum is compared with a tolerance.
    EXPECT_NEAR(target->getPos().x, 1.0f, 1e-5);
    EXPECT_EQ(target->shootTime(), -1);
    EXPECT_EQ(target->leastShootTime(), 0);
}

TEST(HitShapesTest, AShapeExactlyOnTheScreensEdgeIsOnScreen) {
    struct Case {
        Point pos;
        bool out;
    };
    // A shape is out once its nearest edge has passed the limit: 1.5 + 0.1 = 1.6 sideways and 1 +
    // 0.1 = 1.1 upwards. The width passed in is thus a half-span measured from the centre, and the
    // vertical half-span is 1.
    for (Case c : {Case{{1.6f, 0}, false}, Case{{1.61f, 0}, true}, Case{{0, 1.1f}, false}, Case{{0, 1.11f}, true}}) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.y);
        EXPECT_EQ(Circle(0.1f, c.pos).isOutOfScreenWithScreenWidth(1.5f), c.out);
    }
    EXPECT_FALSE(Rectangle(0.2f, 0.2f, {1.6f, 0}).isOutOfScreenWithScreenWidth(1.5f));
    EXPECT_TRUE(Rectangle(0.2f, 0.2f, {1.61f, 0}).isOutOfScreenWithScreenWidth(1.5f));
}

class HitShapesScreenTest : public test::DrawingTest {};

TEST_F(HitShapesScreenTest, TheScreenIsTheGameViewsWidthOverItsHeight) {
    // The four-inch phone: 568 x 320 points, so x spans about +-1.775.
    EXPECT_FALSE(Circle(0.1f, {1.87f, 0}).isOutOfScreen());
    // The limit is 568 / 320 + 0.1 = 1.875, so 1.87 still touches the screen and 1.88 does not.
    EXPECT_TRUE(Circle(0.1f, {1.88f, 0}).isOutOfScreen());
}

TEST_F(HitShapesScreenTest, ARectangleDrawsItselfTranslucentBlueAndLeavesTheColourWhite) {
    graphics->clearCalls();
    Rectangle(0.5f, 0.5f, {0, 0}).draw();
    auto colours = graphics->callsOf(GraphicsCall::Kind::Color);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].color, (Color{0, 0, 1, 0.75f}));
    EXPECT_EQ(colours[1].color, (Color{1, 1, 1, 1}));
    Circle(0.5f, {0, 0}).draw();  // circles draw nothing
    // The record was not cleared in between, so a circle that set a colour would raise this count.
    EXPECT_EQ(graphics->callsOf(GraphicsCall::Kind::Color).size(), 2u);
}

}  // namespace
}  // namespace qm
