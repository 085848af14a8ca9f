/*
 * Passes the network's load, failure and click reports to the weakly held delegate; once that
 * listener is gone, a report is dropped.
 */
#include "libs/ads/MoPubBannerView.h"

#include "libs/ads/AdsControllerMPBannerDelegate.h"

namespace qm {

void MoPubBannerView::networkLoaded() {
    if (auto listener = delegate()) listener->adViewDidLoadAd(*this);
}

void MoPubBannerView::networkFailed(const std::string&) {
    if (auto listener = delegate()) listener->adViewDidFailToLoadAd(*this);
}

void MoPubBannerView::networkClicked() {
    if (auto listener = delegate()) {
        // Both calls run back to back within one click.
        listener->willPresentModalViewForAd(*this);
        listener->didDismissModalViewForAd(*this);
    }
}

}  // namespace qm
