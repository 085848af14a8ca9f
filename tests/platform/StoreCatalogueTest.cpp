/*
 * Loads product catalogues through StoreCatalogue and checks what comes out: the bundled file with
 * and without a storefront locale, then hand-written files with bad content. A bad entry costs
 * only itself and a log line, while a file that cannot be read or parsed gives no catalogue at
 * all.
 */
#include "platform/StoreCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Returns a pointer into the given vector, or null when no product has the identifier. It is valid
// only while that vector lives unchanged, so callers keep the loaded catalogue in a local.
const StoreProduct* find(const std::vector<StoreProduct>& products, const std::string& id) {
    auto it = std::find_if(products.begin(), products.end(), [&](const StoreProduct& p) { return p.identifier == id; });
    return it == products.end() ? nullptr : &*it;
}

TEST(StoreCatalogueTest, BundledCatalogueSellsBothEditionsAndTheFreeNoAds) {
    std::string error;
    auto products = StoreCatalogue::load(StoreCatalogue::defaultFile(), "", &error);
    ASSERT_TRUE(products) << error;
    EXPECT_EQ(products->size(), 97u);  // 48 words in each edition and one "noAds"
    for (const char* prefix : {"quietmeridian.kelptide.", "quietmeridianpro.kelptide."}) {
        for (const char* word : {"stuffedwallet", "chestofdiamonds", "magicsniperft", "offerpsycho", "startersdiscount",
                                 "extrabullets", "extrachances", "saveft", "anniversarypack", "specialpack"})
            EXPECT_TRUE(find(*products, std::string(prefix) + word)) << prefix << word;
    }
    EXPECT_TRUE(find(*products, "quietmeridian.kelptide.noAds"));
    EXPECT_FALSE(find(*products, "quietmeridianpro.kelptide.noAds"));

    const StoreProduct* gun = find(*products, "quietmeridian.kelptide.gausssniper");
    ASSERT_TRUE(gun);
    EXPECT_FALSE(gun->consumable);
    EXPECT_EQ(gun->priceLocale.identifier(), "en_US");
    EXPECT_TRUE(find(*products, "quietmeridian.kelptide.moneypack")->consumable);
}

// The same bundled file is loaded as in the test above; only the locale argument differs, and it
// decides both the price and the locale the product carries.
TEST(StoreCatalogueTest, StorefrontPicksItsOwnPrices) {
    auto products = StoreCatalogue::load(StoreCatalogue::defaultFile(), "ja_JP");
    ASSERT_TRUE(products);
    const StoreProduct* pack = find(*products, "quietmeridian.kelptide.stuffedwallet");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->priceLocale.identifier(), "ja_JP");
    EXPECT_EQ(pack->priceLocale.formatPrice(pack->price), "¥120");
}

TEST(StoreCatalogueTest, MalformedEntriesAreSkippedAndAnUnreadableFileRefused) {
    test::TempDir dir;
    std::ofstream(dir / "catalogue.json") << R"({"products": [
        {"identifier": "a", "title": "A", "price": "0.99", "locale": "en_US"},
        {"identifier": "b", "title": "B", "price": "cheap", "locale": "en_US"},
        {"title": "no identifier", "price": 1, "locale": "en_US"},
        {"identifier": "a", "title": "A again", "price": 1, "locale": "en_US"},
        {"identifier": "c", "price": 2, "locale": "en_US", "type": "subscription"},
        "not a product"
    ]})";
    test::LogCapture errors;
    auto products = StoreCatalogue::load(dir / "catalogue.json", "");
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 1u);
    EXPECT_EQ(products->front().identifier, "a");
    // Six entries leave one product and five lines: one line for each entry dropped, including one
    // of the two that share the identifier "a".
    EXPECT_EQ(errors.lines().size(), 5u);

    // The array and the object are never closed, so the document as a whole fails to parse.
    std::ofstream(dir / "broken.json") << "{\"products\": [";
    std::string error;
    EXPECT_FALSE(StoreCatalogue::load(dir / "broken.json", "", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StoreCatalogue::load(dir / "missing.json", "", &error));
}

}  // namespace
}  // namespace qm
