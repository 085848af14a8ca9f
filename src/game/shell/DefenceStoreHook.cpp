/*
 * Connects the defence missions' store to the shop by filling a DefenceStore with two functions. A
 * purchase wraps the mission's callback in a listener, which a static slot owns while the shop
 * works; completion answers true and failure false. Uninstalling empties both the store and the
 * slot.
 */
#include "game/shell/DefenceStoreHook.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/missions/defence/WaveDefenceMission.h"
#include "game/shop/ShopEventListener.h"
#include "game/shop/ShopManager.h"

namespace qm {
namespace {

// Hears the one answer of a continue's purchase and passes it on.
class ContinueListener : public ShopEventListener {
public:
    explicit ContinueListener(std::function<void(bool)> done) : done_(std::move(done)) {}
    void handleOnShopTransactionCompleted(const std::string&) override { answer(true); }
    void handleOnShopTransactionFailed(const std::string&) override { answer(false); }

private:
    void answer(bool bought) {
        // The callback moves to a local and the member is emptied before the call, so a second
        // answer finds nothing, and the callback may itself start a purchase that replaces the
        // held listener.
        auto done = std::move(done_);
        done_ = nullptr;
        if (done) done(bought);
    }
    std::function<void(bool)> done_;
};

std::shared_ptr<ContinueListener>& held() {
    static std::shared_ptr<ContinueListener> listener;
    return listener;
}

}  // namespace

void installDefenceStore() {
    DefenceStore store;
    store.buyContinue = [](std::function<void(bool)> done) {
        held() = std::make_shared<ContinueListener>(std::move(done));
        ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
            ShopManager::productIdForWord("continue"), held());
    };
    store.scheduleFutureOffer = [] { ShopManager::sharedShopManager().scheduleFutureOffer(); };
    DefenceStore::set(std::move(store));
}

void uninstallDefenceStore() {
    DefenceStore::set({});
    held().reset();
}

}  // namespace qm
