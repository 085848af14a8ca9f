#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "libs/storekit/BRMStoreDelegate.h"
#include "platform/Store.h"
#include "ui/AlertViewDelegate.h"

namespace qm {

class AlertView;
class ShopEventListener;

// The one road between the screens that sell something and the store: it
// registers the game's products with the purchase module, keeps their data
// for prices, buys on behalf of a screen (its listener) with a 120 s cancel
// timer, credits every purchase durably (ProductCredit) and tells the screen
// that started it, once, how it ended. It also runs the premium-gun offer that
// follows a purchase.
class ShopManager : public BRMStoreDelegate, public AlertViewDelegate {
public:
    // A purchase the store has not ended by then is reported to its screen as failed.
    static constexpr double kCancelDelay = 120.0;
    // The premium-gun offer comes this long after a purchase.
    static constexpr double kOfferDelay = 45.0;
    // How many credited transaction identifiers the player record keeps.
    static constexpr size_t kCreditedKept = 200;
    // Posted (object: the shop, user info: the product identifier) for a credit that no
    // waiting screen was told of: a late success, the offer's purchase, one at launch.
    static constexpr const char* kShopCreditedNotification = "ShopCredited";
    static constexpr const char* kBoughtWeaponNotification = "BoughtWeapon";
    static constexpr const char* kUpdateWorldsNotification = "UpdateWorlds";

    static ShopManager& sharedShopManager();
    // The same shop as the purchase module holds it (its store delegate).
    static std::shared_ptr<ShopManager> sharedPointer();
    static void reset();  // tests

    // The edition's identifier of a product word ("noAds" is always the free edition's).
    static std::string productIdForWord(const std::string& word);
    // The word of one of the edition's identifiers; nothing for any other identifier.
    static std::optional<std::string> wordOfProductId(const std::string& productId);
    // Every identifier the shop registers, in the order of registration: the catalogue,
    // then the words screens buy beyond it.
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

    // Currency code taken from the first product's price locale; falls back to the
    // user's own locale, and to "USD" when neither says.
    std::string getStoreCurrencyCode() const;
    static std::string getUserCurrencyCode();

    // Holds the listener (the previous one hears nothing more) and buys the product;
    // the listener hears exactly one completion or failure of that product.
    void buyProductFromExternalSourceWithListener(const std::string& productId,
                                                  std::weak_ptr<ShopEventListener> listener);
    void buyProductFromExternalSource(const std::string& productId);
    void setEventListener(std::shared_ptr<ShopEventListener> listener);
    const std::shared_ptr<ShopEventListener>& eventListener() const { return shopEventsListener_; }
    // Restored products each reach the listener, which stays held until the next purchase.
    void restorePurchasesWithListener(std::weak_ptr<ShopEventListener> listener);
    bool isRestoring() const { return isRestoring_; }

    // A replay of one mission is bought for a chapter and a mission: the order is saved
    // before the purchase starts, so a purchase that completes after a crash still pays for
    // it. False (nothing bought) while a paid replay is still waiting to be played.
    bool buyReplayWithListener(int chapter, int mission, std::weak_ptr<ShopEventListener> listener);
    // The paid replay waiting for that chapter, if any, and its use when the replay starts.
    static std::optional<int> pendingReplayMission(int chapter);
    static void usePendingReplay();

    void scheduleCancelPurchaseTimer();
    void cancelPurchaseTimer();
    // The store never answered: the waiting screen hears of one failure and is let go.
    void cancelTransaction();

    // Credits the purchase (once per transaction) and tells the screen that waits for it;
    // NO (the screen hears of a failure) when the credit could not be saved, so the store
    // delivers the purchase again.
    bool purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                             const std::string& transactionId) override;
    void purchaseFinishedWithError(const StoreError& error) override;
    void purchaseFailedForProductId(const std::string& productId, const StoreError& error) override;
    // Credits what the product holds, sends the purchase events and saves the record with
    // the transaction marked as credited; false when the record could not be saved.
    bool provideContent(const std::string& productId, const std::string& transactionId = {});
    static bool wasTransactionCredited(const std::string& transactionId);
    // Posts "BoughtWeapon": the textures are loaded again at the next mission.
    void notifyToReload();
    // The alert of a shop that cannot reach the store (no purchase path shows it).
    void erro();

    // The premium-gun offer.
    void scheduleFutureOffer();
    void cancelFutureOffer();
    void tryToOfferSomeProduct();
    void tryOfferProduct(const std::string& productId);
    void checkPendingOffer();
    void offerProduct(const std::string& productId);
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void buyWeaponGauss();
    void buyWeaponMagic();
    void buyWeaponPsycho();
    bool countingDownToOffer() const { return countingDownToOffer_; }
    bool futureOfferScheduled() const { return countingDownToOffer_; }
    const std::string& waitingToOffer() const { return waitingToOffer_; }
    const std::string& offeredProduct() const { return kProdutoOferecido_; }

    ~ShopManager() override;

private:
    template <class, bool> friend class SharedInstance;
    ShopManager();
    // The held listener when this product's outcome is its to hear (its purchase, or a restore).
    std::shared_ptr<ShopEventListener> listenerFor(const std::string& productId) const;
    void releaseListener();
    void buyOfferedGun(const std::string& word, bool owned);

    std::vector<StoreProduct> products_;
    std::shared_ptr<ShopEventListener> shopEventsListener_;
    std::string listenerProductId_;  // the purchase the listener waits for; empty for a restore
    TimerId cancelTimer_ = 0;
    TimerId offerTimer_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool isRestoring_ = false;
    bool countingDownToOffer_ = false;
    std::string waitingToOffer_ = "nada";
    std::string kProdutoOferecido_;
};

}  // namespace qm
