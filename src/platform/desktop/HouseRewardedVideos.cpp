/*
 * Runs one rewarded video at a time: load starts a timer, finishLoading draws the fill, and show
 * passes a ready video to the presenter and starts the countdown. Playback finishes by one of two
 * routes, countdownEnded with a full watch or close with a partial one, and playing_ lets just the
 * first of them report ended. onScreen_ lasts longer than playing_, because the screen stays up
 * after the countdown until the player closes it.
 */
#include "platform/desktop/HouseRewardedVideos.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

HouseRewardedVideos::HouseRewardedVideos(std::string provider, double fill, double loadDelay, double seconds,
                                         std::string clickUrl)
    : provider_(std::move(provider)), fill_(fill), loadDelay_(loadDelay), seconds_(seconds), clickUrl_(std::move(clickUrl)) {}

HouseRewardedVideos::~HouseRewardedVideos() {
    if (loading_) RunLoop::main().cancel(loading_);
    if (countdown_) RunLoop::main().cancel(countdown_);
}

void HouseRewardedVideos::start(const std::string&, const std::string&) {
    Log::once("house.videos." + provider_, LogLevel::Info,
              "ads: the house network serves \"%s\" videos (fill %.2f, %.1f s loads, %.0f s long)", provider_.c_str(),
              fill_, loadDelay_, seconds_);
}

void HouseRewardedVideos::load() {
    // onScreen_ is not tested, so the next video can load while one plays; show refuses it until
    // the screen is closed.
    if (ready_ || loading_) return;
    std::weak_ptr<HouseRewardedVideos> weak = weak_from_this();
    loading_ = RunLoop::main().after(loadDelay_, [weak] {
        if (auto self = weak.lock()) self->finishLoading();
    });
}

void HouseRewardedVideos::finishLoading() {
    // Cleared first so that a listener can call load again from its failed callback.
    loading_ = 0;
    const bool filled = Random::ads().unit() < fill_;
    Listener listener = listener_;  // a callback may replace it
    if (filled) {
        ready_ = true;
        if (listener.loaded) listener.loaded();
    } else if (listener.failed) {
        listener.failed("no fill");
    }
}

bool HouseRewardedVideos::show(const std::any& screen) {
    if (!ready_ || onScreen_) return false;
    if (!presenter_) {
        QM_LOG_ERROR("ads: nothing can present the house video of \"%s\"", provider_.c_str());
        return false;
    }
    std::weak_ptr<HouseRewardedVideos> weak = weak_from_this();
    // Taken before the presenter runs, since the screen counts from the same moment that close
    // later measures against.
    startedAt_ = RunLoop::main().clock().now();
    Presentation presentation{provider_, seconds_, startedAt_, screen,
                              [weak] {
                                  if (auto self = weak.lock()) self->learnMore();
                              },
                              [weak] {
                                  if (auto self = weak.lock()) self->close();
                              }};
    if (!presenter_(presentation)) return false;
    // Spent only once the presenter has accepted it; a refusal above leaves the video ready.
    ready_ = false;
    onScreen_ = playing_ = true;
    countdown_ = RunLoop::main().after(seconds_, [weak] {
        if (auto self = weak.lock()) self->countdownEnded();
    });
    if (auto shown = listener_.shown) shown();
    return true;
}

void HouseRewardedVideos::countdownEnded() {
    countdown_ = 0;
    if (!playing_) return;
    // The screen is still open here, so close will later send hidden but no second ended.
    playing_ = false;
    if (auto ended = listener_.ended) ended(100.0, true);
}

void HouseRewardedVideos::learnMore() {
    if (!onScreen_) return;
    if (auto clicked = listener_.clicked) clicked();
    auto links = Platform::shared().links;
    if (!links || !links->openURL(clickUrl_))
        QM_LOG_WARN("ads: the house video's link %s could not be opened", clickUrl_.c_str());
}

void HouseRewardedVideos::close() {
    if (!onScreen_) return;
    // Lowered before any callback, so a close or learnMore made from inside one is ignored.
    onScreen_ = false;
    if (playing_) {
        playing_ = false;
        // Without the cancel, this timer could run on into the next video and end it early.
        if (countdown_) RunLoop::main().cancel(countdown_);
        countdown_ = 0;
        // The share watched in percent: 6 s of a 15 s video gives 40. The clamp below stops at
        // 99.9, so an early close cannot read as a full watch even if the clock has passed the end
        // while the timer has yet to run.
        const double played = seconds_ > 0 ? (RunLoop::main().clock().now() - startedAt_) / seconds_ * 100.0 : 100.0;
        if (auto ended = listener_.ended) ended(std::clamp(played, 0.0, 99.9), false);
    }
    // Comes after ended, so the listener knows the outcome before it hears that the screen is
    // gone.
    if (auto hidden = listener_.hidden) hidden();
}

}  // namespace qm
