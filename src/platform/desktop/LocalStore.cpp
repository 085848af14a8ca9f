/*
 * Keeps a scripted store's payment queue and owned products in a JSON file and settles payments by
 * a policy. Construction takes the policy from the settings, reads the file and hands both lists
 * to the base class through restoreState; after that, changed() writes the whole state back from
 * the base class's lists. chooseOutcome either answers a payment on the spot or passes the
 * question to the purchase prompt. The two directions share loading_: while it is set, changed()
 * writes nothing.
 */
#include "platform/desktop/LocalStore.h"

#include <random>

#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "platform/StoreCatalogue.h"

namespace qm {
namespace {

constexpr int kFileVersion = 1;

// The keys must match those fromValue reads. Of an error only the domain and code are written, and
// an absent error or original leaves its key out.
Value toValue(const StoreTransaction& t) {
    Value v = Value::dictionary();
    v.set("transactionIdentifier", t.transactionIdentifier);
    v.set("state", transactionStateName(t.state));
    v.set("productIdentifier", t.payment.productIdentifier);
    v.set("quantity", t.payment.quantity);
    v.set("transactionDate", t.transactionDate);
    if (t.error) v.set("error", Value(Value::Dictionary{{"domain", Value(t.error->domain)}, {"code", Value(t.error->code)}}));
    if (t.originalTransaction) v.set("originalTransaction", toValue(*t.originalTransaction));
    return v;
}

// Inverse of toValue. An entry without an identifier, a product or a known state name gives
// nullopt, while a missing quantity reads as 1.
std::optional<StoreTransaction> fromValue(const Value& v) {
    if (!v.isDictionary()) return std::nullopt;
    StoreTransaction t;
    t.transactionIdentifier = v["transactionIdentifier"].asString();
    t.payment.productIdentifier = v["productIdentifier"].asString();
    std::optional<TransactionState> state = transactionStateFromName(v["state"].asString());
    if (t.transactionIdentifier.empty() || t.payment.productIdentifier.empty() || !state) return std::nullopt;
    t.state = *state;
    t.payment.quantity = int(v["quantity"].asInt(1));
    t.transactionDate = v["transactionDate"].asDouble();
    if (v["error"].isDictionary()) t.error = StoreError{v["error"]["domain"].asString(), int(v["error"]["code"].asInt())};
    // A failed transaction gets an error even when the file holds none, so code handling a
    // restored failure finds one.
    if (t.state == TransactionState::Failed && !t.error)
        t.error = makeStoreError(StoreErrorCode::Unknown, "The payment failed");
    // Originals nest, so this recurses. A malformed original rejects the whole entry instead of
    // restoring it without its original.
    if (v.contains("originalTransaction")) {
        std::optional<StoreTransaction> original = fromValue(v["originalTransaction"]);
        if (!original) return std::nullopt;
        t.originalTransaction = std::make_shared<StoreTransaction>(std::move(*original));
    }
    return t;
}

// Reads one list of transactions, skipping (and logging) entries it cannot read.
std::vector<StoreTransaction> readList(const Value& list, const std::filesystem::path& file, const char* what) {
    std::vector<StoreTransaction> out;
    for (const Value& entry : list.asArray()) {
        if (auto t = fromValue(entry))
            out.push_back(std::move(*t));
        else
            QM_LOG_ERROR("store: skipping a malformed %s entry in %s", what, file.c_str());
    }
    return out;
}

}  // namespace

// load() needs file_, so it runs in the body, after the members are set. The base class is
// complete by then, and virtual calls made during load() reach this class's changed().
LocalStore::LocalStore(std::vector<StoreProduct> catalogue, std::filesystem::path file, RunLoop& loop)
    : ScriptedStore(std::move(catalogue), loop), file_(std::move(file)), policy_(policyFromSettings()) {
    load();
}

std::shared_ptr<LocalStore> LocalStore::createDefault() {
    return std::make_shared<LocalStore>(StoreCatalogue::loadDefault());
}

std::filesystem::path LocalStore::defaultFile() { return Paths::shared().applicationSupport() / "store.json"; }

LocalStore::Policy LocalStore::policyFromSettings() {
    std::string name = Settings::shared().getString("store.paymentPolicy", "ask");
    if (name == "ask") return Policy::Ask;
    if (name == "approve") return Policy::Approve;
    if (name == "decline") return Policy::Decline;
    if (name == "cancel") return Policy::Cancel;
    if (name == "hold") return Policy::Hold;
    QM_LOG_ERROR("store: unknown payment policy \"%s\" (ask, approve, decline, cancel or hold); asking", name.c_str());
    return Policy::Ask;
}

PaymentOutcome LocalStore::unattendedOutcome(Policy policy) {
    switch (policy) {
    case Policy::Decline: return PaymentOutcome::Decline;
    case Policy::Cancel: return PaymentOutcome::Cancel;
    case Policy::Hold: return PaymentOutcome::Hold;
    case Policy::Ask:
    case Policy::Approve: break;
    }
    return PaymentOutcome::Approve;
}

void LocalStore::chooseOutcome(const StoreProduct& product, std::function<void(PaymentOutcome)> answer) {
    // Under a fixed policy the answer is given before this call returns. The policy is read for
    // each payment, so setPolicy affects later ones.
    if (policy_ != Policy::Ask) {
        answer(unattendedOutcome(policy_));
        return;
    }
    if (!prompt_) {
        Log::once("store.noPrompt", LogLevel::Warning,
                  "store: no purchase dialog yet; the sandbox approves every payment it would ask about");
        answer(PaymentOutcome::Approve);
        return;
    }
    // The callback owns answer, so a dialog may reply after this function has returned. A refusal
    // becomes Cancel; Decline comes only from the policy.
    prompt_(product, [answer = std::move(answer)](bool buy) {
        answer(buy ? PaymentOutcome::Approve : PaymentOutcome::Cancel);
    });
}

std::string LocalStore::newTransactionIdentifier() {
    // Random rather than counted, so that identifiers never repeat, not even after the
    // queue's file was lost: a repeated identifier would look like a delivered purchase.
    static std::random_device device;
    // Two 32-bit draws fill the high and low halves of n.
    uint64_t n = (uint64_t(device()) << 32) ^ device();
    // The remainder is at most 8999999999999999, so the result always has 16 digits: n =
    // 9000000000000005 leaves 5 and gives 1000000000000005.
    return std::to_string(1000000000000000ull + n % 9000000000000000ull);
}

void LocalStore::load() {
    // An unreadable file is set aside and the store starts with an empty queue.
    std::optional<Value> root = readJsonFile(file_, "store", [](const Value& document) {
        bool lists = document["transactions"].isArray() && document["owned"].isArray();
        return lists ? std::string() : std::string("no lists of transactions and owned products");
    });
    if (!root) return;
    std::vector<StoreTransaction> unfinished = readList((*root)["transactions"], file_, "transaction");
    std::vector<StoreTransaction> owned = readList((*root)["owned"], file_, "owned product");
    if (!unfinished.empty())
        QM_LOG_INFO("store: %zu transactions were left unfinished; offering them again", unfinished.size());
    // Holds back writes while restoreState runs, so a half-restored queue cannot replace the file.
    loading_ = true;
    restoreState(std::move(unfinished), std::move(owned));
    loading_ = false;
    // One write after the restore brings the file in line with memory; entries skipped as
    // malformed drop out of it here.
    changed();
}

void LocalStore::changed() {
    if (loading_) return;
    Value list = Value::array();
    for (const StoreTransaction& t : transactions()) list.push(toValue(t));
    Value owned = Value::array();
    for (const StoreTransaction& t : ownedPurchases()) owned.push(toValue(t));
    Value root = Value::dictionary();
    root.set("version", kFileVersion);
    root.set("transactions", std::move(list));
    root.set("owned", std::move(owned));
    writeJsonFile(file_, root, "store");
}

}  // namespace qm
