#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/Value.h"
#include "ui/LayoutValue.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/TimingFunction.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

constexpr float kIndicatorThickness = 3;
constexpr float kIndicatorMargin = 2;
constexpr float kIndicatorMinimum = 12;

double now() { return RunLoop::main().clock().monotonic(); }

}  // namespace

ScrollView::ScrollView() { build(); }

ScrollView::ScrollView(const Rect& frame) {
    build();
    setFrame(frame);
}

ScrollView::~ScrollView() { stopScrollAnimation(); }

void ScrollView::build() {
    setClipsToBounds(true);
    for (auto* indicator : {&vertical_, &horizontal_}) {
        *indicator = std::make_shared<View>();
        (*indicator)->setBackgroundColor({0, 0, 0, 0.45f});
        (*indicator)->setUserInteractionEnabled(false);
        (*indicator)->setAlpha(0);
        addSubview(*indicator);
    }
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = {std::max(0.0f, size.width), std::max(0.0f, size.height)};
    setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets inset) {
    contentInset_ = inset;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    const Point lo = minimumContentOffset();
    const Size s = bounds().size;
    return {std::max(lo.x, contentSize_.width + contentInset_.right - s.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - s.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Point offset) {
    stopScrollAnimation();
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    if (offset == contentOffset()) return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    setBounds({offset, bounds().size});
    setNeedsLayout();
    flashIndicators();
    contentOffsetDidChange();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopScrollAnimation();
    const Point from = contentOffset();
    if (from == offset || !std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    const double start = now();
    scrollTimer_ = RunLoop::main().every(1.0 / 60, [this, from, offset, start] {
        const double t = (now() - start) / kScrollAnimationDuration;
        const TimerId timer = scrollTimer_;
        scrollTimer_ = 0;  // so the steps below do not stop it
        if (t >= 1) {
            RunLoop::main().cancel(timer);
            std::shared_ptr<View> keep = weak_from_this().lock();
            setContentOffset(offset);
            if (delegate_) delegate_->scrollViewDidEndScrollingAnimation(*this);
            return;
        }
        const float p = float(TimingFunction::value(AnimationCurve::EaseOut, t));
        setContentOffset({from.x + (offset.x - from.x) * p, from.y + (offset.y - from.y) * p});
        scrollTimer_ = timer;
    });
}

void ScrollView::stopScrollAnimation() {
    if (scrollTimer_) RunLoop::main().cancel(scrollTimer_);
    scrollTimer_ = 0;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Size s = bounds().size;
    Point offset = contentOffset();
    if (rect.maxY() > offset.y + s.height) offset.y = rect.maxY() - s.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    if (rect.maxX() > offset.x + s.width) offset.x = rect.maxX() - s.width;
    if (rect.minX() < offset.x) offset.x = rect.minX();
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::flashIndicators() {
    for (const auto& indicator : {vertical_, horizontal_}) {
        indicator->removeAllAnimations();
        indicator->setAlpha(1);
        AnimationOptions fade;
        fade.duration = 0.25;
        fade.delay = 0.5;
        fade.allowUserInteraction = true;
        ViewAnimation::animate(fade, [&] { indicator->setAlpha(0); });
    }
}

void ScrollView::layoutSubviews() {
    const Rect b = bounds();
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    const bool tall = showsVertical_ && hi.y > lo.y && contentSize_.height > 0;
    const bool wide = showsHorizontal_ && hi.x > lo.x && contentSize_.width > 0;
    vertical_->setHidden(!tall);
    horizontal_->setHidden(!wide);
    // One axis: where the indicator starts along its track and how long it is.
    auto span = [](float track, float visible, float content, float scrolled, float range) {
        const float length = std::clamp(track * visible / content, std::min(kIndicatorMinimum, track), track);
        return std::pair<float, float>{scrolled / range * (track - length), length};
    };
    if (tall) {
        auto [at, length] = span(b.size.height - indicatorInsets_.top - indicatorInsets_.bottom - 2 * kIndicatorMargin,
                                 b.size.height, contentSize_.height + contentInset_.top + contentInset_.bottom,
                                 b.origin.y - lo.y, hi.y - lo.y);
        vertical_->setFrame({{b.maxX() - kIndicatorThickness - kIndicatorMargin - indicatorInsets_.right,
                              b.minY() + indicatorInsets_.top + kIndicatorMargin + at},
                             {kIndicatorThickness, length}});
    }
    if (wide) {
        auto [at, length] = span(b.size.width - indicatorInsets_.left - indicatorInsets_.right - 2 * kIndicatorMargin,
                                 b.size.width, contentSize_.width + contentInset_.left + contentInset_.right,
                                 b.origin.x - lo.x, hi.x - lo.x);
        horizontal_->setFrame({{b.minX() + indicatorInsets_.left + kIndicatorMargin + at,
                                b.maxY() - kIndicatorThickness - kIndicatorMargin - indicatorInsets_.bottom},
                               {length, kIndicatorThickness}});
    }
    bringSubviewToFront(vertical_.get());
    bringSubviewToFront(horizontal_.get());
}

bool ScrollView::touchesBegan(const std::vector<Touch>& touches) {
    if (touches.empty()) return false;
    if (tracking_) return true;
    stopScrollAnimation();
    tracking_ = true;
    dragging_ = false;
    trackedTouch_ = touches.front().id;
    touchStart_ = touches.front().location;
    offsetAtTouch_ = contentOffset();
    return true;
}

bool ScrollView::touchesMoved(const std::vector<Touch>& touches) {
    if (!tracking_) return false;
    for (const Touch& t : touches) {
        if (t.id != trackedTouch_) continue;
        const float dx = t.location.x - touchStart_.x, dy = t.location.y - touchStart_.y;
        if (!dragging_ && scrollEnabled_ && std::hypot(dx, dy) > kDragThreshold) {
            dragging_ = true;
            if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
        }
        if (dragging_) setContentOffset(clampedOffset({offsetAtTouch_.x - dx, offsetAtTouch_.y - dy}));
    }
    return true;
}

bool ScrollView::touchesEnded(const std::vector<Touch>& touches) {
    if (!tracking_) return false;
    for (const Touch& t : touches) {
        if (t.id != trackedTouch_) continue;
        std::shared_ptr<View> keep = weak_from_this().lock();
        tracking_ = false;
        if (dragging_) {
            dragging_ = false;
            if (delegate_) delegate_->scrollViewDidEndDragging(*this);
        } else {
            tappedAt(locationOfTouch(t));
        }
    }
    return true;
}

bool ScrollView::touchesCancelled(const std::vector<Touch>&) {
    if (!tracking_) return false;
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        if (delegate_) delegate_->scrollViewDidEndDragging(*this);
    }
    return true;
}

bool ScrollView::scrollWheel(const WheelEvent& event) {
    if (!scrollEnabled_) return false;
    const Point current = contentOffset();
    const Point target = clampedOffset({current.x + event.dx * kWheelStep, current.y - event.dy * kWheelStep});
    if (target == current) return false;  // nothing to scroll here: an outer scroll view may
    setContentOffset(target);
    return true;
}

bool ScrollView::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "contentSize") {
        auto s = LayoutValue::size(value);
        if (!s) return bad("[width, height]");
        setContentSize(*s);
    } else if (key == "scrollEnabled" || key == "showsVerticalScrollIndicator" ||
               key == "showsHorizontalScrollIndicator") {
        auto v = LayoutValue::boolean(value);
        if (!v) return bad("true or false");
        if (key == "scrollEnabled") setScrollEnabled(*v);
        if (key == "showsVerticalScrollIndicator") setShowsVerticalScrollIndicator(*v);
        if (key == "showsHorizontalScrollIndicator") setShowsHorizontalScrollIndicator(*v);
    } else {
        return View::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
