#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace qm {

class ShopEventListener;

// The shop: products, currencies and offers over the purchase module. So far
// only what the premium scopes and the reminders ask of it; the product
// requests, purchases and offers come with the shop's own work.
class ShopManager {
public:
    static ShopManager& sharedShopManager();
    static void reset();  // tests

    // The product's localized price, or nothing while the store has not
    // described it (no product data has been loaded yet).
    std::optional<std::string> priceStringForProductID(const std::string& productId) const;

    // The products the store described (the product request fills this).
    const std::vector<StoreProduct>& products() const { return products_; }
    void setProducts(std::vector<StoreProduct> products) { products_ = std::move(products); }

    // The currency of the first product's price locale, else of the user's locale ("USD").
    std::string getStoreCurrencyCode() const;

    // Remembers the listener (not owned) and starts buying the product; the
    // listener hears completion or failure later. Until the shop sells through
    // the purchase module every purchase fails, on the next pass of the run loop.
    void buyProductFromExternalSourceWithListener(const std::string& productId,
                                                  std::weak_ptr<ShopEventListener> listener);
    // Once: the shop's weapon offer 45 s later (the offers come with the shop).
    void scheduleFutureOffer();
    bool futureOfferScheduled() const { return futureOfferScheduled_; }

private:
    ShopManager() = default;
    std::vector<StoreProduct> products_;
    bool futureOfferScheduled_ = false;
};

}  // namespace qm
