#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cstdlib>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "game/engine/Aim.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopEventListener.h"
#include "game/support/Edition.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// The product words, in the order they are registered and asked for.
constexpr const char* kCatalogueWords[] = {
    "stuffedwallet",   "pileofmoney",     "moneypack",       "moneyfilledsuitcase", "retry",
    "playon",          "continue",        "survival",        "extralifesmall",      "extralifebig",
    "walletofbucks",   "pileofbucks",     "bagofbucks",      "suitcaseofbucks",     "handfulofdiamonds",
    "pileofdiamonds",  "bagofdiamonds",   "suitcaseofdiamonds", "chestofdiamonds",  "gausssniper",
    "gausssniper40",   "gausssniper50",   "gausssnipergc5",  "gausssnipergc10",     "gausssniperft",
    "magicsniper",     "magicsniper40",   "magicsniper50",   "magicsnipergc5",      "magicsnipergc10",
    "offermagic",      "magicsniperft",   "psychosniper",    "psychosniper40",      "psychosniper50",
    "psychosnipergc5", "psychosnipergc10", "offerpsycho",    "psychosniperft",      "rocketsniper",
    "rocketsniper50",  "dailybonus",      "startersdiscount", "noAds",
};

}  // namespace

std::shared_ptr<ShopManager> ShopManager::sharedPointer() {
    return SharedInstance<ShopManager>::pointer([] { return std::unique_ptr<ShopManager>(new ShopManager()); },
                                                [](ShopManager&) {
                                                    Aim::setPriceLookup([](const std::string& productId) {
                                                        return sharedShopManager().priceStringForProductID(productId);
                                                    });
                                                });
}

ShopManager& ShopManager::sharedShopManager() { return *sharedPointer(); }

void ShopManager::reset() {
    if (ShopManager* shop = SharedInstance<ShopManager>::existing()) {
        shop->cancelPurchaseTimer();
        shop->shopEventsListener_.reset();
    }
    SharedInstance<ShopManager>::reset();
}

// The listener stays held after a timeout: a late success still reaches it.
ShopManager::ShopManager()
    : cancelTimer_([this](const std::string& productId) {
          if (std::shared_ptr<ShopEventListener> listener = shopEventsListener_)
              listener->handleOnShopTransactionFailed(productId);
      }) {}

ShopManager::~ShopManager() = default;

std::string ShopManager::productIdForWord(const std::string& word) {
    if (word == "noAds") return "quietmeridian.kelptide.noAds";
    return (Edition::isPaid() ? "quietmeridianpro.kelptide." : "quietmeridian.kelptide.") + word;
}

std::vector<std::string> ShopManager::catalogueProductIds() {
    std::vector<std::string> ids;
    for (const char* word : kCatalogueWords) ids.push_back(productIdForWord(word));
    return ids;
}

namespace {

// The purchase module's outcomes come to this shop, also when a screen buys before the launch loaded it.
BRMStoreKit& purchaseModule() {
    BRMStoreKit& storeKit = BRMStoreKit::sharedInstance();
    if (storeKit.storeDelegate() != ShopManager::sharedPointer()) storeKit.setStoreDelegate(ShopManager::sharedPointer());
    return storeKit;
}

}  // namespace

void ShopManager::load() {
    requestProductData();
    BRMStoreKit& storeKit = purchaseModule();
    storeKit.setApplicationId(Settings::shared().getString(Edition::isPaid() ? "store.paidAppId" : "store.freeAppId"));
}

void ShopManager::requestProductData() {
    const auto& registered = BRMStoreKit::registeredProductIds();
    for (const std::string& id : catalogueProductIds())
        if (std::find(registered.begin(), registered.end(), id) == registered.end()) BRMStoreKit::registerProductId(id);
    BRMStoreKit::sharedInstance().requestProductsData();
}

