#pragma once
#include <memory>
#include <optional>
#include <string>

namespace qm {

// The shop: products, currencies and offers over the purchase module. So far
// only what the premium scopes ask of it; the product list, purchases and
// offers come with the shop's own work.
class ShopManager {
public:
    static ShopManager& sharedShopManager();
    static void reset();  // tests

    // The product's localized price, or nothing while the store has not
    // described it (no product data has been loaded yet).
    std::optional<std::string> priceStringForProductID(const std::string& productId) const;

private:
    ShopManager() = default;
};

}  // namespace qm
