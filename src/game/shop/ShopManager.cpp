#include "game/shop/ShopManager.h"

#include <cstdlib>

namespace qm {
namespace {

std::unique_ptr<ShopManager>& instance() {
    static std::unique_ptr<ShopManager> shop;
    return shop;
}

// The user's locale as "en_US" from the environment ("en_US.UTF-8"); empty for none.
std::string userLocaleIdentifier() {
    for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string locale = value;
        return locale.substr(0, locale.find_first_of(".@"));
    }
    return {};
}

}  // namespace

ShopManager& ShopManager::sharedShopManager() {
    auto& shop = instance();
    if (!shop) shop.reset(new ShopManager());
    return *shop;
}

void ShopManager::reset() { instance().reset(); }

std::optional<std::string> ShopManager::priceStringForProductID(const std::string&) const { return std::nullopt; }

std::string ShopManager::getStoreCurrencyCode() const {
    if (!products_.empty()) return products_.front().priceLocale.currencyCode();
    return PriceLocale(userLocaleIdentifier()).currencyCode();
}

}  // namespace qm
