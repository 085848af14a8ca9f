#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Store.h"

namespace qm {

// The products a sandbox store sells, read from a JSON catalogue
// (resources/store/catalogue.json): identifier, title, description, price, the
// price's locale, "consumable" or "nonConsumable", and optional prices in other
// storefronts. The storefront (a locale such as "de_DE") picks those prices; a
// product without one for it keeps its own price and locale.
class StoreCatalogue {
public:
    static std::filesystem::path defaultFile();
    // The storefront of the "store.storefront" setting; empty: each product's own locale.
    static std::string storefrontFromSettings();

    // Nothing (and the reason) when the file cannot be read or is not a catalogue;
    // malformed entries are skipped with a logged error.
    static std::optional<std::vector<StoreProduct>> load(const std::filesystem::path& file,
                                                         const std::string& storefront, std::string* error = nullptr);
    // The default catalogue in the configured storefront; an empty one (logged) when it is unusable.
    static std::vector<StoreProduct> loadDefault();
};

}  // namespace qm
