#include "game/shop/ShopManager.h"

namespace qm {
namespace {

std::unique_ptr<ShopManager>& instance() {
    static std::unique_ptr<ShopManager> shop;
    return shop;
}

}  // namespace

ShopManager& ShopManager::sharedShopManager() {
    auto& shop = instance();
    if (!shop) shop.reset(new ShopManager());
    return *shop;
}

void ShopManager::reset() { instance().reset(); }

std::optional<std::string> ShopManager::priceStringForProductID(const std::string&) const { return std::nullopt; }

}  // namespace qm
