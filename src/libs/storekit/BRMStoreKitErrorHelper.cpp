/*
 * Builds the purchase module's own errors and recognises them by comparing with a freshly built
 * one, while cancellation is judged by the code alone.
 */
#include "libs/storekit/BRMStoreKitErrorHelper.h"

namespace qm {
namespace {

// These texts become the error's domain and take part in the comparison, so an error carrying a
// different wording is no longer recognised.
constexpr const char* kAlreadyProcessingText = "Is already processing this purchase";
constexpr const char* kCouldNotLoadProductsText = "Could not load products yet";
constexpr const char* kWrongProductIdText = "Product id passed is null";

}  // namespace

StoreError BRMStoreKitErrorHelper::createErrorCouldNotLoadProducts() {
    return StoreError{kCouldNotLoadProductsText, kCouldNotLoadProductsCode};
}

StoreError BRMStoreKitErrorHelper::createErrorWrongProductId() {
    return StoreError{kWrongProductIdText, kWrongProductIdCode};
}

bool BRMStoreKitErrorHelper::isAlreadyProcessingError(const StoreError& error) {
    return error == StoreError{kAlreadyProcessingText, kAlreadyProcessingCode};
}

bool BRMStoreKitErrorHelper::isErrorCouldNotLoadProducts(const StoreError& error) {
    return error == createErrorCouldNotLoadProducts();
}

bool BRMStoreKitErrorHelper::isErrorWrongProductId(const StoreError& error) {
    return error == createErrorWrongProductId();
}

bool BRMStoreKitErrorHelper::didUserCancelledPurchase(const StoreError& error) {
    return error.code == int(StoreErrorCode::PaymentCancelled);
}

// The plain opposite of the cancel test: the module's own errors, such as 900002 for products not
// loaded, answer true as well.
bool BRMStoreKitErrorHelper::didUserConfirmButErrorHappened(const StoreError& error) {
    return !didUserCancelledPurchase(error);
}

}  // namespace qm
