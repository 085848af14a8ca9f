#pragma once
#include <map>
#include <memory>
#include <string>

namespace qm {

class BannerController;
class View;
class ViewController;

// The banner slots of a screen, by location: attached to the screen, owned by
// it and gone with it.
namespace ViewControllerBanners {

using BannerControllersDict = std::map<std::string, std::shared_ptr<BannerController>>;

// The screen's map, made empty on first use.
BannerControllersDict& bannerControllersDict(ViewController& screen);
// A new slot for the location (replacing an earlier one).
std::shared_ptr<BannerController> addBannerLocation(ViewController& screen, const std::string& location);
// Hands a banner view to the location's slot, made when there is none.
void addBannerForLocation(ViewController& screen, const std::shared_ptr<View>& banner, const std::string& location);
std::shared_ptr<BannerController> bannerControllerForLocation(ViewController& screen, const std::string& location);

}  // namespace ViewControllerBanners
}  // namespace qm
