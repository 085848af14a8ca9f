#include "game/shop/ShopManager.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/shop/ShopEventListener.h"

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

void ShopManager::buyProductFromExternalSourceWithListener(const std::string& productId,
                                                          std::weak_ptr<ShopEventListener> listener) {
    QM_LOG_WARN("shop: %s cannot be bought yet; the purchase fails", productId.c_str());
    RunLoop::main().after(0, [productId, listener] {
        if (auto l = listener.lock()) l->handleOnShopTransactionFailed(productId);
    });
}

void ShopManager::scheduleFutureOffer() {
    if (futureOfferScheduled_) return;
    futureOfferScheduled_ = true;
    QM_LOG_INFO("shop: the weapon offer is due in 45 s");
}

}  // namespace qm
