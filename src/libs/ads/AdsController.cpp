#include "libs/ads/AdsController.h"

#include <memory>

#include "core/Log.h"
#include "core/SharedInstance.h"

namespace qm {
AdsController& AdsController::instance() { return SharedInstance<AdsController>::get(); }

void AdsController::resetInstance() { SharedInstance<AdsController>::reset(); }

void AdsController::showInterstitialAtLocationAtViewController(const std::string& location, ViewController*) {
    QM_LOG_INFO("ads: interstitial asked for at \"%s\" (no ad network yet)", location.c_str());
    interstitialRequests_.push_back("show:" + location);
}

void AdsController::cacheInterstitial(const std::string& location) {
    QM_LOG_INFO("ads: interstitial pre-load asked for at \"%s\" (no ad network yet)", location.c_str());
    interstitialRequests_.push_back("cache:" + location);
}

}  // namespace qm
