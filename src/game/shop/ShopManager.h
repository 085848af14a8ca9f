#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SharedInstance.h"
#include "libs/storekit/BRMStoreDelegate.h"
#include "libs/storekit/PurchaseCancelTimer.h"
#include "platform/Store.h"

namespace qm {

class ShopEventListener;

// The one road between the screens that sell something and the store: it
// registers the game's products with the purchase module, keeps their data
// for prices, buys on behalf of a screen (its listener) with a 120 s cancel
// timer, and tells the listener how the purchase ended. What a product credits
// beyond the buying screen's own content comes with the shop's own work.
class ShopManager : public BRMStoreDelegate {
public:
    // A purchase the store has not ended by then is reported to the screen as failed.
    static constexpr double kCancelDelay = PurchaseCancelTimer::kCancelDelaySeconds;

        static ShopManager& sharedShopManager();
    // The same shop as the purchase module holds it (its store delegate).
    static std::shared_ptr<ShopManager> sharedPointer();
    static void reset();  // tests

    // The edition's identifier of a product word ("noAds" is always the free edition's).
    static std::string productIdForWord(const std::string& word);
    // Every identifier the shop registers, in the order of registration.
    static std::vector<std::string> catalogueProductIds();

    // At launch: product data, this shop as the purchase module's delegate, the edition's store id.
    void load();
    // Registers the catalogue and asks the purchase module for its data (at each activation).
    void requestProductData();
    void finishedLoadingProductDataWithInformation(const std::map<std::string, StoreProduct>& products) override;

    std::optional<StoreProduct> productForProductID(const std::string& productId) const;
    // The product's price in its own currency, or nothing while the store has not described it.
    std::optional<std::string> priceStringForProductID(const std::string& productId) const;
    std::optional<double> priceForProductID(const std::string& productId) const;

    // The products the store described (the product request fills this).
    const std::vector<StoreProduct>& products() const { return products_; }
    void setProducts(std::vector<StoreProduct> products) { products_ = std::move(products); }

    // The currency of the first product's price locale, else of the user's locale ("USD").
    std::string getStoreCurrencyCode() const;
    static std::string getUserCurrencyCode();

    // Holds the listener (the previous one hears nothing more) and buys the
    // product; the listener hears exactly one completion or failure.
    void buyProductFromExternalSourceWithListener(const std::string& productId,
                                                  std::weak_ptr<ShopEventListener> listener);
    void buyProductFromExternalSource(const std::string& productId);
    void setEventListener(std::shared_ptr<ShopEventListener> listener) { shopEventsListener_ = std::move(listener); }
    const std::shared_ptr<ShopEventListener>& eventListener() const { return shopEventsListener_; }
    // Restored products each reach the listener, which stays held.
    void restorePurchasesWithListener(std::weak_ptr<ShopEventListener> listener);
    bool isRestoring() const { return isRestoring_; }

    void scheduleCancelPurchaseTimer();
    void cancelPurchaseTimer();
    // The store never answered: each transaction still in its queue is a failure to the listener.
    void cancelTransaction();

    // Credits the purchase and tells the screen; NO (the screen hears of a failure) when the
    // credit could not be saved, so the store delivers the purchase again.
    bool purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                             const std::string& transactionId) override;
    void purchaseFinishedWithError(const StoreError& error) override;
    // Credits what the product holds beyond the buying screen's own content and saves the
    // record; false when the record could not be saved (the purchase is then not taken).
    bool provideContent(const std::string& productId);

    // Once: the shop's weapon offer 45 s later (the offers come with the shop).
    void scheduleFutureOffer();
    bool futureOfferScheduled() const { return futureOfferScheduled_; }

    ~ShopManager() override;

private:
    template <class, bool> friend class SharedInstance;
    ShopManager();
    std::vector<StoreProduct> products_;
    std::shared_ptr<ShopEventListener> shopEventsListener_;
    PurchaseCancelTimer cancelTimer_;
    bool isRestoring_ = false;
    bool futureOfferScheduled_ = false;
};

}  // namespace qm
