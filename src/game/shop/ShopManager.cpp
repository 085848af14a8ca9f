/*
 * Runs purchases between the game's screens and the store module, and makes sure each one ends in
 * a saved credit or a reported failure. A screen's purchase sets a listener, the product it waits
 * for and a timer; the outcome comes back through the purchase callbacks, which credit the
 * product, release the listener and then call it. Releasing comes before calling throughout, so
 * that a screen may start another purchase from inside its callback. Credited transaction ids are
 * stored in the record with the credit itself, which keeps a repeated delivery from paying twice.
 * Separately, a countdown offers premium guns the player does not own, in rotation, and holds an
 * offer back while a mission is running.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cstdlib>

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ProductCredit.h"
#include "game/shop/ShopEventListener.h"
#include "game/support/Edition.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"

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

// Words the screens buy beyond the catalogue; registered after it, so that the store can sell them.
constexpr const char* kScreenWords[] = {"extrabullets", "extrachances", "saveft", "anniversarypack", "specialpack"};

// The edition's prefix goes in front of every product word except "noAds", which takes the free
// one in both editions.
constexpr const char* kFreePrefix = "quietmeridian.kelptide.";
constexpr const char* kPaidPrefix = "quietmeridianpro.kelptide.";
// Stands for "no offer waiting". It works because offeredGunOf finds no gun for it.
constexpr const char* kNoOffer = "nada";

}  // namespace

std::shared_ptr<ShopManager> ShopManager::sharedPointer() {
    return SharedInstance<ShopManager>::pointer([] { return std::unique_ptr<ShopManager>(new ShopManager()); },
                                                [](ShopManager&) {
                                                    // The lookup asks for the shared shop at each call
                                                    // instead of capturing this one, so it holds no
                                                    // pointer to a shop that reset() has replaced.
                                                    Aim::setPriceLookup([](const std::string& productId) {
                                                        return sharedShopManager().priceStringForProductID(productId);
                                                    });
                                                });
}

// The reference does not keep the shop alive across reset(); code that must outlast one should
// hold sharedPointer().
ShopManager& ShopManager::sharedShopManager() { return *sharedPointer(); }

void ShopManager::reset() {
    // Looks for an existing shop so that a reset does not build one merely to take it down. Timers
    // and listener are cleared first because someone else may still hold the shared pointer, and
    // the old shop would otherwise go on acting.
    if (ShopManager* shop = SharedInstance<ShopManager>::existing()) {
        shop->cancelPurchaseTimer();
        shop->cancelFutureOffer();
        shop->shopEventsListener_.reset();
    }
    SharedInstance<ShopManager>::reset();
}

ShopManager::ShopManager() = default;

ShopManager::~ShopManager() {
    // Both timer callbacks capture this, so neither may stay scheduled once the shop is gone.
    cancelPurchaseTimer();
    cancelFutureOffer();
}

std::string ShopManager::productIdForWord(const std::string& word) {
    if (word == "noAds") return std::string(kFreePrefix) + word;
    return (Edition::isPaid() ? kPaidPrefix : kFreePrefix) + word;
}

// The inverse of productIdForWord for the running edition; an id of the other edition gives
// nullopt. The word is not checked against the catalogue.
std::optional<std::string> ShopManager::wordOfProductId(const std::string& productId) {
    // Must come before the prefix test: in the paid edition this id carries the free prefix and
    // would be refused there.
    if (productId == productIdForWord("noAds")) return std::string("noAds");
    const std::string prefix = Edition::isPaid() ? kPaidPrefix : kFreePrefix;
    // An id equal to the bare prefix is refused as well, so a returned word is never empty.
    if (productId.size() <= prefix.size() || productId.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return productId.substr(prefix.size());
}

std::vector<std::string> ShopManager::catalogueProductIds() {
    std::vector<std::string> ids;
    for (const char* word : kCatalogueWords) ids.push_back(productIdForWord(word));
    for (const char* word : kScreenWords) ids.push_back(productIdForWord(word));
    return ids;
}

namespace {

// The purchase module's outcomes come to this shop, also when a screen buys before the launch loaded it.
BRMStoreKit& purchaseModule() {
    BRMStoreKit& storeKit = BRMStoreKit::sharedInstance();
    // Compared on each use, not set once, so that after a reset the module's outcomes go to the
    // new shop and not to the old one.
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
    // Ids already registered are skipped, so asking for the product data again adds no duplicates.
    for (const std::string& id : catalogueProductIds())
        if (std::find(registered.begin(), registered.end(), id) == registered.end()) BRMStoreKit::registerProductId(id);
    BRMStoreKit::sharedInstance().requestProductsData();
}

void ShopManager::finishedLoadingProductDataWithInformation(const std::map<std::string, StoreProduct>& products) {
    // Each answer replaces the whole list. The map hands the products over sorted by id, and
    // getStoreCurrencyCode takes the first of them.
    products_.clear();
    for (const auto& [id, product] : products) products_.push_back(product);
}

// Gives a copy, so the result stays valid when a later answer replaces the list. Until the first
// answer arrives, every id gives nullopt.
std::optional<StoreProduct> ShopManager::productForProductID(const std::string& productId) const {
    for (const StoreProduct& product : products_)
        if (product.identifier == productId) return product;
    return std::nullopt;
}

std::optional<std::string> ShopManager::priceStringForProductID(const std::string& productId) const {
    auto product = productForProductID(productId);
    if (!product) return std::nullopt;
    std::string text = product->priceLocale.formatPrice(product->price);
    // A price that could not be put into text counts as no price, so callers have a single case to
    // handle.
    if (text.empty() || text == "(null)") return std::nullopt;
    return text;
}

std::optional<double> ShopManager::priceForProductID(const std::string& productId) const {
    auto product = productForProductID(productId);
    if (!product) return std::nullopt;
    return product->price;
}

std::string ShopManager::getStoreCurrencyCode() const {
    // One product is enough here: its currency is taken to stand for the store. Before any product
    // has loaded, the device's locale decides instead.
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
    // The weak pointer becomes an owning one, so the screen's listener lives until the purchase
    // releases it. If it is already gone, the purchase goes ahead without a listener. This call
    // also clears the awaited product, which the next one sets, so the order matters.
    setEventListener(listener.lock());
    buyProductFromExternalSource(productId);
}

void ShopManager::buyProductFromExternalSource(const std::string& productId) {
    isRestoring_ = false;
    listenerProductId_ = shopEventsListener_ ? productId : std::string();
    // The timer goes first: a purchase the module refuses at once cancels it again.
    scheduleCancelPurchaseTimer();
    purchaseModule().buyProduct(productId);
}

// The product is cleared with every change of listener, so a new listener cannot be handed the
// outcome awaited by the previous one.
void ShopManager::setEventListener(std::shared_ptr<ShopEventListener> listener) {
    shopEventsListener_ = std::move(listener);
    listenerProductId_.clear();
}

// A restore can bring many products, so no single id is awaited and no time limit runs. With
// isRestoring_ set, listenerFor answers for any product and the listener is kept after each one;
// the next purchase clears the flag.
void ShopManager::restorePurchasesWithListener(std::weak_ptr<ShopEventListener> listener) {
    cancelPurchaseTimer();
    isRestoring_ = true;
    setEventListener(listener.lock());
    purchaseModule().restorePurchases();
}

// True means that the purchase was started, not that it succeeded.
bool ShopManager::buyReplayWithListener(int chapter, int mission, std::weak_ptr<ShopEventListener> listener) {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // The record has room for one order. Starting another while a paid one is unplayed would
    // overwrite its chapter and mission.
    if (record.paidReplayPaid()) {
        QM_LOG_WARN("shop: a paid replay (chapter %d, mission %d) is still to be played; nothing bought",
                    record.paidReplayChapter(), record.paidReplayMission());
        return false;
    }
    record.setPaidReplayChapter(chapter);
    record.setPaidReplayMission(mission);
    // Saved before the purchase starts: the credit may arrive in a later run of the game, and
    // ProductCredit then needs the order to mark it paid.
    record.save();
    buyProductFromExternalSourceWithListener(productIdForWord("retry"), std::move(listener));
    return true;
}

// Gives the mission only for the chapter it was ordered in: with chapter 3, mission 2 paid, asking
// for 3 gives 2 and asking for 4 gives nullopt.
std::optional<int> ShopManager::pendingReplayMission(int chapter) {
    const RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (!record.paidReplayPaid() || record.paidReplayChapter() != chapter) return std::nullopt;
    return record.paidReplayMission();
}

// Clearing the paid flag is what lets buyReplayWithListener accept a new order, so this belongs to
// the moment the replay is used.
void ShopManager::usePendingReplay() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.setPaidReplayPaid(false);
    record.setPaidReplayChapter(0);
    record.setPaidReplayMission(0);
    record.save();
}

void ShopManager::scheduleCancelPurchaseTimer() {
    // One timer at most: a new purchase starts the full delay again instead of inheriting what was
    // left of the old one.
    cancelPurchaseTimer();
    cancelTimer_ = RunLoop::main().after(kCancelDelay, [this, alive = std::weak_ptr<int>(alive_)] {
        // The token expires with the shop, so a callback that still arrives after the shop's end
        // leaves before touching any member.
        if (!alive.lock()) return;
        // The timer has fired, so its id is forgotten before cancelTransaction reaches
        // cancelPurchaseTimer, which would otherwise cancel a spent id.
        cancelTimer_ = 0;
        cancelTransaction();
    });
}

void ShopManager::cancelPurchaseTimer() {
    if (cancelTimer_) RunLoop::main().cancel(cancelTimer_);
    cancelTimer_ = 0;
}

// Ends the waiting, not the purchase: the store module is told nothing.
void ShopManager::cancelTransaction() {
    if (!shopEventsListener_ || isRestoring_) return;
    QM_LOG_WARN("shop: the store has not ended the purchase of %s in %g s; the screen hears it failed",
                listenerProductId_.c_str(), kCancelDelay);
    // A success that still comes is credited all the same, without reaching the screen.
    std::shared_ptr<ShopEventListener> listener = shopEventsListener_;
    // Copied because releaseListener clears both members, and released first so that a purchase
    // the screen starts in its callback is not wiped afterwards.
    const std::string productId = listenerProductId_;
    releaseListener();
    try {
        listener->handleOnShopTransactionFailed(productId);
    } catch (const std::exception& e) {
        QM_LOG_ERROR("Finish transaction error: %s", e.what());
    }
}

std::shared_ptr<ShopEventListener> ShopManager::listenerFor(const std::string& productId) const {
    if (!shopEventsListener_) return nullptr;
    // Outside a restore the ids must match exactly, so an old purchase delivered while a screen
    // waits for another product does not answer that screen.
    if (isRestoring_ || productId == listenerProductId_) return shopEventsListener_;
    return nullptr;
}

void ShopManager::releaseListener() {
    cancelPurchaseTimer();
    shopEventsListener_.reset();
    listenerProductId_.clear();
}

namespace {

// The listener's class as the purchase events name it; "(null)" for none.
std::string classNameOf(const ShopEventListener* listener) {
    if (!listener) return "(null)";
    const char* mangled = typeid(*listener).name();
    int status = 0;
    // The demangled text is allocated with malloc and belongs to the caller, hence the free below,
    // which accepts null. If demangling fails, the raw name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const size_t scope = name.rfind("::");
    // Drops the namespaces: "qm::SomeScreen" becomes "SomeScreen".
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

bool ShopManager::wasTransactionCredited(const std::string& transactionId) {
    // Entries that are not strings are passed over, so an odd value in the saved record cannot
    // break the search.
    for (const Value& id : RecordsManager::sharedRecordsManager().creditedTransactions())
        if (id.isString() && id.asString() == transactionId) return true;
    return false;
}

// The result tells the module whether the purchase is settled: true only after the record with the
// credit has been saved. An empty transaction id cannot be recognised again, so it skips the test
// for duplicates.
bool ShopManager::purchaseFinishedSucessfullyForProductIdTransactionId(const std::string& productId,
                                                                       const std::string& transactionId) {
    if (!transactionId.empty() && wasTransactionCredited(transactionId)) {
        // Credited before (a crash came before the store heard of it): finished once the
        // record holding the credit is surely on disk.
        QM_LOG_INFO("shop: %s (transaction %s) was credited already", productId.c_str(), transactionId.c_str());
        return RecordsManager::sharedRecordsManager().save();
    }
    QM_LOG_INFO("shop: %s bought (transaction %s)", productId.c_str(), transactionId.c_str());
    std::shared_ptr<ShopEventListener> listener = listenerFor(productId);
    // Must run before releaseListener, because provideContent looks the listener up again. Without
    // it a "continue" would look like one no screen waits for, and would be credited here as well
    // as counted by its mission.
    const bool credited = provideContent(productId, transactionId);
    if (listener && !isRestoring_) releaseListener();
    // The credit and its mark stay in memory after a failed save. When the same transaction is
    // delivered again in this run, the mark is found and only the save is repeated.
    if (!credited) {
        QM_LOG_ERROR("shop: %s could not be saved; the store offers the purchase again", productId.c_str());
        if (listener) listener->handleOnShopTransactionFailed(productId);
        return false;
    }
    if (listener)
        listener->handleOnShopTransactionCompleted(productId);
    else
        NotificationCenter::defaultCenter().post(kShopCreditedNotification, this, Value(productId));
    return true;
}

// Passes an empty product id, which purchaseFailedForProductId assigns to the waiting listener.
void ShopManager::purchaseFinishedWithError(const StoreError& error) { purchaseFailedForProductId({}, error); }

void ShopManager::purchaseFailedForProductId(const std::string& productId, const StoreError& error) {
    // A failure the module cannot tie to a product is the waiting screen's.
    const bool forListener = shopEventsListener_ && !isRestoring_ &&
                             (productId.empty() || productId == listenerProductId_);
    // The failure of some other product leaves the listener and its timer as they are, so the
    // screen goes on waiting for its own.
    if (!forListener) {
        QM_LOG_INFO("shop: the purchase of %s failed (store error %d); no screen waits for it", productId.c_str(),
                    error.code);
        return;
    }
    QM_LOG_INFO("shop: the purchase of %s ended without content (store error %d)", productId.c_str(), error.code);
    std::shared_ptr<ShopEventListener> listener = shopEventsListener_;
    releaseListener();
    // The id is empty here, whereas a time-out or a failed save passes the product's id. A
    // listener that compares ids has to allow for both.
    listener->handleOnShopTransactionFailed("");
}

bool ShopManager::provideContent(const std::string& productId, const std::string& transactionId) {
    std::shared_ptr<ShopEventListener> listener = listenerFor(productId);
    ProductCredit::credit(*this, productId, classNameOf(listener.get()));
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (!transactionId.empty()) {
        // The mark goes to disk with the credit, in one save: never one without the other.
        Value::Array& credited = record.creditedTransactions();
        credited.push_back(Value(transactionId));
        // Drops the oldest marks from the front and keeps the newest kCreditedKept. A limit of 3
        // with 4 entries would erase just the first.
        if (credited.size() > kCreditedKept) credited.erase(credited.begin(), credited.end() - kCreditedKept);
    }
    return record.save();
}

void ShopManager::notifyToReload() { NotificationCenter::defaultCenter().post(kBoughtWeaponNotification, this); }

void ShopManager::erro() {
    // alertViewClickedButtonAtIndex recognises this alert by its title, so the two texts must be
    // changed together.
    AlertView::create("Failed to connect", "Unable to connect to the shop now.", this, "OK")->show();
    GameAnalytics::sendEvent("Shop - fail to connect to appstore");
}

// ---- The premium-gun offer ----------------------------------------------------

namespace {

// The owned member points to the record's getter, so the ownership test is made on the live record
// and not on a value stored in the table.
struct OfferedGun {
    const char* word;
    bool (RecordsManager::*owned)() const;
    const char* title;
    const char* message;
};

// By the rotation counter's remainder: 0 Magic, 1 Psycho, 2 Gauss.
constexpr OfferedGun kOfferedGuns[] = {
    {"magicsniper", &RecordsManager::unlocked_magic, "Get Shot Gun!",
     "Shotgun weapon enlarges the headshot area and provides easier kills! "},
    {"psychosniper", &RecordsManager::unlocked_psycho, "Get Psycho Gun!",
     "With Psycho Gun you can shoot at will! No need to reload!"},
    {"gausssniper", &RecordsManager::unlocked_gauss, "Get Super Gun!",
     "With Super Gun you can locate foes and correct wind/distance!"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for any id that is
// not one of the three plain guns.
const OfferedGun* offeredGunOf(const std::string& productId) {
    for (const OfferedGun& gun : kOfferedGuns)
        if (productId == ShopManager::productIdForWord(gun.word)) return &gun;
    return nullptr;
}

}  // namespace

void ShopManager::scheduleFutureOffer() {
    // One countdown at a time: further calls do nothing until the running one ends in
    // tryToOfferSomeProduct, which clears the flag.
    if (countingDownToOffer_) return;
    countingDownToOffer_ = true;
    offerTimer_ = RunLoop::main().after(kOfferDelay, [this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        offerTimer_ = 0;
        tryToOfferSomeProduct();
    });
}

// The flag stays set: once cancelled, no offer is scheduled again in this run.
void ShopManager::cancelFutureOffer() {
    if (offerTimer_) RunLoop::main().cancel(offerTimer_);
    offerTimer_ = 0;
}

void ShopManager::tryToOfferSomeProduct() {
    countingDownToOffer_ = false;
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // Moves on before choosing, so the next offer starts after the gun offered last. The counter
    // rises even when all three guns are owned and nothing is offered.
    record.setOfferedWeapon(record.offeredWeapon() + 1);
    if (record.unlocked_psycho() && record.unlocked_gauss() && record.unlocked_magic()) return;
    // At least one gun is not owned at this point, and three steps in a row visit all three, so
    // the loop finds it before its limit.
    for (int step = 0; step < 5; ++step) {
        // In C++ the remainder keeps the sign, so 3 is added to stay inside the table: a counter
        // of -1 gives 2. A counter of 4 gives 1, Psycho; if that is owned, 5 gives 2, Gauss.
        const OfferedGun& gun = kOfferedGuns[((record.offeredWeapon() % 3) + 3) % 3];
        if (!(record.*gun.owned)()) {
            tryOfferProduct(productIdForWord(gun.word));
            return;
        }
        record.setOfferedWeapon(record.offeredWeapon() + 1);
    }
}

void ShopManager::tryOfferProduct(const std::string& productId) {
    // An alert must not interrupt a running mission, so the id is parked for checkPendingOffer. A
    // later offer replaces one still parked.
    if (GameLogic::gameStateIsRunning()) {
        waitingToOffer_ = productId;
        return;
    }
    offerProduct(productId);
    waitingToOffer_ = kNoOffer;
}

// Does not look at the game state itself, so the caller has to choose a moment when an alert may
// appear.
void ShopManager::checkPendingOffer() {
    if (!offeredGunOf(waitingToOffer_)) return;
    offerProduct(waitingToOffer_);
    // Forgotten even if offerProduct dropped it because the game was not in front; the rotation
    // brings the gun up again later.
    waitingToOffer_ = kNoOffer;
}

void ShopManager::offerProduct(const std::string& productId) {
    const OfferedGun* gun = offeredGunOf(productId);
    if (!gun) return;
    const auto& app = Platform::shared().app;
    if (app && app->applicationState() != AppState::Active) {
        QM_LOG_INFO("shop: the offer of %s came while the game was not in front; dropped", productId.c_str());
        return;
    }
    // Remembered for the alert's answer, which arrives later and carries no product id.
    kProdutoOferecido_ = productId;
    AlertView::create(gun->title, gun->message, this, "Get it!", {"No Thanks"})->show();
}

void ShopManager::alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) {
    // Index 0 is taken as the wish to buy. The connection alert shares this handler, and its OK
    // must not start a purchase.
    if (buttonIndex != 0 || alert.title() == "Failed to connect") return;
    if (kProdutoOferecido_ == productIdForWord("gausssniper")) buyWeaponGauss();
    if (kProdutoOferecido_ == productIdForWord("magicsniper")) buyWeaponMagic();
    if (kProdutoOferecido_ == productIdForWord("psychosniper")) buyWeaponPsycho();
}

void ShopManager::buyWeaponGauss() { buyOfferedGun("gausssniper", RecordsManager::sharedRecordsManager().unlocked_gauss()); }

void ShopManager::buyWeaponMagic() { buyOfferedGun("magicsniper", RecordsManager::sharedRecordsManager().unlocked_magic()); }

void ShopManager::buyWeaponPsycho() {
    buyOfferedGun("psychosniper", RecordsManager::sharedRecordsManager().unlocked_psycho());
}

// Bought past the listener and its timer: the gun is credited like every purchase and
// reaches no screen.
void ShopManager::buyOfferedGun(const std::string& word, bool owned) {
    // Ownership is read when the button is pressed, not when the alert appeared, so a gun gained
    // in between is not bought twice.
    if (owned) return;
    isRestoring_ = false;
    purchaseModule().buyProduct(productIdForWord(word));
}

}  // namespace qm
