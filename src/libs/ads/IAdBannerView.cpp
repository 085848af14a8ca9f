/*
 * Turns the platform banner's results into calls on a weakly held delegate and lets that delegate
 * veto a touch. The first delegate set starts the only request made here; later ones just replace
 * the receiver.
 */
#include "libs/ads/IAdBannerView.h"

#include "libs/ads/AdsControllerIAdsBannerDelegate.h"
#include "platform/BannerAdNetwork.h"

namespace qm {

void IAdBannerView::setDelegate(const std::shared_ptr<AdsControllerIAdsBannerDelegate>& delegate) {
    delegate_ = delegate;
    if (requested_ || !delegate) return;
    // Set before calling out, so a delegate that sets itself again from the callback starts no
    // second request.
    requested_ = true;
    delegate->bannerViewWillLoadAd(*this);
    requestAd({});
}

bool IAdBannerView::isBannerLoaded() const { return network() && network()->isLoaded(); }

void IAdBannerView::networkLoaded() {
    if (auto listener = delegate()) listener->bannerViewDidLoadAd(*this);
}

void IAdBannerView::networkFailed(const std::string& reason) {
    if (auto listener = delegate()) listener->bannerViewDidFailToReceiveAdWithError(*this, reason);
}

void IAdBannerView::touched() {
    if (!isBannerLoaded()) return;
    // The house ad's page is the platform's in-game page of the advertised game.
    auto listener = delegate();
    // A refusal stops the touch before the page opens; with no delegate the page opens unasked.
    if (listener && !listener->bannerViewActionShouldBeginWillLeaveApplication(*this, false)) return;
    HouseBannerView::touched();
    if (listener) listener->bannerViewActionDidFinish(*this);
}

}  // namespace qm
