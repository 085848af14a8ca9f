/*
 * Builds store errors and translates transaction states to names and back through a single table,
 * so both directions agree.
 */
#include "platform/Store.h"

#include <utility>

namespace qm {
namespace {

constexpr std::pair<TransactionState, const char*> kStateNames[] = {
    {TransactionState::Purchasing, "purchasing"}, {TransactionState::Purchased, "purchased"},
    {TransactionState::Failed, "failed"},         {TransactionState::Restored, "restored"},
    {TransactionState::Deferred, "deferred"},
};

}  // namespace

StoreError makeStoreError(StoreErrorCode code, std::string text) { return StoreError{std::move(text), int(code)}; }

const char* transactionStateName(TransactionState state) {
    for (const auto& [s, name] : kStateNames)
        if (s == state) return name;
    return "unknown";
}

// The match is exact, case included. The fallback name "unknown" is not in the table and so gives
// nothing here.
std::optional<TransactionState> transactionStateFromName(const std::string& name) {
    for (const auto& [s, n] : kStateNames)
        if (name == n) return s;
    return std::nullopt;
}

}  // namespace qm
