/*
 * Turns the JSON catalogue into the list of products for one storefront. The file is read and
 * parsed, then each entry is checked by itself: a bad entry costs only that product, while an
 * unreadable file or a missing list costs the whole catalogue. The default loader takes file and
 * storefront from the resources and settings and turns failure into an empty list.
 */
#include "platform/StoreCatalogue.h"

#include <set>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"

namespace qm {
namespace {

// Prices are written as decimal text ("0.99") or as numbers.
std::optional<double> readPrice(const Value& v) {
    if (v.isString()) {
        const std::string& text = v.asString();
        try {
            size_t used = 0;
            double price = std::stod(text, &used);
            // The whole text must be the number: for "0.99 EUR" stod stops after 4 of 8
            // characters, and the price is refused rather than cut short.
            if (used == text.size() && price >= 0) return price;
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    if ((v.isInteger() || v.isReal()) && v.asDouble() >= 0) return v.asDouble();
    return std::nullopt;
}

// On failure the reason goes to why, which must not be null.
std::optional<StoreProduct> readProduct(const Value& entry, const std::string& storefront, std::string* why) {
    auto fail = [why](std::string reason) {
        *why = std::move(reason);
        return std::optional<StoreProduct>();
    };
    if (!entry.isDictionary()) return fail("not an object");
    StoreProduct p;
    p.identifier = entry["identifier"].asString();
    if (p.identifier.empty()) return fail("no identifier");
    p.title = entry["title"].asString();
    p.description = entry["description"].asString();
    std::optional<double> price = readPrice(entry["price"]);
    std::string locale = entry["locale"].asString();
    if (!price || locale.empty()) return fail(p.identifier + ": no price or no locale");
    const Value& local = entry["prices"][storefront];
    // A storefront price replaces amount and locale together, so an amount is never shown in
    // another country's currency. With "de_DE" and a price listed for it, that price and de_DE are
    // used; with none listed, the entry's own pair stays. A price that is listed but malformed
    // refuses the product instead of falling back.
    if (!storefront.empty() && !local.isNull()) {
        std::optional<double> localPrice = readPrice(local);
        if (!localPrice) return fail(p.identifier + ": bad price for " + storefront);
        price = localPrice;
        locale = storefront;
    }
    p.price = *price;
    p.priceLocale = PriceLocale(locale);
    // An entry that names no type is taken as consumable.
    std::string type = entry["type"].asString("consumable");
    if (type != "consumable" && type != "nonConsumable")
        return fail(p.identifier + ": unknown type \"" + type + "\"");
    p.consumable = type == "consumable";
    return p;
}

}  // namespace

std::filesystem::path StoreCatalogue::defaultFile() { return Paths::shared().resource("store/catalogue.json"); }

std::string StoreCatalogue::storefrontFromSettings() { return Settings::shared().getString("store.storefront"); }

std::optional<std::vector<StoreProduct>> StoreCatalogue::load(const std::filesystem::path& file,
                                                             const std::string& storefront, std::string* error) {
    std::string why;
    std::optional<std::string> text = readFile(file, &why);
    std::optional<Value> root;
    if (text) root = parseJson(*text, &why);
    if (root && !(*root)["products"].isArray()) why = "no list of products";
    // An empty reason means success here, so reading and parsing must leave one whenever they give
    // nothing; the list below is reached only with a parsed root.
    if (!why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }

    std::vector<StoreProduct> products;
    std::set<std::string> seen;
    for (const Value& entry : (*root)["products"].asArray()) {
        std::optional<StoreProduct> p = readProduct(entry, storefront, &why);
        // The first entry with an identifier wins. Only entries that passed the checks are
        // remembered, so a malformed one does not block a good one after it.
        if (p && !seen.insert(p->identifier).second) {
            why = p->identifier + ": listed twice";
            p.reset();
        }
        if (!p) {
            QM_LOG_ERROR("store catalogue %s: skipping a product (%s)", file.c_str(), why.c_str());
            continue;
        }
        products.push_back(std::move(*p));
    }
    return products;
}

std::vector<StoreProduct> StoreCatalogue::loadDefault() {
    std::string error;
    auto products = load(defaultFile(), storefrontFromSettings(), &error);
    if (!products) {
        QM_LOG_ERROR("store catalogue %s is unusable (%s); the store sells nothing", defaultFile().c_str(),
                     error.c_str());
        return {};
    }
    return *products;
}

}  // namespace qm
