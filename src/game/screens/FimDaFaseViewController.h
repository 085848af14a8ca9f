#pragma once
#include <memory>

#include "ui/ViewController.h"

namespace qm {

// The end-of-mission result screen over the game screen. A stand-in until the
// result screen is built: it keeps its parent, logs, and is never on top.
class FimDaFaseViewController : public ViewController {
public:
    static FimDaFaseViewController& sharedFimDaFaseViewController();
    static void reset();  // tests

    // The screen whose view hosts this one (not owned).
    void setParent(ViewController* parent) { parent_ = parent; }
    ViewController* parent() const { return parent_; }

    void goFimDaFaseViewAnimatedGameResult(bool animated, int result);
    void showSpecialRatingPopup();
    void closeSpecialRatingPopup();
    // YES when the result screen's view is among its parent view's subviews.
    bool isOnTopOfParent();

private:
    ViewController* parent_ = nullptr;
};

}  // namespace qm
