/*
 * Attaches a map of banner slots to a screen under one key and routes banners into it by location.
 * Every function reaches the map through bannerControllersDict(), so even a lookup attaches an
 * empty map to a screen that had none.
 */
#include "libs/ads/ViewControllerBanners.h"

#include "libs/ads/BannerController.h"
#include "ui/ViewController.h"

namespace qm::ViewControllerBanners {
namespace {
constexpr const char* kKey = "ads.bannerControllersDict";
}

BannerControllersDict& bannerControllersDict(ViewController& screen) {
    // The cast is unchecked, so nothing but a BannerControllersDict may be stored under kKey.
    auto dict = std::static_pointer_cast<BannerControllersDict>(screen.associatedObject(kKey));
    if (!dict) {
        dict = std::make_shared<BannerControllersDict>();
        screen.setAssociatedObject(kKey, dict);
    }
    return *dict;
}

std::shared_ptr<BannerController> addBannerLocation(ViewController& screen, const std::string& location) {
    auto slot = BannerController::initWithLocationAndViewController(location, &screen);
    bannerControllersDict(screen)[location] = slot;
    return slot;
}

void addBannerForLocation(ViewController& screen, const std::shared_ptr<View>& banner, const std::string& location) {
    auto slot = bannerControllerForLocation(screen, location);
    if (!slot) slot = addBannerLocation(screen, location);
    slot->addBanner(banner);
}

std::shared_ptr<BannerController> bannerControllerForLocation(ViewController& screen, const std::string& location) {
    BannerControllersDict& dict = bannerControllersDict(screen);
    // Uses find() because operator[] would insert a null slot for an unknown location.
    auto it = dict.find(location);
    return it == dict.end() ? nullptr : it->second;
}

}  // namespace qm::ViewControllerBanners
