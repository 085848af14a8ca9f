#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

// The discounted weapon shop after the bonus-round wheel. A stand-in until the
// shop is built: it keeps its parent and discount and logs.
class BonusRoundShopViewController : public ViewController {
public:
    static BonusRoundShopViewController& sharedBonusRoundShopViewController();
    static void reset();  // tests

    // The screen whose view hosts this one (not owned).
    void setParent(ViewController* parent) { parent_ = parent; }
    ViewController* parent() const { return parent_; }

    void goBonusRoundShopViewAnimated(bool animated);
    // The discount won on the wheel, in percent (40 or 50).
    void setDiscount(int discount) { discount_ = discount; }
    int discount() const { return discount_; }

private:
    ViewController* parent_ = nullptr;
    int discount_ = 0;
};

}  // namespace qm
