/*
 * Plays one banner slot: load starts a timer on the main run loop, finishLoading draws whether the
 * slot fills, and touched reports the click and opens the link while a banner is loaded.
 */
#include "platform/desktop/HouseBanners.h"

#include "core/Log.h"
#include "core/Random.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"

namespace qm {

HouseBanners::HouseBanners(std::string provider, double fill, double loadDelay, std::string clickUrl)
    : provider_(std::move(provider)), fill_(fill), loadDelay_(loadDelay), clickUrl_(std::move(clickUrl)) {}

HouseBanners::~HouseBanners() {
    if (loading_) RunLoop::main().cancel(loading_);
}

void HouseBanners::load(const std::string&) {
    // A new request replaces the pending one and restarts the delay: with 2 s, loads at 0 s and 1
    // s give one answer, at 3 s.
    if (loading_) RunLoop::main().cancel(loading_);
    std::weak_ptr<HouseBanners> weak = weak_from_this();
    loading_ = RunLoop::main().after(loadDelay_, [weak] {
        if (auto self = weak.lock()) self->finishLoading();
    });
}

void HouseBanners::finishLoading() {
    loading_ = 0;
    // The latest draw decides alone, so a reload without fill also ends an earlier banner.
    loaded_ = Random::ads().unit() < fill_;
    // The copy keeps the callbacks alive if one of them sets another listener.
    Listener listener = listener_;
    if (loaded_) {
        if (listener.loaded) listener.loaded();
    } else if (listener.failed) {
        listener.failed("no fill");
    }
}

void HouseBanners::touched() {
    if (!loaded_) return;
    if (auto clicked = listener_.clicked) clicked();
    auto links = Platform::shared().links;
    if (!links || !links->openURL(clickUrl_))
        QM_LOG_WARN("ads: the house banner's link %s could not be opened", clickUrl_.c_str());
}

}  // namespace qm
