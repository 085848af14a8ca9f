#pragma once
#include <string>

namespace qm {

// What a screen that starts a purchase through the shop hears back, once per purchase.
class ShopEventListener {
public:
    virtual ~ShopEventListener() = default;
    virtual void handleOnShopTransactionCompleted(const std::string& productId) = 0;
    virtual void handleOnShopTransactionFailed(const std::string& productId) = 0;
};

}  // namespace qm
