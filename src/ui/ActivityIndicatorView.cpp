/*
 * Draws a ring of twelve fading spokes whose brightest one moves round with the clock. The
 * animation keeps no frame counter: startAnimating() stores a start time, and currentStep()
 * derives the leading spoke from it at each draw. Visibility is tied to animation, since starting
 * shows the view and stopping hides it if hidesWhenStopped_ is set.
 */
#include "ui/ActivityIndicatorView.h"

#include <cmath>
#include <map>

#include "core/Clock.h"
#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/LayoutValue.h"

namespace qm {
namespace {

constexpr int kSpokes = 12;
constexpr float kPi = 3.14159265358979f;

Color colorOf(ActivityIndicatorView::Style style) {
    return style == ActivityIndicatorView::Style::Gray ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
}

}  // namespace

// The view starts hidden, and its first frame takes the natural size of the style, which must
// already be stored when sizeThatFits() reads it.
ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style), color_(colorOf(style)) {
    setUserInteractionEnabled(false);
    setHidden(true);
    setFrame({{0, 0}, sizeThatFits({})});
}

// A colour of the view's own outlasts a change of style. The frame keeps its size; only
// sizeThatFits() reflects the new style.
void ActivityIndicatorView::setStyle(Style style) {
    style_ = style;
    if (!ownColor_) color_ = colorOf(style);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // Takes effect at once on a stopped view: passing false reveals it, standing still.
    if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    // Starting again while running keeps the old start time, so the ring does not jump back to its
    // first spoke.
    if (animating_) return;
    animating_ = true;
    start_ = Clock::shared().monotonic();
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

int ActivityIndicatorView::currentStep() const {
    if (!animating_) return 0;
    const double turns = Clock::shared().monotonic() - start_;
    // One clock unit is one full turn. At 2.3 after the start, the fraction 0.3 times 12 is 3.6,
    // which gives step 3.
    return int(std::fmod(turns, 1.0) * kSpokes) % kSpokes;
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return style_ == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::draw(DrawContext& context) {
    const Rect b = bounds();
    const float radius = std::min(b.size.width, b.size.height) / 2;
    if (radius <= 0) return;
    // For a 20 by 20 view the radius is 10, making spokes 4.5 long and 1.6 wide; the width never
    // drops below 1.
    const float length = radius * 0.45f, width = std::max(1.0f, radius * 0.16f);
    const int step = currentStep();
    for (int i = 0; i < kSpokes; ++i) {
        // The brightest spoke leads; the ones behind it fade.
        const int behind = (step - i + kSpokes) % kSpokes;
        Color c = color_;
        // Opacity falls evenly from the colour's full alpha at the leading spoke to a quarter of
        // it at the one 11 places behind.
        c.a *= 1.0f - 0.75f * float(behind) / float(kSpokes - 1);
        context.save();
        // The spoke is laid out around the origin, so it is turned there first and then moved to
        // the centre. Saving and restoring around it keeps the turns from adding up.
        context.concat(AffineTransform::rotation(2 * kPi * float(i) / kSpokes)
                           .concat(AffineTransform::translation(b.midX(), b.midY())));
        context.fillRect({{-width / 2, -radius}, {width, length}}, c);
        context.restore();
    }
}

// Each value is parsed before it is applied, so a bad one reports what was expected and leaves the
// view unchanged. Keys not handled here go to the base view.
bool ActivityIndicatorView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "style") {
        static const std::map<std::string, Style> names = {
            {"whiteLarge", Style::WhiteLarge}, {"white", Style::White}, {"gray", Style::Gray}};
        auto chosen = LayoutValue::oneOf(value, names);
        if (!chosen) return bad("\"whiteLarge\", \"white\" or \"gray\"");
        setStyle(*chosen);
    } else if (key == "color") {
        auto c = LayoutValue::color(value);
        if (!c) return bad("a colour");
        setColor(*c);
    } else if (key == "hidesWhenStopped" || key == "animating") {
        auto v = LayoutValue::boolean(value);
        if (!v) return bad("true or false");
        if (key == "hidesWhenStopped") setHidesWhenStopped(*v);
        if (key == "animating" && *v) startAnimating();
    } else {
        return View::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
