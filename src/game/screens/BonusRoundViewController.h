#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

// The bonus-round discount wheel shown full screen over the game screen. A
// stand-in until the wheel is built: it keeps its parent and logs.
class BonusRoundViewController : public ViewController {
public:
    static BonusRoundViewController& sharedBonusRoundViewController();
    static void reset();  // tests

    // The screen whose view hosts this one (not owned).
    void setParent(ViewController* parent) { parent_ = parent; }
    ViewController* parent() const { return parent_; }

    void goBonusRoundViewAnimated(bool animated);
    void removeBonusRoundViewAnimated(bool animated);

private:
    ViewController* parent_ = nullptr;
};

}  // namespace qm
