/*
 * Checks the geometry, tree, layout and drawing of plain views. Geometry and tree tests work on
 * views alone, while drawing tests add views to the window, call drawWindow and read the recorded
 * graphics calls. Each filled shape appears there as a strip with its vertices in window points
 * and a colour already multiplied by its alpha, so expected values can be worked out by hand.
 * Strips come in drawing order, from back to front, and tests rely on their position in the list.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/UiTest.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

class ViewTest : public test::UiTest {};

TEST_F(ViewTest, FrameBoundsAndCentreAgree) {
    auto v = std::make_shared<View>(makeRect(10, 20, 100, 50));
    // The centre is the frame's origin plus half its size: 10 + 50 and 20 + 25.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), makeRect(0, 0, 100, 50));
    v->setCenter({200, 100});
    EXPECT_EQ(v->frame(), makeRect(150, 75, 100, 50));
    v->setBounds(makeRect(0, 0, 40, 20));
    // Changing the bounds size keeps the centre at (200, 100), so the origin moves to 200 - 20 and
    // 100 - 10.
    EXPECT_EQ(v->frame(), makeRect(180, 90, 40, 20));
    v->setTransform(AffineTransform::scale(2, 3));
    // Scaling works about the centre: 40 x 20 becomes 80 x 60 and the origin 200 - 40, 100 - 30.
    // The bounds keep the untransformed size, as the next check shows.
    EXPECT_EQ(v->frame(), makeRect(160, 70, 80, 60)) << "the frame is the transformed box";
    EXPECT_EQ(v->bounds().size, (Size{40, 20}));
}

TEST_F(ViewTest, SubviewOrderAndMembership) {
    auto parent = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    // The list runs from back to front, so c placed below a comes first.
    parent->insertSubviewBelowSubview(c, a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    parent->bringSubviewToFront(c.get());
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
    // b is already a child here, so inserting it moves it and leaves no second entry: b, a, c
    // becomes a, b, c.
    parent->insertSubviewAboveSubview(b, a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
    parent->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));

    auto other = std::make_shared<View>();
    other->addSubview(a);  // moves: one superview at a time
    EXPECT_EQ(a->superview(), other.get());
    EXPECT_FALSE(parent->containsSubview(a.get()));
    EXPECT_TRUE(a->isDescendantOfView(other.get()));
    // `other` contains a, so accepting this would make each the ancestor of the other, and any
    // walk up or down the tree would not end.
    a->addSubview(other);  // a cycle: refused
    EXPECT_EQ(other->superview(), nullptr);
    b->setTag(42);
    EXPECT_EQ(parent->viewWithTag(42), b.get());
    EXPECT_EQ(parent->viewWithTag(43), nullptr);
}

// Each case gives the parts that may change as a mask; parts not named keep their size, and the
// change in the superview's size goes to the named ones. Growth here is 100 points in each
// direction.
TEST_F(ViewTest, AutoresizingFollowsTheSuperviewsNewSize) {
    struct Case {
        uint32_t mask;
        Rect expected;
    };
    // A 100 x 40 view at (10, 20) in a 200 x 100 superview that grows to 300 x 200.
    const Case cases[] = {
        {AutoresizingNone, makeRect(10, 20, 100, 40)},
        {AutoresizingFlexibleWidth, makeRect(10, 20, 200, 40)},
        {AutoresizingFlexibleLeftMargin, makeRect(110, 20, 100, 40)},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, makeRect(10, 20, 200, 140)},
        // Flexible parts share the change in proportion to their sizes (margins 20 and 40 here).
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin, makeRect(10, 20 + 100.0f * 20 / 60, 100, 40)},
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, makeRect(20, 20, 100, 40)},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<View>(makeRect(0, 0, 200, 100));
        auto child = std::make_shared<View>(makeRect(10, 20, 100, 40));
        child->setAutoresizingMask(c.mask);
        // The child must be in the tree before the parent is resized, because the adjustment is
        // made from the parent's old size to its new one.
        parent->addSubview(child);
        parent->setFrame(makeRect(0, 0, 300, 200));
        const Rect f = child->frame();
        EXPECT_NEAR(f.origin.x, c.expected.origin.x, 1e-4) << "mask " << c.mask;
        EXPECT_NEAR(f.origin.y, c.expected.origin.y, 1e-4) << "mask " << c.mask;
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-4) << "mask " << c.mask;
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-4) << "mask " << c.mask;
    }
}

TEST_F(ViewTest, LayoutPassRunsWherePending) {
    struct Counting : View {
        void layoutSubviews() override { ++layouts; }
        int layouts = 0;
    };
    auto v = std::make_shared<Counting>();
    window->addSubview(v);
    drawWindow();
    // A new view starts with a layout pending; the first draw runs it and clears it, so a second
    // draw without changes adds nothing.
    EXPECT_EQ(v->layouts, 1);
    drawWindow();
    EXPECT_EQ(v->layouts, 1);
    // A new size makes layout pending again, and the next draw performs it.
    v->setFrame(makeRect(0, 0, 10, 10));
    drawWindow();
    EXPECT_EQ(v->layouts, 2);
}

TEST_F(ViewTest, DrawsBackToFrontWithAlphaMultipliedDownTheTree) {
    auto back = std::make_shared<View>(makeRect(0, 0, 100, 100));
    back->setBackgroundColor({1, 0, 0, 1});
    back->setAlpha(0.5f);
    auto front = std::make_shared<View>(makeRect(10, 10, 20, 20));
    front->setBackgroundColor({0, 0, 1, 0.5f});
    back->addSubview(front);
    auto hidden = std::make_shared<View>(makeRect(0, 0, 5, 5));
    hidden->setBackgroundColor({0, 1, 0, 1});
    hidden->setHidden(true);
    window->addSubview(back);
    window->addSubview(hidden);
    drawWindow();

    auto ortho = graphics->callsOf(Kind::Ortho);
    ASSERT_EQ(ortho.size(), 1u);
    // Left 0, right 568, bottom 320, top 0: a bottom value larger than the top makes y grow
    // downwards.
    EXPECT_EQ(ortho[0].args, (std::vector<float>{0, 568, 320, 0, -1, 1})) << "points, y downwards";
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 2u) << "hidden views draw nothing";
    EXPECT_EQ(strips[0].color, (Color{0.5f, 0, 0, 0.5f}));
    // The front view's own 0.5 times the 0.5 it inherits from its parent gives 0.25, and blue is
    // multiplied by the same factor.
    EXPECT_EQ(strips[1].color, (Color{0, 0, 0.25f, 0.25f}));
    // The corners come as top left, top right, bottom left, bottom right, the order a triangle
    // strip needs to cover the rectangle.
    EXPECT_EQ(strips[1].xy, (std::vector<float>{10, 10, 30, 10, 10, 30, 30, 30}));
    EXPECT_TRUE(strips[1].uv.empty());
}

TEST_F(ViewTest, ClipsToBoundsWithAScissorInPixels) {
    auto clip = std::make_shared<View>(makeRect(100, 50, 200, 100));
    clip->setClipsToBounds(true);
    auto inner = std::make_shared<View>(makeRect(-50, -50, 400, 400));
    inner->setBackgroundColor({1, 1, 1, 1});
    clip->addSubview(inner);
    window->addSubview(clip);
    drawWindow();
    auto scissors = graphics->callsOf(Kind::Scissor);
    bool found = false;
    // Other scissor calls may be recorded, so only those with five values and a leading 1 are
    // compared; `found` makes the test fail if there are none.
    for (const auto& s : scissors)
        if (s.args.size() == 5 && s.args[0] == 1) {
            // 2 pixels per point; rows counted from the bottom of the 640-pixel drawable.
            EXPECT_EQ(s.args, (std::vector<float>{1, 200, 640 - 300, 400, 200}));
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(graphics->strips().size(), 1u);

    // Nothing is drawn where the clip leaves no room.
    clip->setBounds(makeRect(0, 0, 0, 0));
    drawWindow();
    EXPECT_TRUE(graphics->strips().empty());
}

TEST_F(ViewTest, RoundedCornersFillInsideTheCornersAndDrawTheBorderOverTheContent) {
    auto bar = std::make_shared<View>(makeRect(10, 20, 100, 10));
    bar->setBackgroundColor({0, 1, 0, 1});
    bar->roundCornersWithRadiusBorderWidthBorderColor(0.1f, 2, {0, 0, 0, 1});
    EXPECT_EQ(bar->cornerRadius(), 0) << "0.1 or less changes nothing";
    EXPECT_FALSE(bar->clipsToBounds());
    auto content = std::make_shared<View>(makeRect(0, 0, 100, 10));
    content->setBackgroundColor({1, 0, 0, 1});
    bar->addSubview(content);
    // 5 is half of the bar's height of 10, so the ends become half circles and the straight part
    // of each side shrinks to a point.
    bar->roundCornersWithRadiusBorderWidthBorderColor(5, 0.5f, {0, 0, 0, 1});
    EXPECT_TRUE(bar->clipsToBounds());
    window->addSubview(bar);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 3u) << "background, content, border";
    EXPECT_EQ(strips[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(strips[2].color, (Color{0, 0, 0, 1}));
    // Only the background and the border are checked against the rounded outline; the content
    // between them is a plain rectangle.
    for (const GraphicsCall* strip : {&strips[0], &strips[2]}) {
        float nearestToCorner = 1e9f;
        for (size_t i = 0; i < strip->xy.size(); i += 2) {
            const float x = strip->xy[i], y = strip->xy[i + 1];
            EXPECT_GE(x, 10 - 1e-3f);
            EXPECT_LE(x, 110 + 1e-3f);
            EXPECT_GE(y, 20 - 1e-3f);
            EXPECT_LE(y, 30 + 1e-3f);
            nearestToCorner = std::min(nearestToCorner, std::hypot(x - 10, y - 20));
        }
        // A radius of 5 keeps the outline 5 (sqrt 2 - 1) from the square corner.
        EXPECT_NEAR(nearestToCorner, 5 * (std::sqrt(2.0f) - 1), 0.05f);
    }
    // The border's inner edge lies half a point inside: on the middle of the left side, x 10.5.
    bool inner = false;
    // The bar's left side is at x 10 and its middle at y 20 + 5 = 25, where the two corner arcs
    // meet; a border of 0.5 puts the inner edge at 10.5.
    for (size_t i = 0; i < strips[2].xy.size(); i += 2)
        if (std::fabs(strips[2].xy[i] - 10.5f) < 1e-3f && std::fabs(strips[2].xy[i + 1] - 25) < 0.01f) inner = true;
    EXPECT_TRUE(inner);
}

TEST_F(ViewTest, RotatedViewsDrawRotatedQuads) {
    auto v = std::make_shared<View>(makeRect(100, 100, 20, 10));
    v->setBackgroundColor({1, 1, 1, 1});
    v->setTransform(AffineTransform::rotation(3.14159265f / 2));
    window->addSubview(v);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u);
    // The top-left corner (-10, -5 from the centre 110, 105) turns to (115, 95).
    EXPECT_NEAR(strips[0].xy[0], 115, 1e-4);
    EXPECT_NEAR(strips[0].xy[1], 95, 1e-4);
}

}  // namespace
}  // namespace qm
