#pragma once
#include <cstdint>
#include <memory>

#include "core/RunLoop.h"
#include "ui/View.h"

namespace qm {

class ScrollViewDelegate;

// Room kept around a scroll view's content.
struct EdgeInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// A view whose content is larger than itself: the bounds' origin is the
// content offset. A finger drags the content (once it has moved a few points)
// and the mouse wheel scrolls it, both held within the content and its insets
// (no bounce, no deceleration). An offset set in code is taken as it is, at
// once or over 0.3 s eased out on the run loop's clock. Thin indicators show
// the position while it moves, when enabled. Clips its content.
class ScrollView : public View {
public:
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr float kDragThreshold = 4;   // points before a finger drags
    static constexpr float kWheelStep = 40;      // points per wheel notch

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(EdgeInsets inset) { indicatorInsets_ = inset; }
    // The offsets the player can scroll between.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedOffset(Point offset) const;
    // Scrolls the least that shows the rectangle (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool isDragging() const { return dragging_; }
    bool isTracking() const { return tracking_; }
    bool isScrollAnimating() const { return scrollTimer_ != 0; }

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned

    bool touchesBegan(const std::vector<Touch>& touches) override;
    bool touchesMoved(const std::vector<Touch>& touches) override;
    bool touchesEnded(const std::vector<Touch>& touches) override;
    bool touchesCancelled(const std::vector<Touch>& touches) override;
    bool scrollWheel(const WheelEvent& event) override;
    void layoutSubviews() override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

    // The indicators (subviews kept in front).
    const std::shared_ptr<View>& verticalIndicator() const { return vertical_; }
    const std::shared_ptr<View>& horizontalIndicator() const { return horizontal_; }

protected:
    // A tap that did not drag: the finger went down and up at this content point.
    virtual void tappedAt(Point) {}
    // The offset changed (before the delegate hears it).
    virtual void contentOffsetDidChange() {}

private:
    void build();
    void stopScrollAnimation();
    void flashIndicators();

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    int64_t trackedTouch_ = 0;
    Point touchStart_;
    Point offsetAtTouch_;
    ScrollViewDelegate* delegate_ = nullptr;
    TimerId scrollTimer_ = 0;
    std::shared_ptr<View> vertical_;
    std::shared_ptr<View> horizontal_;
};

}  // namespace qm