void ShopManager::finishedLoadingProductDataWithInformation(const std::map<std::string, StoreProduct>& products) {
    products_.clear();
    for (const auto& [id, product] : products) products_.push_back(product);
}

std::optional<StoreProduct> ShopManager::productForProductID(const std::string& productId) const {
    for (const StoreProduct& product : products_)
        if (product.identifier == productId) return product;
    return std::nullopt;
}

std::optional<std::string> ShopManager::priceStringForProductID(const std::string& productId) const {
    auto product = productForProductID(productId);
    if (!product) return std::nullopt;
    std::string text = product->priceLocale.formatPrice(product->price);
    if (text.empty() || text == "(null)") return std::nullopt;
    return text;
}

std::optional<double> ShopManager::priceForProductID(const std::string& productId) const {
    auto product = productForProductID(productId);
    if (!product) return std::nullopt;
    return product->price;
}

std::string ShopManager::getStoreCurrencyCode() const {
    if (!products_.empty()) return products_.front().priceLocale.currencyCode();
    return getUserCurrencyCode();
}

std::string ShopManager::getUserCurrencyCode() {
    const auto& device = Platform::shared().device;
    return PriceLocale(device ? device->localeIdentifier() : std::string()).currencyCode();
}

void ShopManager::buyProductFromExternalSourceWithListener(const std::string& productId,
                                                          std::weak_ptr<ShopEventListener> listener) {
    isRestoring_ = false;
    setEventListener(listener.lock());
    buyProductFromExternalSource(productId);
}

void ShopManager::buyProductFromExternalSource(const std::string& productId) {
    isRestoring_ = false;
    // The timer goes first: a purchase the module refuses at once cancels it again.
    scheduleCancelPurchaseTimer();
    purchaseModule().buyProduct(productId);
}

void ShopManager::restorePurchasesWithListener(std::weak_ptr<ShopEventListener> listener) {
    isRestoring_ = true;
    setEventListener(listener.lock());
    purchaseModule().restorePurchases();
}

void ShopManager::scheduleCancelPurchaseTimer() { cancelTimer_.schedule(); }

void ShopManager::cancelPurchaseTimer() { cancelTimer_.cancelAll(); }

void ShopManager::cancelTransaction() { cancelTimer_.reportPendingTransactions(); }

bool ShopManager::purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                                       const std::string& transactionId) {
    QM_LOG_INFO("shop: %s bought (transaction %s)", productId.c_str(), transactionId.c_str());
    const bool credited = provideContent(productId);
    cancelPurchaseTimer();
    if (!credited)
        QM_LOG_ERROR("shop: %s could not be saved; the store offers the purchase again", productId.c_str());
    if (std::shared_ptr<ShopEventListener> listener = shopEventsListener_) {
        if (!isRestoring_) shopEventsListener_.reset();
        if (credited)
            listener->handleOnShopTransactionCompleted(productId);
        else
            listener->handleOnShopTransactionFailed(productId);
    }
    // Answered NO, the purchase module leaves the transaction unfinished, to be delivered again.
    return credited;
}

void ShopManager::purchaseFinishedWithError(const StoreError& error) {
    QM_LOG_INFO("shop: the purchase ended without content (store error %d)", int(error.code));
    cancelPurchaseTimer();
    std::shared_ptr<ShopEventListener> listener = std::move(shopEventsListener_);
    shopEventsListener_.reset();
    if (listener) listener->handleOnShopTransactionFailed("");
}

bool ShopManager::provideContent(const std::string& productId) {
    // Currencies, guns and packs are credited here once the shop sells them;
    // the buying screen credits its own content (lives, retries) when told.
    QM_LOG_INFO("shop: %s delivered", productId.c_str());
    return RecordsManager::sharedRecordsManager().save();
}

void ShopManager::scheduleFutureOffer() {
    if (futureOfferScheduled_) return;
    futureOfferScheduled_ = true;
    QM_LOG_INFO("shop: the weapon offer is due in 45 s");
}

}  // namespace qm
