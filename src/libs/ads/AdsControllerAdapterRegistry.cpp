/*
 * Fills a table from class name to factory when the registry is constructed, and answers lookups
 * from it. A caller finds a factory by name, then runs it with an Inputs object from which each
 * factory picks the fields its adapter needs.
 */
#include "libs/ads/AdsControllerAdapterRegistry.h"

#include "core/SharedInstance.h"
#include "libs/ads/AdsControllerInterstitialAppLovin.h"
#include "libs/ads/AdsControllerInterstitialChartboost.h"
#include "libs/ads/AdsControllerInterstitialFlurry.h"
#include "libs/ads/AdsControllerInterstitialIAds.h"

namespace qm {

AdsControllerAdapterRegistry& AdsControllerAdapterRegistry::shared() {
    return SharedInstance<AdsControllerAdapterRegistry>::get();
}

void AdsControllerAdapterRegistry::reset() { SharedInstance<AdsControllerAdapterRegistry>::reset(); }

AdsControllerAdapterRegistry::AdsControllerAdapterRegistry() {
    // The names are the lookup keys and must match the caller's text exactly; a differing letter
    // makes find() return null.
    registerClass("AdsControllerInterstitialChartboost", [](const Inputs& in) {
        return AdsControllerInterstitialChartboost::initWithChartboostIdAndChartboostSignatureAndMulticastInterstitialDelegate(
            in.id, in.signature, in.listeners);
    });
    registerClass("AdsControllerInterstitialFlurry", [](const Inputs& in) {
        return AdsControllerInterstitialFlurry::initWithRootControllerTestModeAndMulticastInterstitialDelegate(
            in.rootViewController, in.testMode, in.listeners);
    });
    registerClass("AdsControllerInterstitialAppLovin", [](const Inputs& in) {
        return AdsControllerInterstitialAppLovin::initWithMulticastInterstitialDelegate(in.listeners);
    });
    registerClass("AdsControllerInterstitialIAds", [](const Inputs& in) {
        return AdsControllerInterstitialIAds::initWithMulticastInterstitialDelegate(in.listeners);
    });
}

const AdsControllerAdapterRegistry::Factory* AdsControllerAdapterRegistry::find(const std::string& className) const {
    auto it = factories_.find(className);
    // The pointer leads into the map entry. It survives the adding of other names, but not
    // removeClass() for this name or a reset(), so use it at once.
    return it == factories_.end() ? nullptr : &it->second;
}

}  // namespace qm
