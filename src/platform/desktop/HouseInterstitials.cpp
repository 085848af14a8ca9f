/*
 * Runs full-screen ads per placement through three states: absent, loading (a timer in loading_)
 * and ready (a name in ready_). cache starts the timer, finishLoading draws the fill and moves the
 * placement on, and show hands a ready ad to the presenter and uses it up. The presenter gets two
 * callbacks that lead back here through weak pointers, so a screen that outlives this object does
 * no harm by calling them.
 */
#include "platform/desktop/HouseInterstitials.h"

#include "core/Log.h"
#include "core/Random.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

HouseInterstitials::HouseInterstitials(std::string provider, double fill, double loadDelay, std::string clickUrl)
    : provider_(std::move(provider)), fill_(fill), loadDelay_(loadDelay), clickUrl_(std::move(clickUrl)) {}

HouseInterstitials::~HouseInterstitials() {
    for (const auto& [placement, timer] : loading_) RunLoop::main().cancel(timer);
}

void HouseInterstitials::start(const Session&) {
    Log::once("house.ads." + provider_, LogLevel::Info, "ads: the house network serves \"%s\" (fill %.2f, %.1f s loads)",
              provider_.c_str(), fill_, loadDelay_);
}

void HouseInterstitials::cache(const std::string& placement) {
    // Asking again while the ad is loading or ready changes nothing, so a placement has at most
    // one timer and one ad.
    if (ready_.count(placement) || loading_.count(placement)) return;
    std::weak_ptr<HouseInterstitials> weak = weak_from_this();
    auto finish = [weak, placement] {
        if (auto self = weak.lock()) self->finishLoading(placement);
    };
    loading_[placement] = RunLoop::main().after(loadDelay_, finish);
}

void HouseInterstitials::finishLoading(const std::string& placement) {
    // Cleared before the callbacks, so a listener told of "no fill" can call cache again at once;
    // otherwise the check there would turn it away.
    loading_.erase(placement);
    const bool filled = Random::ads().unit() < fill_;
    Listener listener = listener_;  // a callback may replace it
    if (filled) {
        ready_.insert(placement);
        if (listener.loaded) listener.loaded(placement);
    } else if (listener.failed) {
        listener.failed(placement, "no fill");
    }
}

bool HouseInterstitials::show(const std::string& placement, const std::any& screen) {
    if (!ready_.count(placement)) return false;
    Listener listener = listener_;
    // The listener may veto the display; the ad then stays ready for a later show.
    if (listener.shouldDisplay && !listener.shouldDisplay(placement)) return false;
    if (!presenter_) {
        QM_LOG_ERROR("ads: nothing can present the house ad of \"%s\" at \"%s\"", provider_.c_str(), placement.c_str());
        return false;
    }
    std::weak_ptr<HouseInterstitials> weak = weak_from_this();
    // Both callbacks share this flag, also across copies of the presentation; a plain bool
    // captured by value would be separate in each.
    auto open = std::make_shared<bool>(true);  // one close per ad, no click after it
    Presentation presentation{provider_, placement, screen,
                              [weak, placement, open] {
                                  if (auto self = weak.lock(); self && *open) self->clicked(placement);
                              },
                              [weak, placement, open] {
                                  // The flag drops before the listener hears of the close, so a
                                  // second close from inside that callback does nothing.
                                  if (!*open) return;
                                  *open = false;
                                  auto self = weak.lock();
                                  if (self && self->listener_.closed) {
                                      // The listener is looked up at closing time, so one set
                                      // while the ad was open gets the call; the copy survives
                                      // being replaced during it.
                                      auto closed = self->listener_.closed;
                                      closed(placement);
                                  }
                              }};
    // A presenter that could not show the ad leaves it ready, and the listener's shown is not
    // called.
    if (!presenter_(presentation)) return false;
    ready_.erase(placement);
    if (listener.shown) listener.shown(placement);
    return true;
}

void HouseInterstitials::clicked(const std::string& placement) {
    if (auto handler = listener_.clicked) handler(placement);
    auto links = Platform::shared().links;
    if (!links || !links->openURL(clickUrl_))
        QM_LOG_WARN("ads: the house ad's link %s could not be opened", clickUrl_.c_str());
}

}  // namespace qm
