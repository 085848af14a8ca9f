#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace qm {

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

private:
    ShopManager() = default;
    std::vector<StoreProduct> products_;
};

}  // namespace qm
