#pragma once

namespace qm {

// A screen that opens the currency shop pop-up hears here that it was closed
// (once per close), and refreshes what it shows.
class ShopPopUpDelegate {
public:
    virtual ~ShopPopUpDelegate() = default;
    virtual void handleShopPopUpWasClosed() = 0;
};

}  // namespace qm
