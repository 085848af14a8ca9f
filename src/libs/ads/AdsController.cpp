#include "libs/ads/AdsController.h"

#include <memory>

#include "core/Log.h"

namespace qm {
namespace {

std::unique_ptr<AdsController>& slot() {
    static std::unique_ptr<AdsController> controller;
    return controller;
}

}  // namespace

AdsController& AdsController::instance() {
    if (!slot()) slot().reset(new AdsController());
    return *slot();
}

void AdsController::resetInstance() { slot().reset(); }

void AdsController::showInterstitialAtLocationAtViewController(const std::string& location, ViewController*) {
    QM_LOG_INFO("ads: interstitial asked for at \"%s\" (no ad network yet)", location.c_str());
    interstitialRequests_.push_back("show:" + location);
}

void AdsController::cacheInterstitial(const std::string& location) {
    QM_LOG_INFO("ads: interstitial pre-load asked for at \"%s\" (no ad network yet)", location.c_str());
    interstitialRequests_.push_back("cache:" + location);
}

}  // namespace qm
