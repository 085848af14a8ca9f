#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/headless/ScriptedStore.h"

namespace qm {

// The desktop's sandbox store: it sells the products of the local catalogue and
// settles each payment by its policy (the "store.paymentPolicy" setting: "ask",
// "approve", "decline", "cancel" or "hold", which leaves it purchasing). Nothing is charged. The payment queue and the
// products owned once are kept in a JSON file in the data folder, rewritten
// atomically on every change, so a transaction left unfinished at exit is offered
// again at the next start, as a real store does.
class LocalStore : public ScriptedStore {
public:
    enum class Policy { Ask, Approve, Decline, Cancel, Hold };

    // Asks the player whether to buy the product; answer(true) buys it, answer(false)
    // cancels. The answer may come later (a dialog).
    using PurchasePrompt = std::function<void(const StoreProduct& product, std::function<void(bool buy)> answer)>;

    LocalStore(std::vector<StoreProduct> catalogue, std::filesystem::path file = defaultFile(),
               RunLoop& loop = RunLoop::main());
    // The default catalogue in the configured storefront, with the configured policy.
    static std::shared_ptr<LocalStore> createDefault();

    static std::filesystem::path defaultFile();  // Paths::applicationSupport()/store.json
    static Policy policyFromSettings();          // unknown values are logged and read as "ask"
    // How a store with nobody to ask settles a payment under that policy ("ask" approves).
    static PaymentOutcome unattendedOutcome(Policy policy);
    const std::filesystem::path& file() const { return file_; }

    Policy policy() const { return policy_; }
    void setPolicy(Policy policy) { policy_ = policy; }
    // The purchase dialog for the "ask" policy. Until the game has one, asking
    // approves (and says so once in the log).
    void setPurchasePrompt(PurchasePrompt prompt) { prompt_ = std::move(prompt); }

protected:
    void chooseOutcome(const StoreProduct& product, std::function<void(PaymentOutcome)> answer) override;
    std::string newTransactionIdentifier() override;
    void changed() override;

private:
    void load();
    std::filesystem::path file_;
    Policy policy_ = Policy::Ask;
    PurchasePrompt prompt_;
    bool loading_ = false;
};

}  // namespace qm
