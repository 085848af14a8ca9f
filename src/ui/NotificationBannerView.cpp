/*
 * Queues banner requests in state shared by the whole class and shows them in arrival order,
 * sliding a banner down from above the window and back up after its duration. A request starts at
 * once when no banner is up; otherwise the end of the current slide-out starts the next. Timers
 * and animation callbacks outlive a reset, so they carry the generation they began in and do
 * nothing once it has changed.
 */
#include "ui/NotificationBannerView.h"

#include <optional>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace qm {

namespace {

constexpr float kHeight = 56;
constexpr float kTopMargin = 4;
constexpr float kMaxWidth = 420;

}  // namespace

NotificationBannerView::State& NotificationBannerView::state() {
    static State s;
    return s;
}

NotificationBannerView::NotificationBannerView(std::string text, std::string detail, std::shared_ptr<ImageAsset> image)
    : text_(std::move(text)), detail_(std::move(detail)), image_(std::move(image)) {
    setBackgroundColor({0.12f, 0.13f, 0.16f, 0.94f});
    // Touches are not meant for the banner, which covers part of the screen only for a while.
    setUserInteractionEnabled(false);
    imageView_ = std::make_shared<ImageView>(image_);
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::named("Helvetica-Bold", 15));
    textLabel_->setTextColor({1, 1, 1, 1});
    textLabel_->setText(text_);
    detailLabel_ = std::make_shared<Label>();
    detailLabel_->setFont(Font::named("Helvetica", 13));
    detailLabel_->setTextColor({0.8f, 0.82f, 0.86f, 1});
    detailLabel_->setText(detail_);
    addSubview(imageView_);
    addSubview(textLabel_);
    addSubview(detailLabel_);
}

void NotificationBannerView::layoutSubviews() {
    const Rect b = bounds();
    // At height 56 the image is 44 square and the text starts at x 60; without an image the text
    // starts at 12.
    const float side = image_ ? b.size.height - 12 : 0;
    imageView_->setFrame({{8, 6}, {side, side}});
    const float x = image_ ? side + 16 : 12;
    const float w = std::max(0.0f, b.size.width - x - 8);
    textLabel_->setFrame({{x, 8}, {w, 20}});
    detailLabel_->setFrame({{x, 30}, {w, 18}});
}

void NotificationBannerView::showBanner(const std::string& text, const std::string& detail,
                                        std::shared_ptr<ImageAsset> image, double duration,
                                        std::function<void()> completion) {
    state().waiting.push_back(Request{text, detail, std::move(image), duration, std::move(completion)});
    if (!state().shown) showNext();
}

void NotificationBannerView::showNext() {
    State& s = state();
    if (s.waiting.empty()) return;
    // Moved out before the pop, which destroys the queue's own element.
    std::optional<Request> request(std::move(s.waiting.front()));
    s.waiting.pop_front();
    Window* window = Window::keyWindow();
    if (!window) {
        QM_LOG_INFO("banner (no window): %s %s", request->text.c_str(), request->detail.c_str());
        // Posted to the run loop rather than called here, so the completion doesn't run inside the
        // caller's showBanner. The recursion then drains the rest of the queue the same way.
        if (request->completion) RunLoop::main().post(request->completion);
        showNext();
        return;
    }
    s.shown = std::make_shared<NotificationBannerView>(request->text, request->detail, request->image);
    // Leaves 20 points on either side up to the maximum: a 360 wide window gives 320 at x 20, a
    // 568 wide one gives 420 at x 74.
    const float width = std::min(kMaxWidth, window->sizeInPoints().width - 40);
    s.shown->setFrame({{(window->sizeInPoints().width - width) / 2, -kHeight}, {width, kHeight}});
    window->addFrontmostSubview(s.shown, kWindowLevel);
    // A negative duration counts as zero, so the banner slides in and straight out again.
    s.shown->duration_ = request->duration > 0 ? request->duration : 0;
    s.shown->slideIn(s.shown->duration_, std::move(request->completion));
}

void NotificationBannerView::slideIn(double duration, std::function<void()> completion) {
    const uint64_t generation = state().generation;
    // Read while the frame is still above the top edge: the centre is at y -28 here and at 4 + 28
    // = 32 when shown.
    const Point hiddenAt = center();
    const Point shownAt{hiddenAt.x, kTopMargin + kHeight / 2};
    AnimationOptions slide;
    slide.duration = kSlideDuration;
    slide.curve = AnimationCurve::EaseOut;
    slide.allowUserInteraction = true;
    ViewAnimation::animate(slide, [&] { setCenter(shownAt); });
    // The delay includes the slide in, so the duration counts from when the banner has arrived.
    RunLoop::main().after(kSlideDuration + duration, [generation, hiddenAt, completion] {
        State& s = state();
        if (s.generation != generation || !s.shown) return;
        std::shared_ptr<NotificationBannerView> banner = s.shown;
        AnimationOptions away;
        away.duration = kSlideDuration;
        away.curve = AnimationCurve::EaseIn;
        away.allowUserInteraction = true;
        ViewAnimation::animate(away, [&] { banner->setCenter(hiddenAt); }, [generation, banner, completion](bool) {
            State& st = state();
            // Checked again because a reset can come during the slide out, after the first check
            // passed.
            if (st.generation != generation) return;
            banner->removeFromSuperview();
            if (st.shown == banner) st.shown.reset();
            if (completion) completion();
            showNext();
        });
    });
}

NotificationBannerView* NotificationBannerView::visibleBanner() { return state().shown.get(); }

size_t NotificationBannerView::waitingBannerCount() { return state().waiting.size(); }

void NotificationBannerView::reset() {
    State& s = state();
    // Pending callbacks are not cancelled but go stale through the new generation. Completions of
    // the shown and the waiting banners are dropped, not run.
    ++s.generation;
    s.waiting.clear();
    if (s.shown) s.shown->removeFromSuperview();
    s.shown.reset();
}

}  // namespace qm
